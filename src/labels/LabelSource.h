#pragma once
// The records a label job prints from: the rows the user ticked, in the
// order they were ticked, and the record number behind each. The view
// adapts its grid to this; the batch tool gives a list of record numbers.

#include <QList>
#include <QString>

namespace stelvan {

class LabelSource {
 public:
  virtual ~LabelSource() = default;
  // Rows of the list the records were picked from.
  virtual int recordCount() const = 0;
  // Ticked rows, in the order they were ticked.
  virtual int selectedCount() const = 0;
  // The whole list was picked at once (Select All, --all): its records print in the list's own order.
  // Never inferred from the counts: picked records may repeat or be as many as the list by chance.
  virtual bool wholeList() const = 0;
  // With the whole list: a record unticked since, which gets no label.
  virtual bool leftOut(qint64 key) const {
    Q_UNUSED(key);
    return false;
  }
  // Row index of the index-th ticked row.
  virtual int selectedRecord(int index) const = 0;
  // A field of a row (by its index in the list), trimmed.
  virtual QString keyAt(int row, const QString& field) = 0;
};

// Records named by their numbers, in the order given and as often as given, for jobs without a window;
// or the whole table.
class KeyListSource final : public LabelSource {
 public:
  explicit KeyListSource(QList<qint64> keys) : keys_(std::move(keys)) {}
  static KeyListSource wholeTable() {
    KeyListSource all({});
    all.whole_ = true;
    return all;
  }
  int recordCount() const override { return static_cast<int>(keys_.size()); }
  int selectedCount() const override { return static_cast<int>(keys_.size()); }
  bool wholeList() const override { return whole_; }
  int selectedRecord(int index) const override { return index; }
  QString keyAt(int row, const QString&) override { return QString::number(keys_.value(row)); }

 private:
  QList<qint64> keys_;
  bool whole_ = false;
};

}  // namespace stelvan
