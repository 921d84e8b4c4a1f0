#pragma once
// The record grid: a list read from the database as it scrolls into view,
// sorted, grouped (by up to four columns each) and searched by the database,
// with the records ticked kept by their keys in the order they were ticked.
// Its cost does not grow with the list: a screen of rows, a page cache and
// the ticks are all it holds.

#include "database/Recordset.h"
#include "grid/GridLayout.h"
#include "grid/ListWindow.h"
#include "grid/Ticks.h"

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

  // The field that names each record (its number): what ticks keep and jobs print. The first field when unset.
  void setKeyField(const QString& field) { keyField_ = field; }
  // Shows the layout and the rows of its record source on this connection.
  // Empty when done; otherwise the failure (the grid then keeps what it showed).
  Outcome loadLayout(const GridLayout& layout, const QSqlDatabase& db);
  Outcome loadLayoutFile(const QString& file, const QSqlDatabase& db);
  // Shows the rows of a statement of ours (a month's patients) under a layout; nothing is ticked. On failure
  // the grid is empty.
  Outcome showStatement(const GridLayout& layout, const QSqlDatabase& db, const SqlStatement& statement);
  bool saveLayoutFile(const QString& file) const;
  const GridLayout& layout() const { return layout_; }
  QByteArray layoutText() const { return layout_.toText(); }
  // Reads the rows again, keeping the layout and the ticks.
  Outcome refresh();
  QString connectionString() const;
  static QString connectionStringOf(const QSqlDatabase& db);

  // Rows as shown, group headers included, counted from 0. A record is named by its position in the list's
  // order, from 0, those in collapsed groups counted too.
  int rowCount() const;
  bool isRecordRow(int row) const;
  // The position of a row's record, or -1 for a group header.
  int rowRecord(int row) const;
  int rowOfRecord(int record) const;  // -1 when the record's group is collapsed
  // Expands the groups a record sits in, so that it has a row.
  void revealRecord(int record);
  void moveToRecord(int record);
  // Makes the record current, scrolls it to the middle and highlights it until clearFound().
  void showFound(int record);
  void clearFound();
  int currentRecord() const;
  void clearCurrentRow();
  // The list behind the grid: its fields, and its rows read as they are asked for.
  ListWindow& list() const { return list_; }
  // The text of a field of a record, as the grid shows it.
  QString fieldText(int record, const QString& field) const;
  QString fieldText(int record, int field) const;
  std::optional<qint64> keyOf(int record) const { return list_.keyAt(record); }
  // A record to stand for the list: the current one, else the first ticked, else the first.
  std::optional<qint64> representativeKey() const;

  // The records ticked.
  const Ticks& ticks() const { return ticks_; }
  bool isTicked(int record) const;
  void selectAllRows();
  void clearRowSelection();
  void selectRecord(int record);
  void untickRecord(int record);
  // Unticks the index-th ticked record (in the order they were ticked).
  void untickAt(int index);
  // The key of the index-th ticked record: in the order ticked, or for the whole list in the list's order.
  std::optional<qint64> tickedKey(int index) const;

  int recordCount() const { return list_.count(); }
  int selectedCount() const { return ticks_.count(recordCount()); }
  // Select All (less any unticked since): a job then prints the whole list in its own order.
  bool wholeListSelected() const { return ticks_.wholeList(); }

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
  void ticksChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TickingTableView;
  Outcome showList(const GridLayout& layout, const QSqlDatabase& db, const SqlStatement& source, bool fromOutside);
  void rebuild();
  void reshow();
  void spanHeaders();
  void applyLook();
  void updateNavigator();
  void updateCounts();
  void showSortIndicator();
  void ticked();
  void toggleRow(int row);
  void tickRows(int from, int to);
  void failed(const DatabaseError& e) const;

  GridLayout layout_;
  QSqlDatabase db_;
  SqlStatement source_;
  bool fromOutside_ = true;
  QString keyField_;
  mutable ListWindow list_;
  Ticks ticks_;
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
