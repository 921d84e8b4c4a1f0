/*
 * Shows a database list in a table, with optional nested group headers, tick boxes beside records,
 * a record navigator and a counts line. showList opens a ListWindow; rebuild picks the shown
 * columns, orders the list by group keys then sort keys, and turns the list's runs of equal group
 * values into Group and Entry items. reshow flattens those items into shown Segments, leaving out
 * what collapsed headers hide, so the model can map a row to a record with a binary search. Ticks
 * are kept by record key in ticks_, not by row, and every change to them passes through ticked(),
 * which repaints and emits ticksChanged. Database errors from painting and navigation go to
 * failed(), which logs each new description once.
 */
#include "grid/RecordGrid.h"

#include "core/Masked.h"
#include "core/Tools.h"
#include "database/ListCollation.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace stelvan {

// The rows ticked are the records ticked, kept by the grid rather than by the view's selection, so moving
// about the grid never changes them: a plain click or an arrow key only moves the current row. Space ticks or
// unticks it, Ctrl+click one row, Shift+click (or Shift with a key that moves) the rows from the last one
// clicked; Select All and Deselect All do the whole list.
class TickingTableView final : public QTableView {
 public:
  // The grid is also the Qt parent, so the view is destroyed with it and grid_ stays valid for the
  // view's whole life.
  explicit TickingTableView(RecordGrid& grid) : QTableView(&grid), grid_(grid) {}

 protected:
  // The base handler runs first so the current row moves with the click. Only left clicks tick:
  // Shift ticks from the anchor to the clicked row, Ctrl toggles one row, and a plain click ticks
  // nothing. Example: click row 3, then Shift+click row 7, giving tickRows(3, 7). A later
  // Shift+click on row 1 gives tickRows(3, 1), which ticks rows 1 to 3, because Shift clicks never
  // move the anchor. Ranges only tick; rows ticked before are kept.
  void mousePressEvent(QMouseEvent* event) override {
    QTableView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // rowAt gives -1 below the last row, so clicks on empty space do nothing.
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0) return;
    if (event->modifiers() & Qt::ShiftModifier)
      grid_.tickRows(anchor_ < 0 ? row : anchor_, row);
    else if (event->modifiers() & Qt::ControlModifier)
      grid_.toggleRow(row);
    if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = row;
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Space is handled here and not passed to QTableView, so it only toggles. The toggled row
    // becomes the anchor for later Shift moves.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && currentIndex().isValid()) {
      grid_.toggleRow(currentIndex().row());
      anchor_ = currentIndex().row();
      return;
    }
    // The row before the key is kept to tell whether the key actually moved the current row.
    const int before = currentIndex().row();
    QTableView::keyPressEvent(event);
    const int now = currentIndex().row();
    // Keys that do not move the current row, or leave no current row, neither tick nor move the
    // anchor.
    if (now < 0 || now == before) return;
    if (event->modifiers() & Qt::ShiftModifier)
      grid_.tickRows(anchor_ < 0 ? (before < 0 ? now : before) : anchor_, now);
    else
      anchor_ = now;
  }

 public:
  // A shown-row number, not a record; -1 until a row has been clicked or moved to.
  int anchor_ = -1;

 private:
  RecordGrid& grid_;
};

namespace {

// The tick column: a box beside each record row, ticked while the record is. A click on it ticks or unticks
// that record alone, as Space does on the current row.
class TickHeader final : public QHeaderView {
 public:
  // state: of a row, -1 for a group header's (no box), else 0 or 1.
  TickHeader(std::function<int(int row)> state, QWidget* parent)
      : QHeaderView(Qt::Vertical, parent), state_(std::move(state)) {
    // Clickable sections make QHeaderView emit sectionClicked, which the grid turns into
    // toggleRow.
    setSectionsClickable(true);
    setHighlightSections(false);
  }

 protected:
  // The plain header section is drawn for every row. The box is drawn only when state_ gives 0 or
  // 1, centred in the section, with the focus flag cleared so no focus frame is drawn around it.
  void paintSection(QPainter* painter, const QRect& rect, int section) const override {
    QStyleOptionHeader header;
    initStyleOption(&header);
    header.rect = rect;
    style()->drawControl(QStyle::CE_HeaderSection, &header, painter, this);
    const int ticked = state_(section);
    if (ticked < 0) return;
    QStyleOptionButton box;
    box.initFrom(this);
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    box.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    box.state = (box.state & ~QStyle::State_HasFocus) | (ticked ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, this);
  }
  // The width is the style's indicator width plus 10 pixels, leaving about 5 on each side of the
  // box.
  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    size.setWidth(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 10);
    return size;
  }

 private:
  // Asked again on every paint, so the header keeps no tick state of its own and only needs a
  // repaint when ticks change.
  std::function<int(int row)> state_;
};

}  // namespace

// Rows as shown: group headers and runs of records, records read from the list as they are painted, with
// collapsed groups leaving their records out.
class RecordGridModel final : public QAbstractTableModel {
 public:
  // A group at some level, where level 0 is outermost. firstRecord and records cover every record
  // under the group, including those in nested groups, so the counts in labels and revealRecord's
  // range test work on any level.
  struct Group {
    QString label;
    int level = 0;
    bool collapsed = false;
    int firstRecord = 0;
    int records = 0;
  };
  // What the grid holds in order: a group's header, or a run of records (innermost groups, or the whole list).
  struct Entry {
    int group = -1;  // a header: its group; a run: -1
    int firstRecord = 0;
    int records = 0;
  };
  // A piece of what is shown, from a row on.
  struct Segment {
    int firstRow = 0;
    Entry entry;
  };

  // Points at the grid's own list_, ticks_ and failed(), set once in the grid's constructor.
  ListWindow* list = nullptr;
  const Ticks* ticks = nullptr;
  std::vector<int> columns;  // list field index of each shown column
  // One caption per entry of columns, in the same order.
  QStringList captions;
  // Indexed by Entry::group.
  std::vector<Group> groups;
  // In list order: each header comes before its nested headers and its run, which is what lets
  // reshow skip a collapsed header's content by level alone.
  std::vector<Entry> all;
  // Sorted by firstRow, which segmentOf's binary search depends on.
  std::vector<Segment> shown;
  // The sum over shown: 1 for each header plus the length of each run.
  int rows = 0;
  QColor groupForeground, groupBackground;
  QFont groupFont;
  // Record rows are painted here rather than by the view's base colour, so the
  // area beside and below the rows keeps its own colour.
  bool alternating = false;
  QColor oddRows, evenRows, cellArea, foundRow, tickedRow, tickedText;
  int found = -1;            // the record Find moved to, highlighted until the next search
  bool showFullSsn = false;  // social security numbers show only their last four digits unless asked
  int ssnColumn = -1;        // the list field that holds them, found once per layout
  std::function<void(const DatabaseError&)> failed;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }

  // upper_bound finds the first segment starting after row, and the one before it holds row.
  // shown[0] always starts at row 0, so prev is valid for any row in range. Example: segments
  // starting at rows 0 (header), 1 (run of 5) and 6 (header): row 4 stops at index 2, steps back
  // to index 1, and is the run's fourth record.
  const Segment* segmentOf(int row) const {
    if (row < 0 || row >= rows || shown.empty()) return nullptr;
    auto at = std::upper_bound(shown.begin(), shown.end(), row, [](int r, const Segment& s) { return r < s.firstRow; });
    return &*std::prev(at);
  }
  // The record of a row, or -1 for a header.
  int recordOf(int row) const {
    const Segment* s = segmentOf(row);
    if (!s || s->entry.group >= 0) return -1;
    return s->entry.firstRecord + (row - s->firstRow);
  }
  // A linear scan over the shown runs. It gives -1 for a record hidden under a collapsed header.
  int rowOf(int record) const {
    for (const Segment& s : shown)  // few segments: the groups shown
      if (s.entry.group < 0 && record >= s.entry.firstRecord && record < s.entry.firstRecord + s.entry.records)
        return s.firstRow + (record - s.entry.firstRecord);
    return -1;
  }

  // A record with no key counts as unticked, and so does one whose key cannot be read; the error
  // goes to failed. It is called for each painted cell's colours.
  bool isTicked(int record) const {
    try {
      const auto key = list->keyAt(record);
      return key && ticks->isTicked(*key);
    } catch (const DatabaseError& e) {
      failed(e);
      return false;
    }
  }

  // column is a list field index here, not a shown column.
  QString text(int record, int column) const {
    try {
      return listText(list->value(record, column));
    } catch (const DatabaseError& e) {
      failed(e);
      return {};
    }
  }

  // Header rows give their text only in column 0, indented four spaces per level, with a
  // right-pointing triangle when collapsed and a down-pointing one when open. spanHeaders lets
  // that text run across the row.
  QVariant data(const QModelIndex& index, int role) const override {
    const Segment* s = segmentOf(index.row());
    if (!s) return {};
    if (s->entry.group >= 0) {
      const Group& g = groups[static_cast<size_t>(s->entry.group)];
      switch (role) {
        case Qt::DisplayRole:
          return index.column() == 0
                     ? QString(QString(g.level * 4, QLatin1Char(' ')) +
                               (g.collapsed ? QStringLiteral("\u25B8 ") : QStringLiteral("\u25BE ")) + g.label)
                     : QVariant();
        case Qt::BackgroundRole:
          return groupBackground;
        case Qt::ForegroundRole:
          return groupForeground;
        case Qt::FontRole:
          return groupFont;
        default:
          return {};
      }
    }
    // The record is the run's first record plus the row's offset into the run.
    const int record = s->entry.firstRecord + (index.row() - s->firstRow);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
      const int column = columns[static_cast<size_t>(index.column())];
      const QString shownText = text(record, column);
      // Masking applies to the tooltip as well as the cell, so the full number is not shown either
      // way.
      if (!showFullSsn && column == ssnColumn) return masked::maskedSsn(shownText);
      return shownText;
    }
    // Background precedence: the found record, then ticked, then the plain cell colour or the
    // alternating pair. Alternation counts shown rows, headers included, and row 0 takes oddRows.
    if (role == Qt::BackgroundRole) {
      if (record == found) return foundRow;
      if (isTicked(record)) return tickedRow;
      if (!alternating) return cellArea;
      return index.row() % 2 == 0 ? oddRows : evenRows;
    }
    // The found row keeps its normal text colour even when ticked, to stay readable on its lighter
    // highlight.
    if (role == Qt::ForegroundRole && record != found && isTicked(record)) return tickedText;
    return {};
  }

  // Only the horizontal header has text; the vertical one is the TickHeader, which paints its own
  // boxes.
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return captions.value(section);
    if (o == Qt::Horizontal && role == Qt::ToolTipRole)
      return RecordGrid::tr("Click to sort by this column, again to reverse; Shift+click adds it to the sort");
    return {};
  }

  // Header rows are enabled but not selectable, so only record rows can be current targets of
  // selection.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return recordOf(index.row()) < 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  // hiddenBelow holds the level of the collapsed header being skipped. Runs are given level 1 <<
  // 20, so they are always deeper than any header and fall under it; the next header at the same
  // or an outer level ends the skipping. Example: header A (level 0, collapsed), header B (level
  // 1), a run of 3, header C (level 0), a run of 2. This shows A at row 0, C at row 1 and the run
  // at rows 2 and 3, so rows is 4.
  void reshow() {
    // A model reset drops the view's current index; RecordGrid::reshow puts it back afterwards.
    beginResetModel();
    shown.clear();
    rows = 0;
    int hiddenBelow = -1;  // level of a collapsed header whose content is skipped
    for (const Entry& e : all) {
      const int level = e.group >= 0 ? groups[static_cast<size_t>(e.group)].level : 1 << 20;
      if (hiddenBelow >= 0) {
        if (level > hiddenBelow) continue;
        hiddenBelow = -1;
      }
      // Empty runs are never shown, so an empty ungrouped list has no rows.
      if (e.group < 0 && e.records == 0) continue;
      shown.push_back({rows, e});
      rows += e.group >= 0 ? 1 : e.records;
      if (e.group >= 0 && groups[static_cast<size_t>(e.group)].collapsed) hiddenBelow = level;
    }
    endResetModel();
  }
};

// The model's pointers refer to members of this grid and the model is owned by model_, so both
// live exactly as long as the grid. Widgets are stacked top to bottom: group bar, table,
// navigator, counts.
RecordGrid::RecordGrid(QWidget* parent) : QWidget(parent), model_(std::make_unique<RecordGridModel>()) {
  model_->list = &list_;
  model_->ticks = &ticks_;
  model_->failed = [this](const DatabaseError& e) { failed(e); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  groupBar_ = new QLabel(this);
  groupBar_->setObjectName(QStringLiteral("groupByBox"));
  groupBar_->setContentsMargins(6, 4, 6, 4);
  groupBar_->setAutoFillBackground(true);
  layout->addWidget(groupBar_);
  view_ = new TickingTableView(*this);
  view_->setAccessibleDescription(
      tr("Space ticks or unticks the current row, Ctrl+click one row, Shift+click a range"));
  view_->setModel(model_.get());
  // Keyboard focus given to the grid goes to the table.
  setFocusProxy(view_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The view's own selection is never used; ticks stand in for it, and every current-row change
  // here uses NoUpdate.
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* ticks = new TickHeader(
      [this](int row) {
        const int record = rowRecord(row);
        return record < 0 ? -1 : int(isTicked(record));
      },
      view_);
  view_->setVerticalHeader(ticks);
  ticks->setToolTip(tr("Tick or untick a record"));
  connect(ticks, &QHeaderView::sectionClicked, this, [this](int row) { toggleRow(row); });
  // Repaints the tick boxes on every tick change, wherever it came from.
  connect(this, &RecordGrid::ticksChanged, ticks, [ticks] { ticks->viewport()->update(); });
  view_->horizontalHeader()->setHighlightSections(false);
  view_->horizontalHeader()->setSectionsClickable(true);
  // The filter records whether Shift was held on release. Event filters run before QHeaderView's
  // own release handling, which emits sectionClicked, so headerClickAdds_ is already set when
  // sortByColumn runs.
  view_->horizontalHeader()->viewport()->installEventFilter(this);
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { sortByColumn(section, headerClickAdds_); });
  view_->setWordWrap(false);
  // The view gets Ctrl+A, and its viewport gets right clicks, through eventFilter.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  layout->addWidget(view_, 1);
  navigator_ = new QWidget(this);
  navigator_->setObjectName(QStringLiteral("recordNavigator"));
  auto* nav = new QHBoxLayout(navigator_);
  nav->setContentsMargins(4, 2, 4, 2);
  // Each button runs its step lambda when clicked; its tooltip also serves as its accessible name.
  auto button = [this, nav](Qt::ArrowType arrow, const QString& tip, auto step) {
    auto* b = new QToolButton(navigator_);
    b->setArrowType(arrow);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, step);
    nav->addWidget(b);
  };
  // Navigation goes over shown rows and skips header rows, so records under collapsed headers are
  // passed over. When no record row is shown, nothing happens.
  button(Qt::LeftArrow, tr("First record"), [this] {
    for (int row = 0; row < rowCount(); ++row)
      if (isRecordRow(row)) return moveToRecord(rowRecord(row));
  });
  button(Qt::UpArrow, tr("Previous record"), [this] {
    // With no current row, row() is -1 and this loop starts at -2, so Previous does nothing; Next
    // starts from row 0 instead.
    for (int row = view_->currentIndex().row() - 1; row >= 0; --row)
      if (isRecordRow(row)) return moveToRecord(rowRecord(row));
  });
  navigatorText_ = new QLabel(navigator_);
  navigatorText_->setObjectName(QStringLiteral("lblRecordNavigator"));
  nav->addWidget(navigatorText_);
  button(Qt::DownArrow, tr("Next record"), [this] {
    for (int row = view_->currentIndex().row() + 1; row < rowCount(); ++row)
      if (isRecordRow(row)) return moveToRecord(rowRecord(row));
  });
  button(Qt::RightArrow, tr("Last record"), [this] {
    for (int row = rowCount() - 1; row >= 0; --row)
      if (isRecordRow(row)) return moveToRecord(rowRecord(row));
  });
  nav->addStretch(1);
  layout->addWidget(navigator_);
  counts_ = new QLabel(this);
  counts_->setObjectName(QStringLiteral("recordCounts"));
  counts_->setContentsMargins(6, 3, 6, 3);
  layout->addWidget(counts_);

  // Keeps the navigator text in step with every change of current row, including those from
  // moveToRecord.
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateNavigator(); });
  // A click on a header row collapses or expands that group; clicks on record rows are left to
  // TickingTableView.
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    const RecordGridModel::Segment* s = model_->segmentOf(index.row());
    if (!s || s->entry.group < 0) return;
    auto& group = model_->groups[static_cast<size_t>(s->entry.group)];
    group.collapsed = !group.collapsed;
    reshow();
  });
  // Applies the default look of the empty layout, so the grid has colours before any list is
  // shown.
  applyLook();
}

// A group header's text runs across the whole row.
void RecordGrid::spanHeaders() {
  // Old spans are cleared every time because header rows move whenever groups collapse or expand.
  // With one column there is nothing to span.
  view_->clearSpans();
  const int columns = model_->columnCount();
  if (columns < 2) return;
  for (const RecordGridModel::Segment& s : model_->shown)
    if (s.entry.group >= 0) view_->setSpan(s.firstRow, 0, 1, columns);
}

RecordGrid::~RecordGrid() = default;

// Joins driver, host, port, database name and user with ';'. The password is not included.
QString RecordGrid::connectionStringOf(const QSqlDatabase& db) {
  return db.driverName() + QLatin1Char(';') + db.hostName() + QLatin1Char(';') + QString::number(db.port()) +
         QLatin1Char(';') + db.databaseName() + QLatin1Char(';') + db.userName();
}

QString RecordGrid::connectionString() const { return connectionStringOf(db_); }

void RecordGrid::failed(const DatabaseError& e) const {
  // A page that cannot be read shows empty; the list says why once, not for every cell painted.
  static QString told;
  if (told == e.description()) return;
  told = e.description();
  qCWarning(lcStelvan, "grid rows not read: %s", qPrintable(e.description()));
}

// The new list is opened into a local first. On failure the grid's current list, source and ticks
// are left as they were, and the error's text and number are returned.
Outcome RecordGrid::showList(const GridLayout& layout, const QSqlDatabase& db, const SqlStatement& source,
                             bool fromOutside) {
  ListWindow opened;
  try {
    opened.open(db, source, keyField_, fromOutside);
  } catch (const DatabaseError& e) {
    Failure f;
    f.reason = e.description();
    f.number = e.number();
    return f;
  }
  db_ = db;
  source_ = source;
  fromOutside_ = fromOutside;
  layout_ = layout;
  // Ticks are cleared because they hold keys of the previous list. The found record is cleared
  // because its number was a position in that list.
  list_ = std::move(opened);
  ticks_.clear();
  model_->found = -1;
  rebuild();
  applyLook();
  emit ticksChanged();
  return std::nullopt;
}

// Uses the layout's own record source with no parameters, marked as coming from outside.
Outcome RecordGrid::loadLayout(const GridLayout& layout, const QSqlDatabase& db) {
  return showList(layout, db, {layout.recordSource, {}}, true);
}

// Shows a statement the caller supplies, not the layout's record source, with the given layout.
Outcome RecordGrid::showStatement(const GridLayout& layout, const QSqlDatabase& db, const SqlStatement& statement) {
  const Outcome shown = showList(layout, db, statement, false);
  if (!shown) {
    layout_ = layout;
    list_.clear();
    ticks_.clear();
    rebuild();
    applyLook();
  }
  return shown;
}

Outcome RecordGrid::loadLayoutFile(const QString& file, const QSqlDatabase& db) {
  // A layout file that cannot be read returns its failure before the database is touched.
  const Result<GridLayout> layout = readGridLayout(file);
  if (!layout) return layout.failure();
  return loadLayout(*layout, db);
}

bool RecordGrid::saveLayoutFile(const QString& file) const { return writeGridLayout(file, layout_); }

// With no list open, the last showList call is repeated. Otherwise the list is reloaded in place,
// and the current record is restored by its position in the list if that position still exists.
// Example: record 10 current and 8 records after reload gives no move.
Outcome RecordGrid::refresh() {
  if (!list_.isOpen()) return showList(layout_, db_, source_, fromOutside_);
  try {
    list_.reload();
  } catch (const DatabaseError& e) {
    Failure f;
    f.reason = e.description();
    f.number = e.number();
    return f;
  }
  const int current = currentRecord();
  rebuild();
  if (current >= 0 && current < recordCount()) moveToRecord(current);
  return std::nullopt;
}

void RecordGrid::rebuild() {
  RecordGridModel& m = *model_;
  m.columns.clear();
  m.captions.clear();
  // Masking in data() keys on the list field named SSN, looked up again for each list and layout.
  m.ssnColumn = list_.fieldIndex(QStringLiteral("SSN"));
  // Columns missing from the list or hidden are left out. The same filter is applied when widths
  // are set further down, so both loops count shown columns alike.
  for (const GridColumn& c : layout_.columns) {
    const int f = list_.fieldIndex(c.field);
    if (f < 0 || !c.visible) continue;
    m.columns.push_back(f);
    m.captions << c.shownCaption();
  }
  // Group keys first, then sort keys: the database's order.
  std::vector<ListKey> keys;
  QStringList captionOf;
  for (const GridKey& k : layout_.groupKeys)
    if (const int f = list_.fieldIndex(k.field); f >= 0) {
      keys.push_back({f, k.order});
      QString caption = k.field;
      // A group's caption is its field name, unless a layout column for that field has a caption
      // of its own.
      for (const GridColumn& c : layout_.columns)
        if (c.field.compare(k.field, Qt::CaseInsensitive) == 0 && !c.caption.isEmpty()) caption = c.shownCaption();
      captionOf << caption;
    }
  // levels counts only group keys whose field exists in the list; sort keys follow them in the
  // same key list.
  const int levels = static_cast<int>(keys.size());
  for (const GridKey& k : layout_.sortKeys)
    if (const int f = list_.fieldIndex(k.field); f >= 0) keys.push_back({f, k.order});
  // If ordering fails, grouping still goes on over whatever order the list has.
  try {
    list_.setOrder(keys);
  } catch (const DatabaseError& e) {
    failed(e);
  }

  m.all.clear();
  m.groups.clear();
  std::vector<ListWindow::Run> runs;
  if (levels > 0) {
    try {
      runs = list_.runs(levels);
    } catch (const DatabaseError& e) {
      failed(e);
    }
  }
  // No group keys, no runs, or a failure to read them: the whole list becomes one run with no
  // headers.
  if (runs.empty()) {
    m.all.push_back({-1, 0, list_.count()});
  } else {
    // A new header wherever a group's value changes, as the list's order compares them.
    const auto same = [](const QVariant& a, const QVariant& b) {
      if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
      return compareListText(a.toString(), b.toString()) == 0;
    };
    // open[l] is the index in groups of the group now open at level l.
    std::vector<int> open(static_cast<size_t>(levels), -1);
    const QVariantList* previous = nullptr;
    int record = 0;
    for (const ListWindow::Run& run : runs) {
      // The first level whose value differs from the previous run; the first run differs at level
      // 0.
      int changedAt = levels;
      for (int l = 0; l < levels; ++l)
        if (!previous || !same(run.values[l], (*previous)[l])) {
          changedAt = l;
          break;
        }
      // A change at one level starts new groups at that level and every deeper one. Example with
      // two levels: runs (A, X, 3), (A, Y, 2), (B, X, 4) give header A, header X, run 0-2, header
      // Y, run 3-4, header B, header X, run 5-8. A counts 5, B counts 4.
      for (int l = changedAt; l < levels; ++l) {
        const QString value = listText(run.values[l]);
        // An empty value is labelled "(none)". Each group starts collapsed or not as the layout
        // says, so any collapsing done by hand is lost on every rebuild.
        m.groups.push_back({tr("%1: %2").arg(captionOf.value(l), value.isEmpty() ? tr("(none)") : value), l,
                            layout_.groupsCollapsed, record, 0});
        open[static_cast<size_t>(l)] = static_cast<int>(m.groups.size() - 1);
        m.all.push_back({open[static_cast<size_t>(l)], record, 0});
      }
      // Every open group, at every level, counts the run's records.
      for (int l = 0; l < levels; ++l)
        m.groups[static_cast<size_t>(open[static_cast<size_t>(l)])].records += run.length;
      m.all.push_back({-1, record, run.length});
      record += run.length;
      previous = &run.values;
    }
    // Counts are appended only after all runs, when each group's total is known.
    for (auto& g : m.groups) g.label += QLatin1Char(' ') + tr("(%Ln item(s))", nullptr, g.records);
  }
  reshow();
  int shownColumn = 0;
  for (const GridColumn& col : layout_.columns)
    if (col.visible && list_.fieldIndex(col.field) >= 0) view_->setColumnWidth(shownColumn++, col.width);
  groupBar_->setText(layout_.groupKeys.empty()
                         ? tr("Not grouped")
                         : tr("Grouped by: %1").arg(captionOf.join(QStringLiteral("  \u203A  "))));
  updateNavigator();
  showSortIndicator();
  updateCounts();
}

void RecordGrid::reshow() {
  // The current record is saved across the model reset. If it is now hidden under a collapsed
  // header, no row is current.
  const int current = currentRecord();
  model_->reshow();
  spanHeaders();
  if (current >= 0 && rowOfRecord(current) >= 0)
    view_->selectionModel()->setCurrentIndex(model_->index(rowOfRecord(current), 0), QItemSelectionModel::NoUpdate);
}

void RecordGrid::setShowFullSsn(bool show) {
  // Repaints only when the setting actually changes.
  if (model_->showFullSsn == show) return;
  model_->showFullSsn = show;
  view_->viewport()->update();
}

bool RecordGrid::showsFullSsn() const { return model_->showFullSsn; }

void RecordGrid::applyLook() {
  const GridAppearance& a = layout_.look;
  auto color = [&a](GridColor c) { return gridColor(a.colors[static_cast<size_t>(c)]); };
  view_->setShowGrid(a.gridLines);
  // The view's own alternation stays off, since the model paints record backgrounds itself and the
  // view's colours would otherwise fill the empty area too.
  view_->setAlternatingRowColors(false);
  model_->alternating = a.alternatingRows;
  model_->oddRows = color(FgOddRows);
  model_->evenRows = color(FgEvenRows);
  model_->cellArea = color(BgCellArea);
  // Found rows use the highlight colour made 70% lighter; ticked rows use the highlight colour
  // itself.
  model_->foundRow = QGuiApplication::palette().color(QPalette::Highlight).lighter(170);
  model_->tickedRow = QGuiApplication::palette().color(QPalette::Highlight);
  model_->tickedText = QGuiApplication::palette().color(QPalette::HighlightedText);
  view_->setFont(fontFromText(a.rowFont));
  view_->horizontalHeader()->setFont(fontFromText(a.headerFont));
  view_->verticalHeader()->setSectionResizeMode(a.rowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
  // Without an explicit height, rows are the row font's height plus 6 pixels; a 16-pixel font
  // gives 22.
  const int height = a.rowHeight > 0 ? a.rowHeight : QFontMetrics(fontFromText(a.rowFont)).height() + 6;
  view_->verticalHeader()->setDefaultSectionSize(height);
  QPalette p = view_->palette();
  p.setColor(QPalette::Text, color(FgCellArea));
  // Base and Window are the colour outside the rows; record rows paint their own background
  // through the model.
  p.setColor(QPalette::Base, color(BgNonCellArea));
  p.setColor(QPalette::Window, color(BgNonCellArea));
  view_->setPalette(p);
  view_->setStyleSheet(
      QStringLiteral("QTableView{gridline-color:%1;}QHeaderView::section{color:%2;background:%3;padding:3px;border:0;"
                     "border-right:1px solid %1;border-bottom:1px solid %1;}")
          .arg(color(FgGridLines).name(), color(FgHeader).name(), color(BgHeader).name()));
  QPalette bar = groupBar_->palette();
  bar.setColor(QPalette::Window, color(BgGroupBy));
  groupBar_->setPalette(bar);
  groupBar_->setVisible(a.groupByBox);
  QPalette info = navigator_->palette();
  info.setColor(QPalette::WindowText, color(FgInfoText));
  info.setColor(QPalette::Window, color(BgInfoText));
  navigator_->setAutoFillBackground(true);
  navigator_->setPalette(info);
  navigator_->setVisible(a.recordNavigator);
  model_->groupForeground = color(FgGroupRows);
  model_->groupBackground = color(BgGroupRows);
  // Group headers use a bold copy of the row font.
  QFont bold = fontFromText(a.rowFont);
  bold.setBold(true);
  model_->groupFont = bold;
  view_->viewport()->update();
}

int RecordGrid::rowCount() const { return model_->rows; }

bool RecordGrid::isRecordRow(int row) const { return rowRecord(row) >= 0; }

int RecordGrid::rowRecord(int row) const { return model_->recordOf(row); }

int RecordGrid::rowOfRecord(int record) const { return model_->rowOf(record); }

// Does nothing for a record not shown, whether out of range or under a collapsed header. NoUpdate
// moves only the current row, leaving ticks untouched.
void RecordGrid::moveToRecord(int record) {
  const int row = rowOfRecord(record);
  if (row < 0) return;
  const QModelIndex index = model_->index(row, 0);
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  view_->scrollTo(index);
}

// Gives -1 when no row is current or the current row is a header.
int RecordGrid::currentRecord() const {
  const QModelIndex index = view_->currentIndex();
  return index.isValid() ? rowRecord(index.row()) : -1;
}

void RecordGrid::clearCurrentRow() {
  view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QString RecordGrid::fieldText(int record, const QString& field) const {
  return fieldText(record, list_.fieldIndex(field));
}

QString RecordGrid::fieldText(int record, int field) const {
  // field is a list field index, not a shown column; any out-of-range argument gives an empty
  // string.
  if (field < 0 || record < 0 || record >= recordCount()) return {};
  return model_->text(record, field);
}

// Picks the current record first, then the first ticked key, then the first record. A read error
// gives no key.
std::optional<qint64> RecordGrid::representativeKey() const {
  try {
    if (const int current = currentRecord(); current >= 0) return list_.keyAt(current);
    if (selectedCount() > 0) return tickedKey(0);
    if (recordCount() > 0) return list_.keyAt(0);
  } catch (const DatabaseError& e) {
    failed(e);
  }
  return std::nullopt;
}

bool RecordGrid::isTicked(int record) const { return model_->isTicked(record); }

// Every tick change ends here: rows repaint, counts update, and ticksChanged repaints the tick
// column.
void RecordGrid::ticked() {
  view_->viewport()->update();
  updateCounts();
  emit ticksChanged();
}

void RecordGrid::selectRecord(int record) {
  if (record < 0 || record >= recordCount()) return;
  // Ticks the record's key without touching the current row.
  if (const auto key = keyOf(record)) {
    ticks_.tick(*key);
    ticked();
  }
}

void RecordGrid::untickRecord(int record) {
  if (const auto key = record >= 0 ? keyOf(record) : std::nullopt) {
    ticks_.untick(*key);
    ticked();
  }
}

// When ticks are not the whole list, index runs over ticks_.keys() in their stored order.
std::optional<qint64> RecordGrid::tickedKey(int index) const {
  if (index < 0 || index >= selectedCount()) return std::nullopt;
  if (!ticks_.wholeList()) return ticks_.keys()[static_cast<size_t>(index)];
  // The whole list less those unticked: the index-th of the rest, in the list's order.
  int seen = -1;
  for (int record = 0; record < recordCount(); ++record) {
    const auto key = list_.keyAt(record);
    if (key && ticks_.isTicked(*key) && ++seen == index) return key;
  }
  return std::nullopt;
}

void RecordGrid::untickAt(int index) {
  if (const auto key = tickedKey(index)) {
    ticks_.untick(*key);
    ticked();
  }
}

void RecordGrid::toggleRow(int row) {
  const int record = rowRecord(row);
  // Header rows have no record and are ignored.
  if (record < 0) return;
  try {
    if (const auto key = list_.keyAt(record)) {
      ticks_.toggle(*key);
      ticked();
    }
  } catch (const DatabaseError& e) {
    failed(e);
  }
}

void RecordGrid::tickRows(int from, int to) {
  // The range works in either direction; rows are compared after swapping.
  if (from > to) std::swap(from, to);
  try {
    // The record rows between, run by run: a long range is one statement.
    for (const RecordGridModel::Segment& s : model_->shown) {
      if (s.entry.group >= 0) continue;
      // The range is clipped to each run's rows, so headers between runs are skipped. Records
      // under collapsed headers are in no shown run and are not ticked. Example: a run at rows 2
      // to 6 starting at record 10, with tickRows(4, 9), gives rows 4 to 6, so records 12 to 14.
      const int first = std::max(from, s.firstRow), last = std::min(to, s.firstRow + s.entry.records - 1);
      if (first > last) continue;
      for (qint64 key :
           list_.keysBetween(s.entry.firstRecord + first - s.firstRow, s.entry.firstRecord + last - s.firstRow))
        ticks_.tick(key);
    }
  } catch (const DatabaseError& e) {
    failed(e);
  }
  // Runs even after an error, so ticks added before it still show.
  ticked();
}

void RecordGrid::revealRecord(int record) {
  // Does nothing for a record out of range or already shown. Otherwise every group whose range
  // holds the record is expanded, outer levels included.
  if (record < 0 || record >= recordCount() || rowOfRecord(record) >= 0) return;
  for (auto& g : model_->groups)
    if (record >= g.firstRecord && record < g.firstRecord + g.records) g.collapsed = false;
  reshow();
}

void RecordGrid::selectAllRows() {
  // Marks the whole list rather than listing its keys, which is why tickedKey has a whole-list
  // case.
  ticks_.tickAll();
  ticked();
}

void RecordGrid::clearRowSelection() {
  // Also drops the current row, so nothing looks chosen afterwards.
  clearCurrentRow();
  ticks_.clear();
  ticked();
}

void RecordGrid::setSortKeys(const std::vector<GridKey>& keys) {
  // At most four keys are kept. rebuild reorders and regroups the list.
  layout_.sortKeys.assign(keys.begin(), keys.begin() + std::min<size_t>(4, keys.size()));
  rebuild();
}

void RecordGrid::setGroupKeys(const std::vector<GridKey>& keys, bool collapsed) {
  layout_.groupKeys.assign(keys.begin(), keys.begin() + std::min<size_t>(4, keys.size()));
  layout_.groupsCollapsed = collapsed;
  rebuild();
}

void RecordGrid::setColumns(const std::vector<GridColumn>& columns) {
  // rebuild also resets the column widths from these columns.
  layout_.columns = columns;
  rebuild();
}

void RecordGrid::setAppearance(const GridAppearance& look) {
  // Only colours, fonts and sizes change; the rows are not read again.
  layout_.look = look;
  applyLook();
}

void RecordGrid::collapseAll() {
  for (auto& g : model_->groups) g.collapsed = true;
  reshow();
}

void RecordGrid::expandAll() {
  for (auto& g : model_->groups) g.collapsed = false;
  reshow();
}

void RecordGrid::setRecordNouns(const QString& name, std::function<QString(int)> counted) {
  // counted gives the text for a record count; an empty function leaves the default "records"
  // wording.
  counted_ = std::move(counted);
  // A screen reader names the grid by what it lists.
  setAccessibleName(name);
  view_->setAccessibleName(name);
  updateCounts();
}

void RecordGrid::updateCounts() {
  const int records = recordCount();
  // Gives, for example, "120 records · 3 ticked".
  const QString listed = counted_ ? counted_(records) : tr("%Ln record(s)", nullptr, records);
  counts_->setText(listed + QStringLiteral("  \u00B7  ") + tr("%Ln ticked", nullptr, selectedCount()));
}

void RecordGrid::sortByColumn(int section, bool addKey) {
  if (section < 0 || section >= static_cast<int>(model_->columns.size())) return;
  // section is a shown column, mapped through the model to the list's field name.
  const QString field = list_.fieldNames().value(model_->columns[static_cast<size_t>(section)]);
  std::vector<GridKey> keys = layout_.sortKeys;
  auto same = [&field](const GridKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; };
  const auto it = std::find_if(keys.begin(), keys.end(), same);
  if (addKey) {
    // Shift+click flips an existing key or appends the field ascending. setSortKeys keeps only
    // four keys, so a fifth appended key is dropped.
    if (it != keys.end())
      it->order = -it->order;
    else
      keys.push_back({field, 1});
  } else {
    // The first key again reverses it; any other column becomes the only key.
    const int order = !keys.empty() && same(keys.front()) ? -keys.front().order : 1;
    keys = {{field, order}};
  }
  // The current record stays current, wherever the new order puts it.
  std::optional<qint64> current;
  // The key is kept, not the position, because the new order moves the record. rebuild collapses
  // groups again as the layout says, so revealRecord expands the record's groups before moving to
  // it.
  if (const int record = currentRecord(); record >= 0) current = keyOf(record);
  setSortKeys(keys);
  if (!current) return;
  try {
    if (const auto record = list_.positionOfKey(*current)) {
      revealRecord(*record);
      moveToRecord(*record);
    }
  } catch (const DatabaseError& e) {
    failed(e);
  }
}

void RecordGrid::showSortIndicator() {
  QHeaderView* header = view_->horizontalHeader();
  // Only the first sort key gets an indicator, and none is shown when its field is not a shown
  // column.
  header->setSortIndicatorShown(false);
  if (layout_.sortKeys.empty()) return;
  const int column = list_.fieldIndex(layout_.sortKeys.front().field);
  const auto at = std::find(model_->columns.begin(), model_->columns.end(), column);
  if (column < 0 || at == model_->columns.end()) return;
  header->setSortIndicator(static_cast<int>(at - model_->columns.begin()),
                           layout_.sortKeys.front().order < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
  header->setSortIndicatorShown(true);
}

void RecordGrid::showFound(int record) {
  // found is set even when the record is hidden, so it is highlighted once revealed. Shown records
  // are also centred in the view.
  model_->found = record;
  const int row = rowOfRecord(record);
  if (row < 0) return;
  moveToRecord(record);
  view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
  view_->viewport()->update();
}

void RecordGrid::clearFound() {
  // Repaints only when a record was highlighted.
  if (model_->found < 0) return;
  model_->found = -1;
  view_->viewport()->update();
}

void RecordGrid::updateNavigator() {
  const int record = currentRecord();
  const QLocale locale;
  const int count = recordCount();
  // With no record current there is no place to give: the count alone.
  navigatorText_->setText(record >= 0 ? tr("Record %1 of %2").arg(locale.toString(record + 1), locale.toString(count))
                                      : tr("%Ln record(s)", nullptr, count));
}

bool RecordGrid::eventFilter(QObject* watched, QEvent* event) {
  // Remembers whether Shift was held on the release that ends a header click, for sortByColumn to
  // read.
  if (watched == view_->horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease)
    headerClickAdds_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(event);
    // The menu position is sent in global coordinates.
    if (m->button() == Qt::RightButton) emit rightClicked(m->globalPosition().toPoint());
  } else if (watched == view_->viewport() &&
             (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
             static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    return true;  // the context menu is about the grid, not the row under the pointer: ticked rows stay
  } else if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Ctrl+A is taken from QTableView's select-all and passed on as a request; ticking everything
    // is left to whoever handles selectAllRequested.
    if (k->key() == Qt::Key_A && (k->modifiers() & Qt::ControlModifier)) {
      emit selectAllRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace stelvan
