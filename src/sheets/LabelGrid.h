#pragma once
// What the label report needs of the grid whose ticked rows it prints.

#include <QList>
#include <QString>

namespace stelvan {

class LabelGrid {
 public:
  virtual ~LabelGrid() = default;
  // Rows of the grid's record set.
  virtual int RecordCount() const = 0;
  // Ticked rows, in the order they were ticked.
  virtual int SelectedCount() const = 0;
  // Row index of the n-th ticked row (n from 1).
  virtual int SelectedRow(int n) const = 0;
  // Positions the grid's record set on a row (by its bookmark) and reads a field there, trimmed.
  virtual QString KeyAt(int row, const QString& field) = 0;
};

// A grid stand-in over a list of record numbers, for jobs without a window.
// "Every row ticked" holds when the list covers the whole table.
class KeyListGrid final : public LabelGrid {
 public:
  KeyListGrid(QList<qint64> keys, int tableRows) : keys_(std::move(keys)), tableRows_(tableRows) {}
  int RecordCount() const override { return tableRows_; }
  int SelectedCount() const override { return static_cast<int>(keys_.size()); }
  int SelectedRow(int n) const override { return n - 1; }
  QString KeyAt(int row, const QString&) override { return QString::number(keys_.value(row)); }

 private:
  QList<qint64> keys_;
  int tableRows_;
};

}  // namespace stelvan
