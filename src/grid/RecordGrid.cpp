#include "grid/RecordGrid.h"

#include "core/Masked.h"
#include "core/Tools.h"

#include <QAbstractTableModel>
#include <QCollator>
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

namespace {

// The rows selected are the records ticked, so moving about the grid never changes them: a plain click or an
// arrow key only moves the current row. Space ticks or unticks it, Ctrl+click one row, Shift+click a range;
// Select All and Deselect All do the whole list.
class TickingTableView final : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override {
    if (!event) return QItemSelectionModel::NoUpdate;  // moved by the program: a find, a scroll
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select)
          return QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
        modifiers = key->modifiers();
        // Shift with an arrow key ticks the range, as Shift+click does; any other key only moves.
        return modifiers & Qt::ShiftModifier ? QTableView::selectionCommand(index, event)
                                             : QItemSelectionModel::NoUpdate;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        modifiers = static_cast<const QMouseEvent*>(event)->modifiers();
        if (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) return QTableView::selectionCommand(index, event);
        return QItemSelectionModel::NoUpdate;
      default:
        return QItemSelectionModel::NoUpdate;
    }
  }
};

// The tick column: a box beside each record row, ticked while the record is. A click on it ticks or unticks
// that record alone, as Space does on the current row.
class TickHeader final : public QHeaderView {
 public:
  // state: of a row, -1 for a group header's (no box), else 0 or 1.
  TickHeader(std::function<int(int row)> state, QWidget* parent)
      : QHeaderView(Qt::Vertical, parent), state_(std::move(state)) {
    setSectionsClickable(true);
    setHighlightSections(false);
  }

 protected:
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
  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    size.setWidth(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 10);
    return size;
  }

 private:
  std::function<int(int row)> state_;
};

}  // namespace

// Rows as shown: group headers and records, in sorted order, with collapsed
// groups leaving their records out.
class RecordGridModel final : public QAbstractTableModel {
 public:
  struct Entry {
    int record;  // -1: a group header
    int level;
    int group;  // header: its own group; record: its innermost group (-1 without grouping)
  };
  struct Group {
    QString label;
    int level = 0;
    bool collapsed = false;
  };

  const Recordset* rows = nullptr;
  std::vector<int> columns;  // record-set field index of each shown column
  QStringList captions;
  std::vector<Entry> all;    // every header and record, in order
  std::vector<int> order;    // every record in order, collapsed groups included
  std::vector<Entry> shown;  // what the view shows
  std::vector<Group> groups;
  std::vector<int> rowOf;  // record -> shown row, -1 when hidden
  QColor groupForeground, groupBackground;
  QFont groupFont;
  // Record rows are painted here rather than by the view's base colour, so the
  // area beside and below the rows keeps its own colour.
  bool alternating = false;
  QColor oddRows, evenRows, cellArea, foundRow;
  int found = -1;            // the record Find moved to, highlighted until the next search
  bool showFullSsn = false;  // social security numbers show only their last four digits unless asked
  int ssnColumn = -1;        // the record-set field that holds them, found once per layout

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(shown.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const Entry& e = shown[static_cast<size_t>(index.row())];
    if (e.record < 0) {
      switch (role) {
        case Qt::DisplayRole:
          return index.column() == 0
                     ? QString(QString(e.level * 4, QLatin1Char(' ')) +
                               (groups[static_cast<size_t>(e.group)].collapsed ? QStringLiteral("\u25B8 ")
                                                                               : QStringLiteral("\u25BE ")) +
                               groups[static_cast<size_t>(e.group)].label)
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
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
      const int column = columns[static_cast<size_t>(index.column())];
      const QString shownText = text(e.record, column);
      if (!showFullSsn && column == ssnColumn) return masked::maskedSsn(shownText);
      return shownText;
    }
    if (role == Qt::BackgroundRole) {
      if (e.record == found) return foundRow;
      if (!alternating) return cellArea;
      return index.row() % 2 == 0 ? oddRows : evenRows;
    }
    return {};
  }

  QString text(int record, int column) const {
    const QVariant v = rows->value(record, column);
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return Tools::shortDate(v.toDate());
    QString t = v.toString().trimmed();
    // Dates kept as ISO text read in the short date form, as dates do elsewhere.
    if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-') && t[0].isDigit()) {
      const QDate d = QDate::fromString(t, Qt::ISODate);
      if (d.isValid()) return Tools::shortDate(d);
    }
    return t;
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return captions.value(section);
    if (o == Qt::Horizontal && role == Qt::ToolTipRole)
      return RecordGrid::tr("Click to sort by this column, again to reverse; Shift+click adds it to the sort");
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    return shown[static_cast<size_t>(index.row())].record < 0 ? Qt::ItemIsEnabled
                                                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  }

  void reshow() {
    beginResetModel();
    shown.clear();
    shown.reserve(all.size());
    rowOf.assign(static_cast<size_t>(rows ? rows->recordCount() : 0), -1);
    int hiddenBelow = -1;  // level of a collapsed header whose content is skipped
    for (const Entry& e : all) {
      if (hiddenBelow >= 0) {
        if (e.record >= 0 || e.level > hiddenBelow) continue;
        hiddenBelow = -1;
      }
      if (e.record >= 0) rowOf[static_cast<size_t>(e.record)] = static_cast<int>(shown.size());
      shown.push_back(e);
      if (e.record < 0 && groups[static_cast<size_t>(e.group)].collapsed) hiddenBelow = e.level;
    }
    endResetModel();
  }
};

namespace {

// One key column's values, taken out once so the sort compares plain numbers or texts.
struct SortColumn {
  int order = 1;
  bool numeric = true;
  std::vector<double> numbers;
  std::vector<QCollatorSortKey> texts;
};

SortColumn extract(const Recordset& rs, int column, int order) {
  SortColumn s;
  s.order = order;
  const int n = rs.recordCount();
  s.numbers.resize(static_cast<size_t>(n));
  for (int r = 0; r < n && s.numeric; ++r) {
    const QVariant v = rs.value(r, column);
    if (v.isNull()) {
      s.numbers[static_cast<size_t>(r)] = -1e300;
      continue;
    }
    const int t = v.typeId();
    bool ok = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt ||
              t == QMetaType::ULongLong;
    if (ok)
      s.numbers[static_cast<size_t>(r)] = v.toDouble();
    else
      s.numeric = false;
  }
  if (!s.numeric) {
    // Names sort as the user's language sorts them: "Ångström" beside "Anderson", not after "Zeller".
    // A machine set to no language at all (the "C" locale of a service) would compare code points.
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    s.numbers.clear();
    s.texts.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) s.texts.push_back(collator.sortKey(rs.value(r, column).toString().trimmed()));
  }
  return s;
}

int compareAt(const SortColumn& s, int a, int b) {
  int c = 0;
  if (s.numeric) {
    const double x = s.numbers[static_cast<size_t>(a)], y = s.numbers[static_cast<size_t>(b)];
    c = x < y ? -1 : x > y ? 1 : 0;
  } else {
    c = s.texts[static_cast<size_t>(a)].compare(s.texts[static_cast<size_t>(b)]);
  }
  return c * s.order;
}

}  // namespace

RecordGrid::RecordGrid(QWidget* parent) : QWidget(parent), model_(std::make_unique<RecordGridModel>()) {
  model_->rows = &rows_;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  groupBar_ = new QLabel(this);
  groupBar_->setObjectName(QStringLiteral("groupByBox"));
  groupBar_->setContentsMargins(6, 4, 6, 4);
  groupBar_->setAutoFillBackground(true);
  layout->addWidget(groupBar_);
  view_ = new TickingTableView(this);
  view_->setAccessibleDescription(
      tr("Space ticks or unticks the current row, Ctrl+click one row, Shift+click a range"));
  view_->setModel(model_.get());
  setFocusProxy(view_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* ticks = new TickHeader(
      [this](int row) {
        const int record = rowRecord(row);
        if (record < 0 || static_cast<size_t>(record) >= isSelected_.size()) return -1;
        return int(isSelected_[static_cast<size_t>(record)] != 0);
      },
      view_);
  view_->setVerticalHeader(ticks);
  ticks->setToolTip(tr("Tick or untick a record"));
  connect(ticks, &QHeaderView::sectionClicked, this, [this](int row) {
    if (rowRecord(row) < 0) return;
    view_->selectionModel()->select(model_->index(row, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
  });
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, ticks,
          [ticks] { ticks->viewport()->update(); });
  view_->horizontalHeader()->setHighlightSections(false);
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->viewport()->installEventFilter(this);
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { sortByColumn(section, headerClickAdds_); });
  view_->setWordWrap(false);
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  layout->addWidget(view_, 1);
  navigator_ = new QWidget(this);
  navigator_->setObjectName(QStringLiteral("recordNavigator"));
  auto* nav = new QHBoxLayout(navigator_);
  nav->setContentsMargins(4, 2, 4, 2);
  auto button = [this, nav](Qt::ArrowType arrow, const QString& tip, auto step) {
    auto* b = new QToolButton(navigator_);
    b->setArrowType(arrow);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, step);
    nav->addWidget(b);
  };
  button(Qt::LeftArrow, tr("First record"), [this] {
    for (int row = 0; row < rowCount(); ++row)
      if (isRecordRow(row)) return moveToRecord(rowRecord(row));
  });
  button(Qt::UpArrow, tr("Previous record"), [this] {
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

  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { onSelectionChanged(); });
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateNavigator(); });
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    const auto& e = model_->shown[static_cast<size_t>(index.row())];
    if (e.record >= 0) return;
    model_->groups[static_cast<size_t>(e.group)].collapsed = !model_->groups[static_cast<size_t>(e.group)].collapsed;
    model_->reshow();
    spanHeaders();
    syncSelectionToView();
  });
  applyLook();
}

// A group header's text runs across the whole row.
void RecordGrid::spanHeaders() {
  view_->clearSpans();
  const int columns = model_->columnCount();
  if (columns < 2) return;
  for (int r = 0; r < rowCount(); ++r)
    if (model_->shown[static_cast<size_t>(r)].record < 0) view_->setSpan(r, 0, 1, columns);
}

RecordGrid::~RecordGrid() = default;

QString RecordGrid::connectionStringOf(const QSqlDatabase& db) {
  return db.driverName() + QLatin1Char(';') + db.hostName() + QLatin1Char(';') + QString::number(db.port()) +
         QLatin1Char(';') + db.databaseName() + QLatin1Char(';') + db.userName();
}

QString RecordGrid::connectionString() const { return connectionStringOf(db_); }

Outcome RecordGrid::loadLayout(const GridLayout& layout, const QSqlDatabase& db) {
  Recordset rows;
  try {
    rows = Recordset::openReadOnly(db, layout.recordSource);
  } catch (const DatabaseError& e) {
    Failure f;
    f.reason = e.description();
    f.number = e.number();
    return f;
  }
  db_ = db;
  showRows(layout, std::move(rows));
  return std::nullopt;
}

void RecordGrid::showRows(const GridLayout& layout, Recordset rows) {
  layout_ = layout;
  rows_ = std::move(rows);
  selected_.clear();
  wholeListSelected_ = false;
  isSelected_.assign(static_cast<size_t>(rows_.recordCount()), 0);
  rebuild();
  applyLook();
}

Outcome RecordGrid::loadLayoutFile(const QString& file, const QSqlDatabase& db) {
  const Result<GridLayout> layout = readGridLayout(file);
  if (!layout) return layout.failure();
  return loadLayout(*layout, db);
}

bool RecordGrid::saveLayoutFile(const QString& file) const { return writeGridLayout(file, layout_); }

Outcome RecordGrid::refresh() {
  const std::vector<int> keep = selected_;
  const bool whole = wholeListSelected_;
  const auto error = loadLayout(layout_, db_);
  if (error.ok()) {
    for (int r : keep)
      if (r < rows_.recordCount()) selectRecord(r);
    wholeListSelected_ = whole;
  }
  return error;
}

void RecordGrid::rebuild() {
  RecordGridModel& m = *model_;
  m.columns.clear();
  m.captions.clear();
  m.ssnColumn = rows_.fieldIndex(QStringLiteral("SSN"));
  for (const GridColumn& c : layout_.columns) {
    const int f = rows_.fieldIndex(c.field);
    if (f < 0 || !c.visible) continue;
    m.columns.push_back(f);
    m.captions << c.shownCaption();
  }
  // Group keys first, then sort keys: one stable sort of record numbers.
  std::vector<SortColumn> keys;
  std::vector<int> groupColumns;
  QStringList captionOf;
  for (const GridKey& k : layout_.groupKeys)
    if (const int f = rows_.fieldIndex(k.field); f >= 0) {
      keys.push_back(extract(rows_, f, k.order));
      groupColumns.push_back(f);
      QString caption = k.field;
      for (const GridColumn& c : layout_.columns)
        if (c.field.compare(k.field, Qt::CaseInsensitive) == 0 && !c.caption.isEmpty()) caption = c.shownCaption();
      captionOf << caption;
    }
  for (const GridKey& k : layout_.sortKeys)
    if (const int f = rows_.fieldIndex(k.field); f >= 0) keys.push_back(extract(rows_, f, k.order));
  const int n = rows_.recordCount();
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  if (!keys.empty())
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
      for (const SortColumn& k : keys)
        if (const int c = compareAt(k, a, b)) return c < 0;
      return false;
    });

  m.order = order;
  // Groups in one pass: a new header wherever a group value changes.
  m.all.clear();
  m.all.reserve(order.size() + 64);
  m.groups.clear();
  const int levels = static_cast<int>(groupColumns.size());
  std::vector<int> open(static_cast<size_t>(levels), -1);
  std::vector<int> counts;
  int previous = -1;
  for (int record : order) {
    int changedAt = levels;
    for (int l = 0; l < levels; ++l)
      if (previous < 0 ||
          m.text(record, groupColumns[static_cast<size_t>(l)])
                  .compare(m.text(previous, groupColumns[static_cast<size_t>(l)]), Qt::CaseInsensitive) != 0) {
        changedAt = l;
        break;
      }
    for (int l = changedAt; l < levels; ++l) {
      const QString value = m.text(record, groupColumns[static_cast<size_t>(l)]);
      m.groups.push_back(
          {tr("%1: %2").arg(captionOf.value(l), value.isEmpty() ? tr("(none)") : value), l, layout_.groupsCollapsed});
      counts.push_back(0);
      open[static_cast<size_t>(l)] = static_cast<int>(m.groups.size() - 1);
      m.all.push_back({-1, l, open[static_cast<size_t>(l)]});
    }
    for (int l = 0; l < levels; ++l) ++counts[static_cast<size_t>(open[static_cast<size_t>(l)])];
    m.all.push_back({record, levels, levels > 0 ? open[static_cast<size_t>(levels - 1)] : -1});
    previous = record;
  }
  for (size_t g = 0; g < m.groups.size(); ++g)
    m.groups[g].label += QLatin1Char(' ') + tr("(%Ln item(s))", nullptr, counts[g]);
  m.reshow();
  spanHeaders();
  int shownColumn = 0;
  for (const GridColumn& col : layout_.columns)
    if (col.visible && rows_.fieldIndex(col.field) >= 0) view_->setColumnWidth(shownColumn++, col.width);
  groupBar_->setText(layout_.groupKeys.empty()
                         ? tr("Not grouped")
                         : tr("Grouped by: %1").arg(captionOf.join(QStringLiteral("  \u203A  "))));
  syncSelectionToView();
  updateNavigator();
  showSortIndicator();
  updateCounts();
}

void RecordGrid::setShowFullSsn(bool show) {
  if (model_->showFullSsn == show) return;
  model_->showFullSsn = show;
  view_->viewport()->update();
}

bool RecordGrid::showsFullSsn() const { return model_->showFullSsn; }

void RecordGrid::applyLook() {
  const GridAppearance& a = layout_.look;
  auto color = [&a](GridColor c) { return gridColor(a.colors[static_cast<size_t>(c)]); };
  view_->setShowGrid(a.gridLines);
  view_->setAlternatingRowColors(false);
  model_->alternating = a.alternatingRows;
  model_->oddRows = color(FgOddRows);
  model_->evenRows = color(FgEvenRows);
  model_->cellArea = color(BgCellArea);
  model_->foundRow = QGuiApplication::palette().color(QPalette::Highlight).lighter(170);
  view_->setFont(fontFromText(a.rowFont));
  view_->horizontalHeader()->setFont(fontFromText(a.headerFont));
  view_->verticalHeader()->setSectionResizeMode(a.rowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
  const int height = a.rowHeight > 0 ? a.rowHeight : QFontMetrics(fontFromText(a.rowFont)).height() + 6;
  view_->verticalHeader()->setDefaultSectionSize(height);
  QPalette p = view_->palette();
  p.setColor(QPalette::Text, color(FgCellArea));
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
  QFont bold = fontFromText(a.rowFont);
  bold.setBold(true);
  model_->groupFont = bold;
  view_->viewport()->update();
}

int RecordGrid::rowCount() const { return static_cast<int>(model_->shown.size()); }

bool RecordGrid::isRecordRow(int row) const { return rowRecord(row) >= 0; }

int RecordGrid::rowRecord(int row) const {
  if (row < 0 || row >= rowCount()) return -1;
  return model_->shown[static_cast<size_t>(row)].record;
}

int RecordGrid::rowOfRecord(int record) const {
  if (record < 0 || record >= static_cast<int>(model_->rowOf.size())) return -1;
  return model_->rowOf[static_cast<size_t>(record)];
}

void RecordGrid::moveToRecord(int record) {
  const int row = rowOfRecord(record);
  if (row < 0) return;
  const QModelIndex index = model_->index(row, 0);
  view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  view_->scrollTo(index);
  rows_.setBookmark(record);
}

int RecordGrid::currentRecord() const {
  const QModelIndex index = view_->currentIndex();
  return index.isValid() ? rowRecord(index.row()) : -1;
}

void RecordGrid::clearCurrentRow() {
  view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QString RecordGrid::fieldText(int record, const QString& field) const {
  const int column = rows_.fieldIndex(field);
  if (column < 0 || record < 0 || record >= rows_.recordCount()) return {};
  return model_->text(record, column);
}

QString RecordGrid::fieldText(int record, int column) const {
  if (column < 0 || record < 0 || record >= rows_.recordCount()) return {};
  return model_->text(record, column);
}

void RecordGrid::selectRecord(int record) {
  if (record < 0 || record >= static_cast<int>(isSelected_.size()) || isSelected_[static_cast<size_t>(record)]) return;
  wholeListSelected_ = false;
  isSelected_[static_cast<size_t>(record)] = 1;
  selected_.push_back(record);
  syncSelectionToView();
  updateCounts();
}

void RecordGrid::untickAt(int index) {
  if (index < 0 || index >= selectedCount()) return;
  wholeListSelected_ = false;
  isSelected_[static_cast<size_t>(selected_[static_cast<size_t>(index)])] = 0;
  selected_.erase(selected_.begin() + index);
  syncSelectionToView();
  updateCounts();
}

const std::vector<int>& RecordGrid::recordsInOrder() const { return model_->order; }

void RecordGrid::revealRecord(int record) {
  if (record < 0 || record >= static_cast<int>(model_->rowOf.size()) || model_->rowOf[static_cast<size_t>(record)] >= 0)
    return;
  const auto& all = model_->all;
  auto at = std::find_if(all.begin(), all.end(), [record](const auto& e) { return e.record == record; });
  // The headers above the record, innermost first, are the groups it sits in.
  int below = at == all.end() ? 0 : at->level;
  for (auto e = at; e != all.begin() && below > 0;) {
    --e;
    if (e->record < 0 && e->level < below) {
      model_->groups[static_cast<size_t>(e->group)].collapsed = false;
      below = e->level;
    }
  }
  model_->reshow();
  spanHeaders();
  syncSelectionToView();
}

void RecordGrid::selectAllRows() {
  for (int record : model_->order)
    if (!isSelected_[static_cast<size_t>(record)]) {
      isSelected_[static_cast<size_t>(record)] = 1;
      selected_.push_back(record);
    }
  wholeListSelected_ = true;
  syncSelectionToView();
  updateCounts();
}

void RecordGrid::clearRowSelection() {
  clearCurrentRow();
  selected_.clear();
  wholeListSelected_ = false;
  std::fill(isSelected_.begin(), isSelected_.end(), 0);
  syncSelectionToView();
  updateCounts();
}

// The view shows what is ticked, set in one change of whole ranges.
void RecordGrid::syncSelectionToView() {
  QItemSelection selection;
  int runStart = -1;
  const int rows = rowCount();
  const int last = model_->columnCount() - 1;
  for (int r = 0; r <= rows; ++r) {
    const bool on = r < rows && model_->shown[static_cast<size_t>(r)].record >= 0 &&
                    isSelected_[static_cast<size_t>(model_->shown[static_cast<size_t>(r)].record)];
    if (on && runStart < 0) runStart = r;
    if (!on && runStart >= 0) {
      selection.select(model_->index(runStart, 0), model_->index(r - 1, std::max(0, last)));
      runStart = -1;
    }
  }
  syncing_ = true;
  view_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  syncing_ = false;
}

void RecordGrid::onSelectionChanged() {
  if (syncing_) return;
  // The user clicked: rows newly selected join the end, rows let go leave.
  std::vector<char> now(isSelected_.size(), 0);
  const QModelIndexList rows = view_->selectionModel()->selectedRows();
  std::vector<int> added;
  for (const QModelIndex& i : rows) {
    const int record = rowRecord(i.row());
    if (record < 0) continue;
    now[static_cast<size_t>(record)] = 1;
    if (!isSelected_[static_cast<size_t>(record)]) added.push_back(record);
  }
  std::sort(added.begin(), added.end(), [this](int a, int b) { return rowOfRecord(a) < rowOfRecord(b); });
  // Ticked records hidden in a collapsed group stay ticked.
  for (size_t r = 0; r < now.size(); ++r)
    if (isSelected_[r] && model_->rowOf[r] < 0) now[r] = 1;
  const size_t before = selected_.size();
  std::erase_if(selected_, [&now](int r) { return !now[static_cast<size_t>(r)]; });
  if (!added.empty() || selected_.size() != before) wholeListSelected_ = false;
  selected_.insert(selected_.end(), added.begin(), added.end());
  isSelected_ = std::move(now);
  updateCounts();
}

void RecordGrid::setSortKeys(const std::vector<GridKey>& keys) {
  layout_.sortKeys.assign(keys.begin(), keys.begin() + std::min<size_t>(4, keys.size()));
  rebuild();
}

void RecordGrid::setGroupKeys(const std::vector<GridKey>& keys, bool collapsed) {
  layout_.groupKeys.assign(keys.begin(), keys.begin() + std::min<size_t>(4, keys.size()));
  layout_.groupsCollapsed = collapsed;
  rebuild();
}

void RecordGrid::setColumns(const std::vector<GridColumn>& columns) {
  layout_.columns = columns;
  rebuild();
}

void RecordGrid::setAppearance(const GridAppearance& look) {
  layout_.look = look;
  applyLook();
}

void RecordGrid::collapseAll() {
  for (auto& g : model_->groups) g.collapsed = true;
  model_->reshow();
  spanHeaders();
  syncSelectionToView();
}

void RecordGrid::expandAll() {
  for (auto& g : model_->groups) g.collapsed = false;
  model_->reshow();
  spanHeaders();
  syncSelectionToView();
}

void RecordGrid::setRecordNouns(const QString& name, std::function<QString(int)> counted) {
  counted_ = std::move(counted);
  // A screen reader names the grid by what it lists.
  setAccessibleName(name);
  view_->setAccessibleName(name);
  updateCounts();
}

void RecordGrid::updateCounts() {
  const QLocale locale;
  const int records = recordCount();
  const QString listed = counted_ ? counted_(records) : tr("%Ln record(s)", nullptr, records);
  counts_->setText(listed + QStringLiteral("  \u00B7  ") + tr("%Ln ticked", nullptr, selectedCount()));
}

void RecordGrid::sortByColumn(int section, bool addKey) {
  if (section < 0 || section >= static_cast<int>(model_->columns.size())) return;
  const QString field = rows_.fieldNames().value(model_->columns[static_cast<size_t>(section)]);
  std::vector<GridKey> keys = layout_.sortKeys;
  auto same = [&field](const GridKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; };
  const auto it = std::find_if(keys.begin(), keys.end(), same);
  if (addKey) {
    if (it != keys.end())
      it->order = -it->order;
    else
      keys.push_back({field, 1});
  } else {
    // The first key again reverses it; any other column becomes the only key.
    const int order = !keys.empty() && same(keys.front()) ? -keys.front().order : 1;
    keys = {{field, order}};
  }
  const int current = currentRecord();
  setSortKeys(keys);
  if (current >= 0) moveToRecord(current);
}

void RecordGrid::showSortIndicator() {
  QHeaderView* header = view_->horizontalHeader();
  header->setSortIndicatorShown(false);
  if (layout_.sortKeys.empty()) return;
  const int column = rows_.fieldIndex(layout_.sortKeys.front().field);
  const auto at = std::find(model_->columns.begin(), model_->columns.end(), column);
  if (column < 0 || at == model_->columns.end()) return;
  header->setSortIndicator(static_cast<int>(at - model_->columns.begin()),
                           layout_.sortKeys.front().order < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
  header->setSortIndicatorShown(true);
}

void RecordGrid::showFound(int record) {
  model_->found = record;
  const int row = rowOfRecord(record);
  if (row < 0) return;
  moveToRecord(record);
  view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtCenter);
  view_->viewport()->update();
}

void RecordGrid::clearFound() {
  if (model_->found < 0) return;
  model_->found = -1;
  view_->viewport()->update();
}

void RecordGrid::updateNavigator() {
  const int record = currentRecord();
  int n = 0;
  if (record >= 0)
    for (int row = 0; row <= rowOfRecord(record); ++row) n += isRecordRow(row) ? 1 : 0;
  const QLocale locale;
  const int count = rows_.recordCount();
  // With no record current there is no place to give: the count alone.
  navigatorText_->setText(record >= 0 ? tr("Record %1 of %2").arg(locale.toString(n), locale.toString(count))
                                      : tr("%Ln record(s)", nullptr, count));
}

bool RecordGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease)
    headerClickAdds_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
  if (watched == view_->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(event);
    if (m->button() == Qt::RightButton) emit rightClicked(m->globalPosition().toPoint());
  } else if (watched == view_->viewport() &&
             (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
             static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    return true;  // the context menu is about the grid, not the row under the pointer: ticked rows stay
  } else if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_A && (k->modifiers() & Qt::ControlModifier)) {
      emit selectAllRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace stelvan
