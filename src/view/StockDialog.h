#pragma once
// A stock of the user's own: the sheet's measurements in inches or millimetres, the sheet drawn as they are
// typed, and why the stock cannot be printed for as long as it cannot.

#include "labels/UserStocks.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace stelvan {

class UserInterface;

class StockDialog : public QDialog {
  Q_OBJECT

 public:
  // ui: asks before edits are dropped.
  StockDialog(const UserStock& stock, UserInterface& ui, QWidget* parent);
  // The stock as typed (its key as given).
  UserStock stock() const;
  // Why the stock as typed cannot be printed; empty when it can.
  QString problem() const;

  // Cancel, Esc or the close button: edits are dropped only when the user says so.
  void reject() override;

 private:
  class SheetDrawing;
  void changed();
  void unitsChanged();
  Length lengthOf(const QDoubleSpinBox* box) const;

  UserStock original_;
  UserStock shown_;  // as the boxes first showed it: their rounding is no edit
  UserInterface& ui_;
  QLineEdit* brand_;
  QLineEdit* number_;
  QLineEdit* description_;
  QComboBox* paper_;
  QComboBox* units_;
  QDoubleSpinBox *width_, *height_, *acrossPitch_, *downPitch_, *sideMargin_, *topMargin_;
  QSpinBox *across_, *down_;
  SheetDrawing* drawing_;
  QLabel* problem_;
  QPushButton* save_;
  bool millimetres_ = false;
};

}  // namespace stelvan
