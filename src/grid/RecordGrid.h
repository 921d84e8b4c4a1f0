#pragma once
// The record grid: the rows of a query, copied once, shown sorted and
// grouped by up to four columns each, with ticked rows kept in the order
// they were ticked.

#include "database/Recordset.h"
#include "grid/GridLayout.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTableView;
class QToolButton;

namespace stelvan {

class RecordGridModel;

class RecordGrid : public QWidget {
  Q_OBJECT

 public:
  explicit RecordGrid(QWidget* parent = nullptr);
  ~RecordGrid() override;

  // Shows the layout and the rows of its record source on this connection.
  // Empty when done; otherwise the failure (the grid then keeps what it showed).
  Outcome loadLayout(const GridLayout& layout, const QSqlDatabase& db);
  Outcome loadLayoutFile(const QString& file, const QSqlDatabase& db);
  // Shows rows read elsewhere (a list with values of its own) under a layout; nothing is selected.
  void showRows(const GridLayout& layout, Recordset rows);
  bool saveLayoutFile(const QString& file) const;
  const GridLayout& layout() const { return layout_; }
  QByteArray layoutText() const { return layout_.toText(); }
  // Reads the rows again, keeping the layout.
  Outcome refresh();
  QString connectionString() const;
  static QString connectionStringOf(const QSqlDatabase& db);

  // Rows as shown, group headers included; rows and records are both counted from 0, like the view's.
  int rowCount() const;
  bool isRecordRow(int row) const;
  // The record of a row (its index in the record set), or -1 for a group header.
  int rowRecord(int row) const;
  int rowOfRecord(int record) const;  // -1 when the record's group is collapsed
  // Every record in the order shown, those of collapsed groups included.
  const std::vector<int>& recordsInOrder() const;
  // Expands the groups a record sits in, so that it has a row.
  void revealRecord(int record);
  void moveToRecord(int record);
  // Makes the record current, scrolls it to the middle and highlights it until clearFound().
  void showFound(int record);
  void clearFound();
  int currentRecord() const;
  void clearCurrentRow();
  Recordset& recordset() { return rows_; }
  const Recordset& recordset() const { return rows_; }
  // The text of a field of a record, as the record set gives it.
  QString fieldText(int record, const QString& field) const;
  // The same by the field's column in the record set (see Recordset::fieldIndex), for loops.
  QString fieldText(int record, int column) const;

  // Ticked rows, in the order they were ticked (record indexes).
  const std::vector<int>& selectedRecords() const { return selected_; }
  void selectAllRows();
  void clearRowSelection();
  void selectRecord(int record);
  // Unticks the index-th ticked record (in the order they were ticked).
  void untickAt(int index);

  int recordCount() const { return rows_.recordCount(); }
  int selectedCount() const { return static_cast<int>(selected_.size()); }
  // Every row ticked by Select All (not row by row): a job then prints the whole list in its own order.
  bool wholeListSelected() const { return wholeListSelected_ && selectedCount() == recordCount(); }
  // The record ticked index-th.
  int selectedRecord(int index) const { return selected_.at(static_cast<size_t>(index)); }

  // Arrangement.
  void setSortKeys(const std::vector<GridKey>& keys);
  void setGroupKeys(const std::vector<GridKey>& keys, bool collapsed);
  void setColumns(const std::vector<GridColumn>& columns);
  void setAppearance(const GridAppearance& look);
  // A header click: that column becomes the sort (again: reversed); with addKey it joins the sort keys.
  void sortByColumn(int section, bool addKey);
  // What the grid lists, for a screen reader ("Patients"), and its count under the grid ("5 patients").
  void setRecordNouns(const QString& name, std::function<QString(int)> counted);
  int groupCount() const { return static_cast<int>(layout_.groupKeys.size()); }
  // The SSN column shows only the last four digits unless the user asks for the whole number.
  void setShowFullSsn(bool show);
  bool showsFullSsn() const;
  void collapseAll();
  void expandAll();

  QTableView* view() const { return view_; }

 signals:
  void rightClicked(const QPoint& globalPos);
  void selectAllRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void spanHeaders();
  void applyLook();
  void syncSelectionToView();
  void onSelectionChanged();
  void updateNavigator();
  void updateCounts();
  void showSortIndicator();

  GridLayout layout_;
  QSqlDatabase db_;
  Recordset rows_;
  std::vector<int> selected_;
  std::vector<char> isSelected_;
  bool wholeListSelected_ = false;
  bool syncing_ = false;
  bool headerClickAdds_ = false;  // the header click under way held Shift
  std::unique_ptr<RecordGridModel> model_;
  QTableView* view_;
  QLabel* groupBar_;
  QWidget* navigator_;
  QLabel* navigatorText_;
  QLabel* counts_;
  std::function<QString(int)> counted_;
};

}  // namespace stelvan
