#pragma once
// Calibrating a printer: print the stock's calibration sheet, read off how far
// the printer moves it, and keep the correction for that printer. Every print
// job sent to the printer afterwards is moved by it; files never are.

#include "preview/CalibrationSheet.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace stelvan {

class SettingsStore;
class UserInterface;

class CalibrationDialog : public QDialog {
  Q_OBJECT

 public:
  CalibrationDialog(UserInterface& ui, SettingsStore& settings, CalibrationSheet sheet, QWidget* parent = nullptr);

  QComboBox* printerCombo;
  QDoubleSpinBox* offsetXBox;
  QDoubleSpinBox* offsetYBox;
  QDoubleSpinBox* scaleXBox;
  QDoubleSpinBox* scaleYBox;
  QPushButton* printSheetButton;
  QPushButton* saveButton;
  QPushButton* cancelButton;

  PrinterCalibration entered() const;

 private:
  void showStored();
  void printSheet();
  void save();

  UserInterface& ui_;
  SettingsStore& settings_;
  CalibrationSheet sheet_;
};

}  // namespace stelvan
