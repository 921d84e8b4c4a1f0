#pragma once
// The record grid: the rows of a query, copied once, shown sorted and
// grouped by up to four columns each, with ticked rows kept in the order
// they were ticked. It is what the label report prints from.

#include "components/Recordset.h"
#include "layouts/GridLayout.h"
#include "sheets/LabelGrid.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QTableView;
class QToolButton;

namespace stelvan {

class RecordGridModel;

class RecordGrid : public QWidget, public LabelGrid {
  Q_OBJECT

 public:
  explicit RecordGrid(QWidget* parent = nullptr);
  ~RecordGrid() override;

  // Shows the layout and the rows of its record source on this connection.
  // Empty when done; otherwise why not (the grid then keeps what it showed).
  std::optional<QString> LoadLayout(const GridLayout& layout, const QSqlDatabase& db);
  std::optional<QString> LoadLayoutFile(const QString& file, const QSqlDatabase& db);
  bool SaveLayoutFile(const QString& file) const;
  const GridLayout& layout() const { return layout_; }
  QByteArray LayoutText() const { return layout_.toText(); }
  // Reads the rows again, keeping the layout.
  std::optional<QString> Refresh();
  QString ConnectionString() const;
  static QString connectionStringOf(const QSqlDatabase& db);

  // Rows, group headers included, counted from 1.
  int RowCount() const;
  bool IsRecordRow(int position) const;
  // The record of a row (its index in the record set), or -1 for a group header.
  int RowRecord(int position) const;
  int PositionOfRecord(int record) const;  // 0 when the record's group is collapsed
  void MoveToRecord(int record);
  int CurrentRecord() const;
  void ClearCurrentRow();
  Recordset& recordset() { return rows_; }
  const Recordset& recordset() const { return rows_; }
  // The text of a field of a record, as the record set gives it.
  QString FieldText(int record, const QString& field) const;
  // The same by the field's column in the record set (see Recordset::fieldIndex), for loops.
  QString FieldText(int record, int column) const;

  // Ticked rows, in the order they were ticked (record indexes).
  const std::vector<int>& selectedRecords() const { return selected_; }
  void SelectAllRows();
  void ClearRowSelection();
  void SelectRecord(int record);
  // The selected-rows collection by row positions (from 1) and entry indexes (from 1).
  void SelAdd(int position) { SelectRecord(RowRecord(position)); }
  void SelRemove(int index);
  int SelRowPosition(int n) const { return PositionOfRecord(selected_.at(static_cast<size_t>(n - 1))); }

  // LabelGrid
  int RecordCount() const override { return rows_.RecordCount(); }
  int SelectedCount() const override { return static_cast<int>(selected_.size()); }
  int SelectedRow(int n) const override { return selected_.at(static_cast<size_t>(n - 1)); }
  QString KeyAt(int row, const QString& field) override;

  // Arrangement.
  void setSortKeys(const std::vector<GridKey>& keys);
  void setGroupKeys(const std::vector<GridKey>& keys, bool collapsed);
  void setColumns(const std::vector<GridColumn>& columns);
  void setAppearance(const GridAppearance& look);
  int GroupCount() const { return static_cast<int>(layout_.groupKeys.size()); }
  void CollapseAll();
  void ExpandAll();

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

  GridLayout layout_;
  QSqlDatabase db_;
  Recordset rows_;
  std::vector<int> selected_;
  std::vector<char> isSelected_;
  bool syncing_ = false;
  std::unique_ptr<RecordGridModel> model_;
  QTableView* view_;
  QLabel* groupBar_;
  QWidget* navigator_;
  QLabel* navigatorText_;
};

}  // namespace stelvan
