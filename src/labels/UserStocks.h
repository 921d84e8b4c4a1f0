#pragma once
// The stocks a practice measures for itself, kept in a catalogue of their own beside the settings file
// (never in the shipped one), with keys no shipped stock has.

#include "core/Failure.h"
#include "labels/LabelCatalogue.h"

#include <QList>
#include <QString>

namespace stelvan {

struct UserStock {
  QString key;  // empty for a stock not yet saved
  QString brand;
  QString number;
  QString description;
  bool a4 = false;  // on A4 paper, else US Letter
  LabelGeometry geometry;
  bool operator==(const UserStock&) const = default;
};

// The user's stocks in the file; none when there is no file.
Result<QList<UserStock>> readUserStocks(const QString& file);
// Saves a stock: a new one (empty key) gets the next free key, one with a key replaces the stock it names.
// Refused, with the reason, when its geometry does not fit its paper. Gives the key.
Result<QString> saveUserStock(const QString& file, const UserStock& stock);
Outcome deleteUserStock(const QString& file, const QString& key);
// The stock's line in the label-size list.
QString userStockItem(const UserStock& stock);
PaperSize paperOf(const UserStock& stock);
// Why a stock cannot be saved (no name, overlapping labels, labels past its paper); nothing when it can.
Outcome checkOwnStock(const UserStock& stock);
QString typeOf(const UserStock& stock);

}  // namespace stelvan
