#include "grid/GridDialogs.h"

#include "core/UserInterface.h"
#include "grid/RecordGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace stelvan {
namespace {

template <typename W>
W* named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

QHBoxLayout* okCancel(QDialog* d, QPushButton*& ok, QPushButton*& cancel, bool* flag) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  ok = named(new QPushButton(QStringLiteral("OK"), d), "cmdOK");
  cancel = named(new QPushButton(QStringLiteral("Cancel"), d), "cmdCancel");
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, d, [d, flag] {
    *flag = true;
    d->hide();
    d->done(QDialog::Accepted);
  });
  QObject::connect(cancel, &QPushButton::clicked, d, [d] {
    d->hide();
    d->done(QDialog::Rejected);
  });
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

void moveBetween(QListWidget* from, QListWidget* to) {
  const int row = from->currentRow();
  if (row < 0) return;
  QListWidgetItem* item = from->takeItem(row);
  to->addItem(item);
  to->setCurrentItem(item);
  if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
}

}  // namespace

// --- Show Fields --------------------------------------------------------------

ColumnsDialog::ColumnsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmShowfields"));
  setWindowTitle(QStringLiteral("Show Fields"));
  setProperty("HelpContextID", 710);
  auto* grid = new QGridLayout(this);
  lstAvail = named(new QListWidget(this), "lstAvail");
  lstVisible = named(new QListWidget(this), "lstVisible");
  grid->addWidget(new QLabel(QStringLiteral("Available fields:"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Show these fields in this order:"), this), 0, 2);
  grid->addWidget(lstAvail, 1, 0);
  auto* middle = new QVBoxLayout;
  cmdAdd = named(new QPushButton(QStringLiteral("Add ->"), this), "cmdAdd");
  cmdRemove = named(new QPushButton(QStringLiteral("<- Remove"), this), "cmdRemove");
  middle->addWidget(cmdAdd);
  middle->addWidget(cmdRemove);
  middle->addStretch(1);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(lstVisible, 1, 2);
  auto* side = new QVBoxLayout;
  cmdUp = named(new QPushButton(QStringLiteral("Move Up"), this), "cmdUp");
  cmdDown = named(new QPushButton(QStringLiteral("Move Down"), this), "cmdDown");
  side->addWidget(cmdUp);
  side->addWidget(cmdDown);
  side->addStretch(1);
  grid->addLayout(side, 1, 3);
  grid->addLayout(okCancel(this, cmdOK, cmdCancel, &ok), 2, 0, 1, 4);
  connect(cmdAdd, &QPushButton::clicked, this, [this] {
    moveBetween(lstAvail, lstVisible);
    updateButtons();
  });
  connect(lstAvail, &QListWidget::itemDoubleClicked, this, [this] {
    moveBetween(lstAvail, lstVisible);
    updateButtons();
  });
  connect(cmdRemove, &QPushButton::clicked, this, [this] {
    moveBetween(lstVisible, lstAvail);
    updateButtons();
  });
  connect(lstVisible, &QListWidget::itemDoubleClicked, this, [this] {
    moveBetween(lstVisible, lstAvail);
    updateButtons();
  });
  auto move = [this](int by) {
    const int row = lstVisible->currentRow();
    if (row < 0 || row + by < 0 || row + by >= lstVisible->count()) return;
    QListWidgetItem* item = lstVisible->takeItem(row);
    lstVisible->insertItem(row + by, item);
    lstVisible->setCurrentItem(item);
    updateButtons();
  };
  connect(cmdUp, &QPushButton::clicked, this, [move] { move(-1); });
  connect(cmdDown, &QPushButton::clicked, this, [move] { move(1); });
  connect(lstVisible, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
  connect(lstAvail, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
}

void ColumnsDialog::updateButtons() {
  cmdAdd->setEnabled(lstAvail->currentRow() >= 0);
  cmdRemove->setEnabled(lstVisible->currentRow() >= 0);
  cmdUp->setEnabled(lstVisible->currentRow() > 0);
  cmdDown->setEnabled(lstVisible->currentRow() >= 0 && lstVisible->currentRow() < lstVisible->count() - 1);
}

bool showFields(UserInterface& ui, RecordGrid& grid) {
  ColumnsDialog d;
  const std::vector<GridColumn> columns = grid.layout().columns;
  for (size_t i = 0; i < columns.size(); ++i) {
    auto* item = new QListWidgetItem(columns[i].caption.isEmpty() ? columns[i].field : columns[i].caption);
    item->setData(Qt::UserRole, static_cast<int>(i));
    (columns[i].visible ? d.lstVisible : d.lstAvail)->addItem(item);
  }
  if (d.lstAvail->count()) d.lstAvail->setCurrentRow(0);
  if (d.lstVisible->count()) d.lstVisible->setCurrentRow(0);
  d.updateButtons();
  ui.execModal(d);
  if (!d.ok) return false;
  // Visible columns first, in the order listed; the others after them, hidden.
  std::vector<GridColumn> arranged;
  for (int i = 0; i < d.lstVisible->count(); ++i) {
    GridColumn c = columns[static_cast<size_t>(d.lstVisible->item(i)->data(Qt::UserRole).toInt())];
    c.visible = true;
    arranged.push_back(c);
  }
  for (int i = 0; i < d.lstAvail->count(); ++i) {
    GridColumn c = columns[static_cast<size_t>(d.lstAvail->item(i)->data(Qt::UserRole).toInt())];
    c.visible = false;
    arranged.push_back(c);
  }
  grid.setColumns(arranged);
  return true;
}

// --- Sort and Group By ----------------------------------------------------------

SortGroupDialog::SortGroupDialog(bool grouping, QWidget* parent) : QDialog(parent) {
  setObjectName(grouping ? QStringLiteral("frmGroupBy") : QStringLiteral("frmSort"));
  setWindowTitle(grouping ? QStringLiteral("Group By") : QStringLiteral("Sort"));
  setProperty("HelpContextID", grouping ? 730 : 720);
  auto* layout = new QVBoxLayout(this);
  for (int level = 0; level < 4; ++level) {
    auto* frame =
        new QGroupBox(level == 0 ? (grouping ? QStringLiteral("Group Items by") : QStringLiteral("Sort Items by"))
                                 : QStringLiteral("Then by"),
                      this);
    auto* row = new QHBoxLayout(frame);
    cboGroups[static_cast<size_t>(level)] = new QComboBox(frame);
    cboGroups[static_cast<size_t>(level)]->setObjectName(QStringLiteral("cboGroups%1").arg(level));
    row->addWidget(cboGroups[static_cast<size_t>(level)], 1);
    auto* buttons = new QButtonGroup(frame);
    for (int k = 0; k < 2; ++k) {
      auto* r = new QRadioButton(k == 0 ? QStringLiteral("Ascending") : QStringLiteral("Descending"), frame);
      r->setObjectName(QStringLiteral("optOrder%1").arg(level * 2 + k));
      buttons->addButton(r);
      optOrder[static_cast<size_t>(level * 2 + k)] = r;
      row->addWidget(r);
    }
    layout->addWidget(frame);
    connect(cboGroups[static_cast<size_t>(level)], &QComboBox::currentIndexChanged, this,
            [this, level] { chooseAt(level); });
  }
  auto* bottom = new QHBoxLayout;
  cmdClearAll = named(new QPushButton(QStringLiteral("Clear All"), this), "cmdClearAll");
  connect(cmdClearAll, &QPushButton::clicked, this, [this] { cboGroups[0]->setCurrentIndex(0); });
  bottom->addWidget(cmdClearAll);
  if (grouping) {
    bottom->addWidget(new QLabel(QStringLiteral("Expand/Collapse:"), this));
    cboExpand = named(new QComboBox(this), "cboExpand");
    cboExpand->addItem(QStringLiteral("All Expanded"), 0);
    cboExpand->addItem(QStringLiteral("All Collapsed"), -1);
    bottom->addWidget(cboExpand);
  }
  layout->addLayout(bottom);
  layout->addLayout(okCancel(this, cmdOK, cmdCancel, &ok));
}

void SortGroupDialog::chooseAt(int level) {
  const bool none = cboGroups[static_cast<size_t>(level)]->currentIndex() <= 0;
  optOrder[static_cast<size_t>(level * 2)]->setChecked(true);
  optOrder[static_cast<size_t>(level * 2)]->setEnabled(!none);
  optOrder[static_cast<size_t>(level * 2 + 1)]->setEnabled(!none);
  if (level < 3) {
    QComboBox* next = cboGroups[static_cast<size_t>(level + 1)];
    if (none) next->setCurrentIndex(0);  // clears every lower level in turn
    next->setEnabled(!none);
  }
}

namespace {

void runLevels(UserInterface& ui, RecordGrid& grid, bool grouping) {
  SortGroupDialog d(grouping);
  const std::vector<GridColumn>& columns = grid.layout().columns;
  for (QComboBox* c : d.cboGroups) {
    const QSignalBlocker block(c);
    c->addItem(QStringLiteral("(None)"), QString());
    for (const GridColumn& col : columns)
      if (!grouping || col.type != 1) c->addItem(col.caption.isEmpty() ? col.field : col.caption, col.field);
  }
  for (int level = 0; level < 4; ++level) d.chooseAt(level);
  const std::vector<GridKey>& current = grouping ? grid.layout().groupKeys : grid.layout().sortKeys;
  for (size_t k = 0; k < current.size() && k < 4; ++k) {
    const int at = d.cboGroups[k]->findData(current[k].field, Qt::UserRole, Qt::MatchFixedString);
    if (at > 0) d.cboGroups[k]->setCurrentIndex(at);
    d.optOrder[k * 2 + (current[k].order == 1 ? 0 : 1)]->setChecked(true);
  }
  if (d.cboExpand) d.cboExpand->setCurrentIndex(0);
  ui.execModal(d);
  if (!d.ok) return;

  std::vector<GridKey> chosen;
  bool changed = false;
  for (size_t level = 0; level < 4; ++level) {
    const QString field = d.cboGroups[level]->currentData().toString();
    const int order = d.optOrder[level * 2]->isChecked() ? 1 : -1;
    const bool hasKey = level < current.size();
    if (field.isEmpty()) {
      if (hasKey) changed = true;
      break;
    }
    if (!hasKey || current[level].field.compare(field, Qt::CaseInsensitive) != 0 || current[level].order != order)
      changed = true;
    chosen.push_back({field, order});
  }
  if (!changed) return;  // a new Expand/Collapse choice alone changes nothing
  BusyPointer busy(ui);
  if (grouping)
    grid.setGroupKeys(chosen, d.cboExpand->currentData().toInt() == -1);
  else
    grid.setSortKeys(chosen);
}

}  // namespace

void sortGrid(UserInterface& ui, RecordGrid& grid) { runLevels(ui, grid, false); }
void groupGrid(UserInterface& ui, RecordGrid& grid) { runLevels(ui, grid, true); }

// --- Format Table View -----------------------------------------------------------

QString GridLookDialog::fontSample(const QString& text) {
  const QFont f = fontFromText(text);
  return QString::number(static_cast<int>(std::lround(f.pointSizeF()))) + QStringLiteral(" pt. ") + f.family();
}

GridLookDialog::GridLookDialog(UserInterface& ui, RecordGrid& grid, QWidget* parent)
    : QDialog(parent), ui_(ui), grid_(grid) {
  setObjectName(QStringLiteral("frmTableview"));
  setWindowTitle(QStringLiteral("Format Table View"));
  setProperty("HelpContextID", 740);
  auto* layout = new QGridLayout(this);

  auto* control = new QGroupBox(QStringLiteral("Control Parameters:"), this);
  auto* c = new QVBoxLayout(control);
  chkGroupBy = named(new QCheckBox(QStringLiteral("Show Group By Box"), control), "chkGroupBy");
  chkRecordNav = named(new QCheckBox(QStringLiteral("Show Record Navigator"), control), "chkRecordNav");
  chkRowSizing = named(new QCheckBox(QStringLiteral("Allow Row Sizing"), control), "chkRowSizing");
  cmdResizeRows = named(new QPushButton(QStringLiteral("Resize Rows"), control), "cmdResizeRows");
  for (QWidget* w : {static_cast<QWidget*>(chkGroupBy), static_cast<QWidget*>(chkRecordNav),
                     static_cast<QWidget*>(chkRowSizing), static_cast<QWidget*>(cmdResizeRows)})
    c->addWidget(w);
  layout->addWidget(control, 0, 0);

  auto* colors = new QGroupBox(QStringLiteral("Colors"), this);
  auto* g = new QGridLayout(colors);
  cboFgColors = named(new QComboBox(colors), "cboFgColors");
  cboFgColors->addItems(
      {"Cell Area", "Header", "Info Text", "Group Rows", "Grid Lines", "Mask", "Even Rows", "Odd Rows"});
  cboBgColors = named(new QComboBox(colors), "cboBgColors");
  cboBgColors->addItems({"Cell Area", "Non-Cell Area", "Header", "Group By", "Info Text", "Group Rows"});
  lblForegroundColor = named(new QLabel(QStringLiteral("Foreground Color"), colors), "lblForegroundColor");
  lblBackgroundColor = named(new QLabel(QStringLiteral("Background Color"), colors), "lblBackgroundColor");
  for (QLabel* l : {lblForegroundColor, lblBackgroundColor}) {
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
  }
  cmdForegroundColors = named(new QPushButton(QStringLiteral("..."), colors), "cmdForegroundColors");
  cmdBackgroundColors = named(new QPushButton(QStringLiteral("..."), colors), "cmdBackgroundColors");
  chkOddEven = named(new QCheckBox(QStringLiteral("Use Alternating Row Colors"), colors), "chkOddEven");
  cmdDefaultColors = named(new QPushButton(QStringLiteral("Defaults"), colors), "cmdDefaultColors");
  g->addWidget(cboFgColors, 0, 0);
  g->addWidget(lblForegroundColor, 0, 1);
  g->addWidget(cmdForegroundColors, 0, 2);
  g->addWidget(cboBgColors, 1, 0);
  g->addWidget(lblBackgroundColor, 1, 1);
  g->addWidget(cmdBackgroundColors, 1, 2);
  g->addWidget(chkOddEven, 2, 0, 1, 2);
  g->addWidget(cmdDefaultColors, 2, 2);
  layout->addWidget(colors, 0, 1);

  auto* lines = new QGroupBox(QStringLiteral("Grid Lines"), this);
  auto* l = new QVBoxLayout(lines);
  l->addWidget(new QLabel(QStringLiteral("Grid line style:"), lines));
  cboGridlines = named(new QComboBox(lines), "cboGridlines");
  cboGridlines->addItem(QStringLiteral("Grid lines"), -1);
  cboGridlines->addItem(QStringLiteral("No grid lines"), 0);
  chkgrouphead = named(new QCheckBox(QStringLiteral("Shade group headings"), lines), "chkgrouphead");
  l->addWidget(cboGridlines);
  l->addWidget(chkgrouphead);
  layout->addWidget(lines, 1, 0);

  auto* fontsBox = new QWidget(this);
  auto* f = new QVBoxLayout(fontsBox);
  f->setContentsMargins(0, 0, 0, 0);
  const char* frames[2] = {"Column headings", "Rows"};
  for (int i = 0; i < 2; ++i) {
    auto* frame = new QGroupBox(QLatin1String(frames[i]), fontsBox);
    auto* row = new QHBoxLayout(frame);
    cmdfont[static_cast<size_t>(i)] = new QPushButton(QStringLiteral("Font..."), frame);
    cmdfont[static_cast<size_t>(i)]->setObjectName(QStringLiteral("cmdfont%1").arg(i));
    lblcurrfont[static_cast<size_t>(i)] = new QLabel(frame);
    lblcurrfont[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblcurrfont%1").arg(i));
    row->addWidget(cmdfont[static_cast<size_t>(i)]);
    row->addWidget(lblcurrfont[static_cast<size_t>(i)], 1);
    f->addWidget(frame);
  }
  layout->addWidget(fontsBox, 1, 1);
  chknewrow = named(new QCheckBox(QStringLiteral("Show \"new item\" row"), this), "chknewrow");
  chkAllowed = named(new QCheckBox(QStringLiteral("Allow in-cell editing"), this), "chkAllowed");
  chknewrow->hide();
  chkAllowed->hide();
  layout->addLayout(okCancel(this, cmdOK, cmdCancel, &ok), 2, 0, 1, 2);

  // Opening: the grid's settings into the controls.
  const GridAppearance& a = grid.layout().look;
  fonts = {a.headerFont, a.rowFont};
  for (int i = 0; i < 2; ++i) {
    lblcurrfont[static_cast<size_t>(i)]->setFont(fontFromText(fonts[static_cast<size_t>(i)]));
    lblcurrfont[static_cast<size_t>(i)]->setText(fontSample(fonts[static_cast<size_t>(i)]));
  }
  cboGridlines->setCurrentIndex(a.gridLines ? 0 : 1);
  chkgrouphead->setChecked(a.colors[BgGroupRows] == 0x80000000u + 15);
  chkOddEven->setChecked(a.alternatingRows);
  chkGroupBy->setChecked(a.groupByBox);
  chkRecordNav->setChecked(a.recordNavigator);
  chkRowSizing->setChecked(a.rowSizing);
  chkAllowed->setChecked(a.inCellEditing);
  chknewrow->setChecked(a.newItemRow);
  chknewrow->setEnabled(a.inCellEditing);
  showSwatches();

  // Live changes.
  connect(chkGroupBy, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.groupByBox = on; }); });
  connect(chkRecordNav, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.recordNavigator = on; }); });
  connect(chkRowSizing, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.rowSizing = on; }); });
  connect(chkOddEven, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.alternatingRows = on; }); });
  connect(cboGridlines, &QComboBox::currentIndexChanged, this,
          [this](int i) { apply([i](GridAppearance& x) { x.gridLines = i == 0; }); });
  connect(cmdResizeRows, &QPushButton::clicked, this, [this] { apply([](GridAppearance& x) { x.rowHeight = -1; }); });
  connect(cboFgColors, &QComboBox::currentIndexChanged, this, [this] { showSwatches(); });
  connect(cboBgColors, &QComboBox::currentIndexChanged, this, [this] { showSwatches(); });
  auto pick = [this](bool foreground) {
    const int element =
        foreground ? std::max(0, cboFgColors->currentIndex()) : BgCellArea + std::max(0, cboBgColors->currentIndex());
    const auto chosen = ui_.chooseColor(gridColor(grid_.layout().look.colors[static_cast<size_t>(element)]));
    if (!chosen) return;
    apply([&](GridAppearance& x) { x.colors[static_cast<size_t>(element)] = gridColorValue(*chosen); });
    showSwatches();
  };
  connect(cmdForegroundColors, &QPushButton::clicked, this, [pick] { pick(true); });
  connect(cmdBackgroundColors, &QPushButton::clicked, this, [pick] { pick(false); });
  connect(cmdDefaultColors, &QPushButton::clicked, this, [this] {
    apply([](GridAppearance& x) { x.colors = defaultGridColors(); });
    showSwatches();
  });
  for (int i = 0; i < 2; ++i)
    connect(cmdfont[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
      const auto chosen = ui_.chooseFont(FontSpec::fromQFont(fontFromText(fonts[static_cast<size_t>(i)])));
      if (!chosen) return;
      const QFont next = chosen->toQFont();
      fonts[static_cast<size_t>(i)] = fontText(next);
      lblcurrfont[static_cast<size_t>(i)]->setFont(next);
      lblcurrfont[static_cast<size_t>(i)]->setText(fontSample(fonts[static_cast<size_t>(i)]));
    });
  connect(chkAllowed, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) chknewrow->setChecked(false);
    chknewrow->setEnabled(on);
  });
}

void GridLookDialog::apply(const std::function<void(GridAppearance&)>& change) {
  GridAppearance look = grid_.layout().look;
  change(look);
  grid_.setAppearance(look);
}

void GridLookDialog::showSwatches() {
  const GridAppearance& a = grid_.layout().look;
  auto paint = [](QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
  };
  paint(lblForegroundColor, gridColor(a.colors[static_cast<size_t>(std::max(0, cboFgColors->currentIndex()))]));
  paint(lblBackgroundColor,
        gridColor(a.colors[static_cast<size_t>(BgCellArea + std::max(0, cboBgColors->currentIndex()))]));
}

void formatGrid(UserInterface& ui, RecordGrid& grid) {
  const GridAppearance before = grid.layout().look;
  GridLookDialog d(ui, grid);
  ui.execModal(d);
  GridAppearance look = grid.layout().look;
  if (d.ok) {
    look.headerFont = d.fonts[0];
    look.rowFont = d.fonts[1];
    look.inCellEditing = d.chkAllowed->isChecked();
    look.newItemRow = d.chknewrow->isChecked();
    look.gridLines = d.cboGridlines->currentIndex() == 0;
    look.alternatingRows = d.chkOddEven->isChecked();
    look.colors[BgGroupRows] = d.chkgrouphead->isChecked() ? 0x80000000u + 15 : 0x80000000u + 5;
  } else {
    // The box, the navigator, row sizing and resized rows stay as changed.
    look.headerFont = before.headerFont;
    look.rowFont = before.rowFont;
    look.inCellEditing = before.inCellEditing;
    look.newItemRow = before.newItemRow;
    look.gridLines = before.gridLines;
    look.alternatingRows = before.alternatingRows;
    look.colors = before.colors;
  }
  grid.setAppearance(look);
}

}  // namespace stelvan
