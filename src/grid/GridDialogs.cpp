/*
 * Builds the grid's three modal dialogs: one for which columns show and in what order, one for up
 * to four sort or group keys, and one for the grid's look. Free functions fill each dialog from
 * grid.layout(), run it through ui.execModal and write the result back. Each dialog's OK button
 * sets its ok flag through okCancel, and callers read that flag after the dialog closes; any other
 * way of closing leaves it unset and counts as Cancel. Only the look dialog changes the grid while
 * it is open, through apply(), and formatGrid then keeps or undoes those changes field by field.
 */
#include "grid/GridDialogs.h"

#include "core/UserInterface.h"
#include "grid/RecordGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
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
// This file's texts, translated under one name.
struct GridDialogsText {
  // Gives tr() the context GridDialogs, the same one the QT_TRANSLATE_NOOP texts below are marked
  // with, so both look up the same translations.
  Q_DECLARE_TR_FUNCTIONS(GridDialogs)
};
}  // namespace
namespace {

// Sets the object name and returns the same widget, so a widget can be named in the expression
// that creates it.
template <typename W>
W* named(W* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

// Builds a right-aligned OK and Cancel row. flag is set only by OK, so Escape or closing the
// window, which never reach these slots, read as Cancel.
QHBoxLayout* okCancel(QDialog* d, QPushButton*& ok, QPushButton*& cancel, bool* flag) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  ok = named(new QPushButton(GridDialogsText::tr("OK"), d), "cmdOK");
  cancel = named(new QPushButton(GridDialogsText::tr("Cancel"), d), "cmdCancel");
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

// Moves the current item to the end of the other list and makes it current there; nothing happens
// when the source has no current row.
void moveBetween(QListWidget* from, QListWidget* to) {
  const int row = from->currentRow();
  if (row < 0) return;
  QListWidgetItem* item = from->takeItem(row);
  to->addItem(item);
  to->setCurrentItem(item);
  // Keeps a current row in the source so Add or Remove stays usable: taking row 2 of three items
  // leaves two and selects row 1.
  if (from->count() > 0) from->setCurrentRow(std::min(row, from->count() - 1));
}

}  // namespace

// --- Show Fields --------------------------------------------------------------

ColumnsDialog::ColumnsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmShowfields"));
  setWindowTitle(GridDialogsText::tr("Show Fields"));
  setProperty("HelpContextID", 710);
  // Four columns: the available list, the Add and Remove buttons, the shown list and the Move
  // buttons; the OK row spans all four.
  auto* grid = new QGridLayout(this);
  availableList = named(new QListWidget(this), "lstAvail");
  visibleList = named(new QListWidget(this), "lstVisible");
  availableList->setAccessibleName(GridDialogsText::tr("Available fields"));
  visibleList->setAccessibleName(GridDialogsText::tr("Fields shown, in order"));
  grid->addWidget(new QLabel(GridDialogsText::tr("Available fields:"), this), 0, 0);
  grid->addWidget(new QLabel(GridDialogsText::tr("Show these fields in this order:"), this), 0, 2);
  grid->addWidget(availableList, 1, 0);
  auto* middle = new QVBoxLayout;
  addButton = named(new QPushButton(GridDialogsText::tr("Add ->"), this), "cmdAdd");
  removeButton = named(new QPushButton(GridDialogsText::tr("<- Remove"), this), "cmdRemove");
  middle->addWidget(addButton);
  middle->addWidget(removeButton);
  middle->addStretch(1);
  grid->addLayout(middle, 1, 1);
  grid->addWidget(visibleList, 1, 2);
  auto* side = new QVBoxLayout;
  upButton = named(new QPushButton(GridDialogsText::tr("Move Up"), this), "cmdUp");
  downButton = named(new QPushButton(GridDialogsText::tr("Move Down"), this), "cmdDown");
  side->addWidget(upButton);
  side->addWidget(downButton);
  side->addStretch(1);
  grid->addLayout(side, 1, 3);
  grid->addLayout(okCancel(this, okButton, cancelButton, &ok), 2, 0, 1, 4);
  connect(addButton, &QPushButton::clicked, this, [this] {
    moveBetween(availableList, visibleList);
    updateButtons();
  });
  connect(availableList, &QListWidget::itemDoubleClicked, this, [this] {
    moveBetween(availableList, visibleList);
    updateButtons();
  });
  connect(removeButton, &QPushButton::clicked, this, [this] {
    moveBetween(visibleList, availableList);
    updateButtons();
  });
  connect(visibleList, &QListWidget::itemDoubleClicked, this, [this] {
    moveBetween(visibleList, availableList);
    updateButtons();
  });
  // Shifts the current shown field by one place; a move past either end, such as Move Up on row 0,
  // does nothing.
  auto move = [this](int by) {
    const int row = visibleList->currentRow();
    if (row < 0 || row + by < 0 || row + by >= visibleList->count()) return;
    QListWidgetItem* item = visibleList->takeItem(row);
    visibleList->insertItem(row + by, item);
    visibleList->setCurrentItem(item);
    updateButtons();
  };
  connect(upButton, &QPushButton::clicked, this, [move] { move(-1); });
  connect(downButton, &QPushButton::clicked, this, [move] { move(1); });
  connect(visibleList, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
  connect(availableList, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
}

// Add needs a current available field and Remove a current shown one. Move Up is off on the first
// row and Move Down on the last, so with three shown fields and row 2 current, Move Down is off.
void ColumnsDialog::updateButtons() {
  addButton->setEnabled(availableList->currentRow() >= 0);
  removeButton->setEnabled(visibleList->currentRow() >= 0);
  upButton->setEnabled(visibleList->currentRow() > 0);
  downButton->setEnabled(visibleList->currentRow() >= 0 && visibleList->currentRow() < visibleList->count() - 1);
}

bool showFields(UserInterface& ui, RecordGrid& grid) {
  ColumnsDialog d;
  // This is a copy: the dialog's items store indexes into it under Qt::UserRole, and the grid
  // itself changes only at the end.
  const std::vector<GridColumn> columns = grid.layout().columns;
  for (size_t i = 0; i < columns.size(); ++i) {
    auto* item = new QListWidgetItem(columns[i].shownCaption());
    item->setData(Qt::UserRole, static_cast<int>(i));
    (columns[i].visible ? d.visibleList : d.availableList)->addItem(item);
  }
  // Each non-empty list starts on its first row, so Add and Remove begin usable.
  if (d.availableList->count()) d.availableList->setCurrentRow(0);
  if (d.visibleList->count()) d.visibleList->setCurrentRow(0);
  d.updateButtons();
  ui.execModal(d);
  // Cancel leaves the grid's columns untouched.
  if (!d.ok) return false;
  // Visible columns first, in the order listed; the others after them, hidden.
  std::vector<GridColumn> arranged;
  // Example: with columns A, B and C, where C and A are shown in that order and B is left
  // available, the result is C and A shown, then B hidden.
  for (int i = 0; i < d.visibleList->count(); ++i) {
    GridColumn c = columns[static_cast<size_t>(d.visibleList->item(i)->data(Qt::UserRole).toInt())];
    c.visible = true;
    arranged.push_back(c);
  }
  for (int i = 0; i < d.availableList->count(); ++i) {
    GridColumn c = columns[static_cast<size_t>(d.availableList->item(i)->data(Qt::UserRole).toInt())];
    c.visible = false;
    arranged.push_back(c);
  }
  grid.setColumns(arranged);
  return true;
}

// --- Sort and Group By ----------------------------------------------------------

SortGroupDialog::SortGroupDialog(bool grouping, QWidget* parent) : QDialog(parent) {
  // One class serves both dialogs; grouping picks the names, title and heading, and adds the
  // Expand/Collapse row.
  setObjectName(grouping ? QStringLiteral("frmGroupBy") : QStringLiteral("frmSort"));
  setWindowTitle(grouping ? GridDialogsText::tr("Group By") : GridDialogsText::tr("Sort"));
  setProperty("HelpContextID", grouping ? 730 : 720);
  auto* layout = new QVBoxLayout(this);
  // Each of the four levels has a combo plus an Ascending and a Descending radio. Level n uses
  // orderRadios[2n] and [2n+1], so level 2 uses 4 and 5.
  for (int level = 0; level < 4; ++level) {
    auto* frame = new QGroupBox(
        level == 0 ? (grouping ? GridDialogsText::tr("Group Items by") : GridDialogsText::tr("Sort Items by"))
                   : GridDialogsText::tr("Then by"),
        this);
    auto* row = new QHBoxLayout(frame);
    groupCombos[static_cast<size_t>(level)] = new QComboBox(frame);
    groupCombos[static_cast<size_t>(level)]->setObjectName(QStringLiteral("cboGroups%1").arg(level));
    row->addWidget(groupCombos[static_cast<size_t>(level)], 1);
    auto* buttons = new QButtonGroup(frame);
    for (int k = 0; k < 2; ++k) {
      auto* r = new QRadioButton(k == 0 ? GridDialogsText::tr("Ascending") : GridDialogsText::tr("Descending"), frame);
      r->setObjectName(QStringLiteral("optOrder%1").arg(level * 2 + k));
      buttons->addButton(r);
      orderRadios[static_cast<size_t>(level * 2 + k)] = r;
      row->addWidget(r);
    }
    layout->addWidget(frame);
    // Every change of a level's choice goes through chooseAt, which also drives the levels below
    // it.
    connect(groupCombos[static_cast<size_t>(level)], &QComboBox::currentIndexChanged, this,
            [this, level] { chooseAt(level); });
  }
  auto* bottom = new QHBoxLayout;
  clearAllButton = named(new QPushButton(GridDialogsText::tr("Clear All"), this), "cmdClearAll");
  // Setting level 0 to (None) is enough, because chooseAt clears the levels under it.
  connect(clearAllButton, &QPushButton::clicked, this, [this] { groupCombos[0]->setCurrentIndex(0); });
  bottom->addWidget(clearAllButton);
  // Only the Group By dialog has expandCombo. Its data value -1 means all collapsed, and runLevels
  // reads it back.
  if (grouping) {
    bottom->addWidget(new QLabel(GridDialogsText::tr("Expand/Collapse:"), this));
    expandCombo = named(new QComboBox(this), "cboExpand");
    expandCombo->addItem(GridDialogsText::tr("All Expanded"), 0);
    expandCombo->addItem(GridDialogsText::tr("All Collapsed"), -1);
    bottom->addWidget(expandCombo);
  }
  layout->addLayout(bottom);
  layout->addLayout(okCancel(this, okButton, cancelButton, &ok));
}

void SortGroupDialog::chooseAt(int level) {
  // Index 0 is (None); -1, meaning no item at all, also counts as none.
  const bool none = groupCombos[static_cast<size_t>(level)]->currentIndex() <= 0;
  // Any new choice starts at Ascending, which is why runLevels sets the saved order only after it
  // picks the field.
  orderRadios[static_cast<size_t>(level * 2)]->setChecked(true);
  orderRadios[static_cast<size_t>(level * 2)]->setEnabled(!none);
  orderRadios[static_cast<size_t>(level * 2 + 1)]->setEnabled(!none);
  if (level < 3) {
    QComboBox* next = groupCombos[static_cast<size_t>(level + 1)];
    if (none) next->setCurrentIndex(0);  // clears every lower level in turn
    // A level below an empty one stays disabled, so no key can be chosen under an empty level.
    next->setEnabled(!none);
  }
}

namespace {

void runLevels(UserInterface& ui, RecordGrid& grid, bool grouping) {
  SortGroupDialog d(grouping);
  const std::vector<GridColumn>& columns = grid.layout().columns;
  for (QComboBox* c : d.groupCombos) {
    // Blocked so that the first addItem, which makes index 0 current, does not call chooseAt while
    // the lists are half filled; chooseAt then runs for every level once all lists are full.
    const QSignalBlocker block(c);
    // (None) carries an empty field, which the reading loop below takes as the end of the keys.
    c->addItem(GridDialogsText::tr("(None)"), QString());
    for (const GridColumn& col : columns)
      if (!grouping || col.type != 1) c->addItem(col.shownCaption(), col.field);
  }
  for (int level = 0; level < 4; ++level) d.chooseAt(level);
  const std::vector<GridKey>& current = grouping ? grid.layout().groupKeys : grid.layout().sortKeys;
  for (size_t k = 0; k < current.size() && k < 4; ++k) {
    // MatchFixedString without MatchCaseSensitive compares field names ignoring case. at > 0 skips
    // both a miss (-1) and the (None) item.
    const int at = d.groupCombos[k]->findData(current[k].field, Qt::UserRole, Qt::MatchFixedString);
    if (at > 0) d.groupCombos[k]->setCurrentIndex(at);
    // Order 1 checks Ascending and any other value checks Descending. This comes after
    // setCurrentIndex, whose chooseAt would otherwise reset the radio to Ascending.
    d.orderRadios[k * 2 + (current[k].order == 1 ? 0 : 1)]->setChecked(true);
  }
  // The Expand/Collapse choice opens at All Expanded, whatever state the grid is in.
  if (d.expandCombo) d.expandCombo->setCurrentIndex(0);
  ui.execModal(d);
  if (!d.ok) return;

  std::vector<GridKey> chosen;
  bool changed = false;
  // Reads levels until the first (None). Example: saved keys Name ascending and City descending,
  // with City set to (None), stop after level 0. chosen then holds only Name, and changed is true
  // because a saved key was dropped.
  for (size_t level = 0; level < 4; ++level) {
    const QString field = d.groupCombos[level]->currentData().toString();
    // 1 for Ascending and -1 for Descending, matching what the preselection reads.
    const int order = d.orderRadios[level * 2]->isChecked() ? 1 : -1;
    const bool hasKey = level < current.size();
    if (field.isEmpty()) {
      if (hasKey) changed = true;
      break;
    }
    // Field names compare without case, as in the preselection, so only a real change of field or
    // order counts.
    if (!hasKey || current[level].field.compare(field, Qt::CaseInsensitive) != 0 || current[level].order != order)
      changed = true;
    chosen.push_back({field, order});
  }
  if (!changed) return;  // a new Expand/Collapse choice alone changes nothing
  BusyPointer busy(ui);
  if (grouping)
    grid.setGroupKeys(chosen, d.expandCombo->currentData().toInt() == -1);
  else
    grid.setSortKeys(chosen);
}

}  // namespace

void sortGrid(UserInterface& ui, RecordGrid& grid) { runLevels(ui, grid, false); }
void groupGrid(UserInterface& ui, RecordGrid& grid) { runLevels(ui, grid, true); }

// --- Format Table View -----------------------------------------------------------

QString GridLookDialog::fontSample(const QString& text) {
  // Rounds the point size half away from zero, so 10.5 shows as 11 pt. followed by the family
  // name.
  const QFont f = fontFromText(text);
  return GridDialogsText::tr("%1 pt. %2").arg(static_cast<int>(std::lround(f.pointSizeF()))).arg(f.family());
}

GridLookDialog::GridLookDialog(UserInterface& ui, RecordGrid& grid, QWidget* parent)
    : QDialog(parent), ui_(ui), grid_(grid) {
  setObjectName(QStringLiteral("frmTableview"));
  setWindowTitle(GridDialogsText::tr("Format Table View"));
  setProperty("HelpContextID", 740);
  auto* layout = new QGridLayout(this);

  auto* control = new QGroupBox(GridDialogsText::tr("Control Parameters:"), this);
  auto* c = new QVBoxLayout(control);
  groupByCheck = named(new QCheckBox(GridDialogsText::tr("Show Group By Box"), control), "chkGroupBy");
  recordNavigatorCheck = named(new QCheckBox(GridDialogsText::tr("Show Record Navigator"), control), "chkRecordNav");
  rowSizingCheck = named(new QCheckBox(GridDialogsText::tr("Allow Row Sizing"), control), "chkRowSizing");
  resizeRowsButton = named(new QPushButton(GridDialogsText::tr("Resize Rows"), control), "cmdResizeRows");
  for (QWidget* w : {static_cast<QWidget*>(groupByCheck), static_cast<QWidget*>(recordNavigatorCheck),
                     static_cast<QWidget*>(rowSizingCheck), static_cast<QWidget*>(resizeRowsButton)})
    c->addWidget(w);
  layout->addWidget(control, 0, 0);

  auto* colors = new QGroupBox(GridDialogsText::tr("Colors"), this);
  auto* g = new QGridLayout(colors);
  foregroundAreaCombo = named(new QComboBox(colors), "cboFgColors");
  foregroundAreaCombo->addItems({GridDialogsText::tr("Cell Area"), GridDialogsText::tr("Header"),
                                 GridDialogsText::tr("Info Text"), GridDialogsText::tr("Group Rows"),
                                 GridDialogsText::tr("Grid Lines"), GridDialogsText::tr("Mask"),
                                 GridDialogsText::tr("Even Rows"), GridDialogsText::tr("Odd Rows")});
  backgroundAreaCombo = named(new QComboBox(colors), "cboBgColors");
  backgroundAreaCombo->addItems({GridDialogsText::tr("Cell Area"), GridDialogsText::tr("Non-Cell Area"),
                                 GridDialogsText::tr("Header"), GridDialogsText::tr("Group By"),
                                 GridDialogsText::tr("Info Text"), GridDialogsText::tr("Group Rows")});
  foregroundColorLabel = named(new QLabel(GridDialogsText::tr("Foreground Color"), colors), "lblForegroundColor");
  backgroundColorLabel = named(new QLabel(GridDialogsText::tr("Background Color"), colors), "lblBackgroundColor");
  for (QLabel* l : {foregroundColorLabel, backgroundColorLabel}) {
    // Without autofill the label would not paint the Window colour that showSwatches sets.
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Box);
  }
  foregroundColorButton = named(new QPushButton(QStringLiteral("..."), colors), "cmdForegroundColors");
  backgroundColorButton = named(new QPushButton(QStringLiteral("..."), colors), "cmdBackgroundColors");
  oddEvenCheck = named(new QCheckBox(GridDialogsText::tr("Use Alternating Row Colors"), colors), "chkOddEven");
  defaultColorsButton = named(new QPushButton(GridDialogsText::tr("Defaults"), colors), "cmdDefaultColors");
  g->addWidget(foregroundAreaCombo, 0, 0);
  g->addWidget(foregroundColorLabel, 0, 1);
  g->addWidget(foregroundColorButton, 0, 2);
  g->addWidget(backgroundAreaCombo, 1, 0);
  g->addWidget(backgroundColorLabel, 1, 1);
  g->addWidget(backgroundColorButton, 1, 2);
  g->addWidget(oddEvenCheck, 2, 0, 1, 2);
  g->addWidget(defaultColorsButton, 2, 2);
  layout->addWidget(colors, 0, 1);

  auto* lines = new QGroupBox(GridDialogsText::tr("Grid Lines"), this);
  auto* l = new QVBoxLayout(lines);
  l->addWidget(new QLabel(GridDialogsText::tr("Grid line style:"), lines));
  gridLinesCombo = named(new QComboBox(lines), "cboGridlines");
  gridLinesCombo->addItem(GridDialogsText::tr("Grid lines"), -1);
  gridLinesCombo->addItem(GridDialogsText::tr("No grid lines"), 0);
  groupHeaderCheck = named(new QCheckBox(GridDialogsText::tr("Shade group headings"), lines), "chkgrouphead");
  l->addWidget(gridLinesCombo);
  l->addWidget(groupHeaderCheck);
  layout->addWidget(lines, 1, 0);

  auto* fontsBox = new QWidget(this);
  auto* f = new QVBoxLayout(fontsBox);
  f->setContentsMargins(0, 0, 0, 0);
  // These are only marked for extraction; tr() in the loop translates them under the same
  // GridDialogs context.
  const char* frames[2] = {QT_TRANSLATE_NOOP("GridDialogs", "Column headings"),
                           QT_TRANSLATE_NOOP("GridDialogs", "Rows")};
  for (int i = 0; i < 2; ++i) {
    auto* frame = new QGroupBox(GridDialogsText::tr(frames[i]), fontsBox);
    auto* row = new QHBoxLayout(frame);
    fontButtons[static_cast<size_t>(i)] = new QPushButton(GridDialogsText::tr("Font..."), frame);
    fontButtons[static_cast<size_t>(i)]->setObjectName(QStringLiteral("cmdfont%1").arg(i));
    currentFontLabels[static_cast<size_t>(i)] = new QLabel(frame);
    currentFontLabels[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblcurrfont%1").arg(i));
    row->addWidget(fontButtons[static_cast<size_t>(i)]);
    row->addWidget(currentFontLabels[static_cast<size_t>(i)], 1);
    f->addWidget(frame);
  }
  layout->addWidget(fontsBox, 1, 1);
  newRowCheck = named(new QCheckBox(GridDialogsText::tr("Show \"new item\" row"), this), "chknewrow");
  allowedCheck = named(new QCheckBox(GridDialogsText::tr("Allow in-cell editing"), this), "chkAllowed");
  // Both stay hidden, but their checked state is still filled from the grid and written back by
  // formatGrid on OK.
  newRowCheck->hide();
  allowedCheck->hide();
  layout->addLayout(okCancel(this, okButton, cancelButton, &ok), 2, 0, 1, 2);

  // Opening: the grid's settings into the controls.
  const GridAppearance& a = grid.layout().look;
  // The fonts are held here as text and reach the grid only on OK, unlike the other settings.
  fonts = {a.headerFont, a.rowFont};
  for (int i = 0; i < 2; ++i) {
    currentFontLabels[static_cast<size_t>(i)]->setFont(fontFromText(fonts[static_cast<size_t>(i)]));
    currentFontLabels[static_cast<size_t>(i)]->setText(fontSample(fonts[static_cast<size_t>(i)]));
  }
  gridLinesCombo->setCurrentIndex(a.gridLines ? 0 : 1);
  // The shading box starts checked only when the group-row background is exactly the system button
  // face value that formatGrid writes for it.
  groupHeaderCheck->setChecked(a.colors[BgGroupRows] == kSystemColor + kButtonFace);
  oddEvenCheck->setChecked(a.alternatingRows);
  groupByCheck->setChecked(a.groupByBox);
  recordNavigatorCheck->setChecked(a.recordNavigator);
  rowSizingCheck->setChecked(a.rowSizing);
  allowedCheck->setChecked(a.inCellEditing);
  newRowCheck->setChecked(a.newItemRow);
  // The new item row can be chosen only while in-cell editing is on.
  newRowCheck->setEnabled(a.inCellEditing);
  // Runs after the controls are filled and before the handlers below are connected, so opening the
  // dialog sends nothing to the grid.
  showSwatches();

  // Live changes.
  connect(groupByCheck, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.groupByBox = on; }); });
  // Each of these handlers writes its one setting to the grid at once, through apply().
  connect(recordNavigatorCheck, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.recordNavigator = on; }); });
  connect(rowSizingCheck, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.rowSizing = on; }); });
  connect(oddEvenCheck, &QCheckBox::toggled, this,
          [this](bool on) { apply([on](GridAppearance& x) { x.alternatingRows = on; }); });
  connect(gridLinesCombo, &QComboBox::currentIndexChanged, this,
          [this](int i) { apply([i](GridAppearance& x) { x.gridLines = i == 0; }); });
  connect(resizeRowsButton, &QPushButton::clicked, this,
          [this] { apply([](GridAppearance& x) { x.rowHeight = -1; }); });
  connect(foregroundAreaCombo, &QComboBox::currentIndexChanged, this, [this] { showSwatches(); });
  connect(backgroundAreaCombo, &QComboBox::currentIndexChanged, this, [this] { showSwatches(); });
  // Foreground areas map to colors[0] through colors[7] by combo index, and background areas to
  // colors[BgCellArea + index]. So the background Header entry, index 2, edits colors[BgCellArea +
  // 2]. max(0, ...) treats an empty combo as index 0.
  auto pick = [this](bool foreground) {
    const int element = foreground ? std::max(0, foregroundAreaCombo->currentIndex())
                                   : BgCellArea + std::max(0, backgroundAreaCombo->currentIndex());
    // The colour dialog opens on the grid's present colour for that area; if no colour is chosen,
    // nothing changes.
    const auto chosen = ui_.chooseColor(gridColor(grid_.layout().look.colors[static_cast<size_t>(element)]));
    if (!chosen) return;
    apply([&](GridAppearance& x) { x.colors[static_cast<size_t>(element)] = gridColorValue(*chosen); });
    showSwatches();
  };
  connect(foregroundColorButton, &QPushButton::clicked, this, [pick] { pick(true); });
  connect(backgroundColorButton, &QPushButton::clicked, this, [pick] { pick(false); });
  connect(defaultColorsButton, &QPushButton::clicked, this, [this] {
    apply([](GridAppearance& x) { x.colors = defaultGridColors(); });
    showSwatches();
  });
  for (int i = 0; i < 2; ++i)
    connect(fontButtons[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
      // Only fonts and the label change here; the grid gets the new font when formatGrid sees OK.
      const auto chosen = ui_.chooseFont(FontSpec::fromQFont(fontFromText(fonts[static_cast<size_t>(i)])));
      if (!chosen) return;
      const QFont next = chosen->toQFont();
      fonts[static_cast<size_t>(i)] = fontText(next);
      currentFontLabels[static_cast<size_t>(i)]->setFont(next);
      currentFontLabels[static_cast<size_t>(i)]->setText(fontSample(fonts[static_cast<size_t>(i)]));
    });
  // Turning in-cell editing off also clears the new item row.
  connect(allowedCheck, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) newRowCheck->setChecked(false);
    newRowCheck->setEnabled(on);
  });
}

// Copies the grid's current look, lets change edit the copy and sets it back, so each call alters
// only what change touches.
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
  // Uses the same element indexes as pick, so each swatch shows the colour that its button would
  // edit.
  paint(foregroundColorLabel,
        gridColor(a.colors[static_cast<size_t>(std::max(0, foregroundAreaCombo->currentIndex()))]));
  paint(backgroundColorLabel,
        gridColor(a.colors[static_cast<size_t>(BgCellArea + std::max(0, backgroundAreaCombo->currentIndex()))]));
}

void formatGrid(UserInterface& ui, RecordGrid& grid) {
  // This snapshot is taken before the dialog can change the grid live.
  const GridAppearance before = grid.layout().look;
  GridLookDialog d(ui, grid);
  ui.execModal(d);
  // Starts from the grid as the dialog left it, live changes included.
  GridAppearance look = grid.layout().look;
  if (d.ok) {
    // OK writes the settings held only in the dialog, and rewrites grid lines and alternating rows
    // from their controls. Colours picked live are kept; only the group-row shading is set from
    // its box.
    look.headerFont = d.fonts[0];
    look.rowFont = d.fonts[1];
    look.inCellEditing = d.allowedCheck->isChecked();
    look.newItemRow = d.newRowCheck->isChecked();
    look.gridLines = d.gridLinesCombo->currentIndex() == 0;
    look.alternatingRows = d.oddEvenCheck->isChecked();
    look.colors[BgGroupRows] =
        d.groupHeaderCheck->isChecked() ? kSystemColor + kButtonFace : kSystemColor + kWindowColor;
  } else {
    // The box, the navigator, row sizing and resized rows stay as changed.
    look.headerFont = before.headerFont;
    look.rowFont = before.rowFont;
    look.inCellEditing = before.inCellEditing;
    look.newItemRow = before.newItemRow;
    look.gridLines = before.gridLines;
    look.alternatingRows = before.alternatingRows;
    // Colours picked or reset during the dialog are all undone, group-row shading included.
    look.colors = before.colors;
  }
  grid.setAppearance(look);
}

}  // namespace stelvan
