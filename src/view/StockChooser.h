#pragma once
// The label stock the user picks: the catalogue with the user's own stocks, the finder that offers
// stocks as a maker's number or a size is typed, and the dialog that makes, edits or deletes an own
// stock. The catalogue read is this class's own.

#include "labels/LabelCatalogue.h"
#include "view/GridSlots.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class QObject;
class QWidget;

namespace stelvan {

class ErrorReporter;
class SettingsStore;
struct StelvanView;
class UserInterface;

class StockChooser {
  Q_DECLARE_TR_FUNCTIONS(StockChooser)

 public:
  StockChooser(StelvanView& view, UserInterface& ui, ErrorReporter& reporter, const SettingsStore& settings,
               const HostPractice& practice);

  // Reads the catalogue and lists its stocks after "Select...".
  void load();
  // Lets the catalogue go: the host took its practice away.
  void forget() { catalogue_.reset(); }
  // The user's own stocks, beside the settings file.
  QString userStocksFile() const;
  // The chosen stock's columns and rows for the start position; 0 while no stock is chosen.
  void readSheetCounts();
  // The finder, and New, Edit and Delete of an own stock; dialogs open over the parent.
  void wire(QWidget* parent);

 private:
  void offerStocks(const QString& text);
  void pickStock(const QString& itemText);
  void reload(const QString& selectKey);
  void stockChosen();
  void editStock(bool fresh);
  void deleteStock();

  StelvanView& view_;
  UserInterface& ui_;
  ErrorReporter& reporter_;
  const SettingsStore& settings_;
  const HostPractice& practice_;
  QWidget* parent_ = nullptr;
  std::optional<LabelCatalogue> catalogue_;
};

}  // namespace stelvan
