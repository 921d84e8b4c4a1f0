/*
 * Drives the record grids of the label view: three slotted lists (patients, carriers, referrals)
 * and the birthday and recall month lists. show loads a slot's layout the first time it is shown
 * for a connection, or refreshes or reloads it on request, and keeps a snapshot of the layout
 * text. saveLayouts writes back only changed layouts, to the user's own copy when the shared one
 * may not be replaced. wire connects the find bars, the grid menu and the month and year edits to
 * these methods, and the month lists are rebuilt from SQL whenever their dates change. notePrinted
 * and unprintedTicks together track which ticks have been printed.
 */
#include "view/GridSlots.h"

#include "core/AtomicFile.h"
#include "core/ErrorReporter.h"
#include "core/Failure.h"
#include "core/Tools.h"
#include "core/UserFolders.h"
#include "core/UserInterface.h"
#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "grid/GridDialogs.h"
#include "grid/GridLayout.h"
#include "grid/GridTools.h"
#include "grid/RecordGrid.h"
#include "labels/LabelQueries.h"
#include "view/FindBar.h"
#include "view/ViewNames.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>

#include <algorithm>

namespace stelvan {

namespace {

// Indexed by slot: 0 patients, 1 carriers, 2 referrals. The same name is used in the user's
// folder, the shared etc folder and the factory defaults folder.
const std::array<QString, GridSlots::kSlots> kLayoutFiles = {QStringLiteral("TPatientLabels.lyt"),
                                                             QStringLiteral("TInsCarrierLabels.lyt"),
                                                             QStringLiteral("TRefSourcesLabels.lyt")};

// How each find method of the patient list searches.
const std::array<QString, 5> kFindTemplates = {
    QStringLiteral("ptnum = integer"), QStringLiteral("firstnam like string and lastnam like string"),
    QStringLiteral("ssn like string"), QStringLiteral("birthday like string"),
    QStringLiteral("homphone like string Or busphone like string")};

}  // namespace

// Only the three slotted lists have a slot. Month lists give none, so callers that index the slot
// arrays skip them.
std::optional<int> GridSlots::slotOf(ListKind kind) {
  switch (kind) {
    case ListKind::Patients:
      return 0;
    case ListKind::Carriers:
      return 1;
    case ListKind::Referrals:
      return 2;
    case ListKind::Birthday:
    case ListKind::Recall:
      break;
  }
  return std::nullopt;
}

namespace {

// The columns a month's patients are shown in: who, the date that put them in the month, where they live.
GridLayout monthLayout(const char* dateColumn, const char* dateCaption) {
  // The month lists get this fixed layout on every showing instead of one read from a layout file,
  // and saveLayouts never writes it.
  GridLayout layout;
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"PtNum", QT_TRANSLATE_NOOP("GridColumn", "Account"), 70},
                 {"LastNam", QT_TRANSLATE_NOOP("GridColumn", "Last Name"), 120},
                 {"FirstNam", QT_TRANSLATE_NOOP("GridColumn", "First Name"), 100},
                 {dateColumn, dateCaption, 90},
                 {"Address1", QT_TRANSLATE_NOOP("GridColumn", "Address"), 160},
                 {"City", QT_TRANSLATE_NOOP("GridColumn", "City"), 110},
                 {"State", QT_TRANSLATE_NOOP("GridColumn", "State"), 45},
                 {"ZIP", QT_TRANSLATE_NOOP("GridColumn", "Zip"), 70},
                 {"HomPhone", QT_TRANSLATE_NOOP("GridColumn", "Home Phone"), 100}};
  // QT_TRANSLATE_NOOP only marks the captions for the GridColumn context; the columns receive the
  // source text.
  for (const auto& c : columns)
    layout.columns.push_back({QLatin1String(c.field), QLatin1String(c.caption), true, c.width, 0});
  // By name, as the month's patients were always listed.
  layout.sortKeys = {{QStringLiteral("LastNam"), 1}};
  return layout;
}

}  // namespace

GridSlots::GridSlots(StelvanView& view, UserInterface& ui, ErrorReporter& reporter, const HostPractice& practice)
    : view_(view), ui_(ui), reporter_(reporter), practice_(practice) {}

ListKind GridSlots::shownKind() const {
  // A combo index that maps to no list falls back to the patient list.
  return listKindAt(view_.labelTypeCombo->currentIndex()).value_or(ListKind::Patients);
}

FindBar* GridSlots::findBarInSlot(int slot) const {
  const std::array<FindBar*, kSlots> bars = {view_.patientFind, view_.carrierFind, view_.referralFind};
  // slot must be 0, 1 or 2.
  return bars[static_cast<size_t>(slot)];
}

void GridSlots::show(ListKind kind, Reload reload) {
  if (!practice_.connection.isValid()) return;
  const QString connectionString = RecordGrid::connectionStringOf(practice_.connection);
  // A different connection string resets every slot, so each one loads its layout again when it is
  // next shown.
  if (connectionString != layoutConnection_) layoutLoaded_ = {};
  layoutConnection_ = connectionString;
  // A month list is rebuilt from its query every time it is shown, whatever reload asks for.
  if (isDateList(kind)) showMonthList(kind);
  const auto slot = slotOf(kind);
  if (!slot) return;
  const auto at = static_cast<size_t>(*slot);
  RecordGrid* grid = gridInSlot(*slot);
  // Reload::Layout loads even a loaded layout again, Refresh only reruns the rows, and any other
  // value leaves a loaded grid as it is.
  if (!layoutLoaded_[at] || reload == Reload::Layout) {
    layoutLoaded_[at] = true;
    loadGridLayout(*slot);
  } else if (reload == Reload::Refresh) {
    // The grid keeps the rows it showed; the next refresh tries again.
    if (const Outcome failed = grid->refresh(); !failed)
      qCWarning(lcStelvan, "grid not refreshed: %s", qPrintable(failed->reason));
  }
  // The snapshot follows every show, so a layout is saved only if its text changed after the last
  // show.
  layoutSnapshot_[at] = grid->layoutText();
}

void GridSlots::wire(QObject* context) {
  // Every connection is made with context as receiver and ends when context is destroyed. The
  // lambdas hold this, so this object must live at least as long as those connections.
  for (int slot = 0; slot < kSlots; ++slot) {
    RecordGrid* grid = gridInSlot(slot);
    FindBar* find = findBarInSlot(slot);
    QObject::connect(grid, &RecordGrid::rightClicked, context,
                     [this, grid](const QPoint& at) { popUpGridMenu(grid, at); });
    QObject::connect(grid, &RecordGrid::selectAllRequested, context, [this, grid] { selectAll(grid); });
    // The slot's find bar only asks; findNow chooses the template and runs the search.
    QObject::connect(find, &FindBar::findRequested, context, [this, slot] { findNow(slot); });
    QObject::connect(find, &FindBar::selectAllRequested, context, [this, grid] { selectAll(grid); });
    QObject::connect(find, &FindBar::deselectAllRequested, context, [this, grid] { clearSelection(grid); });
  }
  // The grid menu acts on the grid it was opened over.
  using GridAction = void (*)(UserInterface&, RecordGrid&);
  const std::pair<QAction*, GridAction> gridActions[] = {
      {view_.showFieldsAction, [](UserInterface& u, RecordGrid& g) { showFields(u, g); }},
      {view_.sortAction, &sortGrid},
      {view_.groupByAction, &groupGrid},
      {view_.formatViewAction, &formatGrid},
      {view_.collapseAllAction, [](UserInterface&, RecordGrid& g) { g.collapseAll(); }},
      {view_.expandAllAction, [](UserInterface&, RecordGrid& g) { g.expandAll(); }},
  };
  for (const auto& [action, run] : gridActions)
    QObject::connect(action, &QAction::triggered, context, [this, act = run] {
      // A menu action does nothing until a grid has opened the menu and set popupSource_.
      if (popupSource_) act(ui_, *popupSource_);
    });
  QObject::connect(view_.showFullSsnAction, &QAction::toggled, context, [this](bool on) {
    if (popupSource_) popupSource_->setShowFullSsn(on);
  });
  QObject::connect(view_.restoreDefaultLayoutAction, &QAction::triggered, context,
                   [this] { restoreDefaultLayout(shownKind()); });

  // Month lists offer no choice of find method, so their bars always search by first and last
  // name.
  for (const ListKind kind : {ListKind::Birthday, ListKind::Recall}) {
    StelvanView::MonthList* list = monthListOf(kind);
    RecordGrid* grid = list->grid;
    FindBar* find = list->find;
    QObject::connect(find, &FindBar::findRequested, context, [this, find] {
      BusyPointer busy(ui_);
      find->findNext(QStringLiteral("firstnam like string and lastnam like string"));
    });
    QObject::connect(find, &FindBar::selectAllRequested, context, [this, grid] { selectAll(grid); });
    QObject::connect(find, &FindBar::deselectAllRequested, context, [this, grid] { clearSelection(grid); });
    QObject::connect(grid, &RecordGrid::selectAllRequested, context, [this, grid] { selectAll(grid); });
  }
  QObject::connect(view_.withinYearsCheck, &QCheckBox::toggled, context, [this](bool on) {
    view_.firstYearEdit->setEnabled(on);
    view_.lastYearEdit->setEnabled(on);
    // Turning the range on checks it at once.
    if (on) validateYearRange(view_.firstYearEdit);
  });
  QObject::connect(view_.firstYearEdit, &QDateEdit::dateChanged, context, [this] {
    if (view_.withinYearsCheck->isChecked()) validateYearRange(view_.firstYearEdit);
  });
  // The last year edit is checked whether or not the range is on.
  QObject::connect(view_.lastYearEdit, &QDateEdit::dateChanged, context,
                   [this] { validateYearRange(view_.lastYearEdit); });
  // The count follows the month as it is picked.
  auto birthdays = [this] {
    if (shownKind() == ListKind::Birthday) showMonthList(ListKind::Birthday);
  };
  // These are connected after the range checks on the same signals, so Qt runs the check first and
  // the list is rebuilt from the corrected dates.
  QObject::connect(view_.birthdayMonthEdit, &QDateEdit::dateChanged, context, birthdays);
  QObject::connect(view_.firstYearEdit, &QDateEdit::dateChanged, context, birthdays);
  QObject::connect(view_.lastYearEdit, &QDateEdit::dateChanged, context, birthdays);
  QObject::connect(view_.withinYearsCheck, &QCheckBox::toggled, context, birthdays);
  QObject::connect(view_.recallMonthEdit, &QDateEdit::dateChanged, context, [this] {
    if (shownKind() == ListKind::Recall) showMonthList(ListKind::Recall);
  });
}

void GridSlots::validateYearRange(QDateEdit* changed) {
  QDateEdit* start = view_.firstYearEdit;
  QDateEdit* end = view_.lastYearEdit;
  // Equal dates are accepted.
  if (end->date() >= start->date()) return;
  ui_.message(
      {tr("Ending month must be on or after Beginning month!"), QString(), MsgIcon::Exclamation, MsgButtons::Ok});
  // The edit the user did not touch is moved to match. Setting the end two months before the start
  // pulls the start back to the end's month.
  QDateEdit* other = changed == start ? end : start;
  // Blocked so the moved edit's dateChanged neither validates again nor rebuilds the list a second
  // time.
  const QSignalBlocker block(other);
  other->setDate(changed->date());
}

void GridSlots::notePrinted(ListKind kind) {
  // Keeps the slot's tick set as printed, for unprintedTicks to compare against. Month lists have
  // no slot and are not recorded.
  if (const auto slot = slotOf(kind)) printedTicks_[static_cast<size_t>(*slot)] = gridInSlot(*slot)->ticks();
}

int GridSlots::unprintedTicks() const {
  int unprinted = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const RecordGrid* grid = gridInSlot(slot);
    // Only the three slotted grids are counted; ticks in the month lists never add to the total.
    unprinted += grid->ticks().countNotIn(printedTicks_[static_cast<size_t>(slot)], grid->recordCount());
  }
  return unprinted;
}

RecordGrid* GridSlots::gridOf(ListKind kind) const {
  switch (kind) {
    case ListKind::Patients:
      return view_.patientGrid;
    case ListKind::Carriers:
      return view_.carrierGrid;
    case ListKind::Referrals:
      return view_.referralGrid;
    case ListKind::Birthday:
    case ListKind::Recall:
      // monthListOf returns a list for both of these kinds, so the dereference here never meets
      // null.
      return monthListOf(kind)->grid;
  }
  return nullptr;
}

RecordGrid* GridSlots::gridInSlot(int slot) const {
  return gridOf(slot == 0 ? ListKind::Patients : slot == 1 ? ListKind::Carriers : ListKind::Referrals);
}

StelvanView::MonthList* GridSlots::monthListOf(ListKind kind) const {
  if (kind == ListKind::Birthday) return &view_.birthdayList;
  if (kind == ListKind::Recall) return &view_.recallList;
  return nullptr;
}

void GridSlots::showMonthList(ListKind kind) {
  StelvanView::MonthList* list = monthListOf(kind);
  if (!list || !practice_.connection.isValid()) return;
  const StelvanView& v = view_;
  const SqlDialect dialect = SqlDialect::of(practice_.connection);
  const QLocale locale;
  const bool birthdays = kind == ListKind::Birthday;
  const SqlStatement month =
      birthdays ? birthdayListSQL(dialect, v.birthdayMonthEdit->date(), v.withinYearsCheck->isChecked(),
                                  v.firstYearEdit->date(), v.lastYearEdit->date())
                : recallListSQL(dialect, v.recallMonthEdit->date());
  list->grid->setKeyField(keyFieldOf(kind));
  const Outcome shown = list->grid->showStatement(
      monthLayout(birthdays ? "BirthDay" : "Recall",
                  birthdays ? QT_TRANSLATE_NOOP("GridColumn", "Birthday") : QT_TRANSLATE_NOOP("GridColumn", "Recall")),
      practice_.connection, month);
  if (!shown) {
    // On failure the count label shows the reason instead of a count, and selectAllRows is not
    // reached.
    list->count->setText(tr("The patients could not be read: %1").arg(shown->reason));
    reporter_.reportError(view::kObject, QStringLiteral("ShowMonthList"), shown->reason);
    return;
  }
  // Counted from the rows the statement returned.
  const int count = list->grid->recordCount();
  // The whole month is ticked: printing without a look prints it all, as it always did.
  selectAllRows(*list->grid);
  if (birthdays) {
    const QString monthName = locale.monthName(v.birthdayMonthEdit->date().month());
    // The month name comes from the default locale. With the range on, the label also names the
    // first and last years of the range.
    list->count->setText(v.withinYearsCheck->isChecked()
                             ? tr("%n patient(s) have a birthday in %1, born from %2 to %3", nullptr, count)
                                   .arg(monthName)
                                   .arg(v.firstYearEdit->date().year())
                                   .arg(v.lastYearEdit->date().year())
                             : tr("%n patient(s) have a birthday in %1", nullptr, count).arg(monthName));
  } else {
    // "MMMM yyyy" gives the full month name and the four-digit year in the default locale.
    list->count->setText(tr("%n patient(s) are due for recall in %1", nullptr, count)
                             .arg(locale.toString(v.recallMonthEdit->date(), QStringLiteral("MMMM yyyy"))));
  }
}

void GridSlots::loadGridLayout(int slot) {
  RecordGrid* grid = gridInSlot(slot);
  const QString& name = kLayoutFiles[static_cast<size_t>(slot)];
  bool& told = layoutTroubleTold_[static_cast<size_t>(slot)];
  auto tell = [&](const QString& text) {
    reporter_.debugTrace(view::kObject, QStringLiteral("LoadSelectedLayout"), text);
    if (told) return;
    told = true;
    ui_.message({text, tr("Labels"), MsgIcon::Exclamation, MsgButtons::Ok});
  };
  // An unreadable working copy must not take the view down: the factory
  // layout stands in, and the user hears of it once.
  QString layoutFile = workingLayout(name);
  Result<GridLayout> layout = readGridLayout(layoutFile);
  if (!layout) {
    const Failure error = layout.failure();
    // The fallback is always the application's factory copy, whichever working copy failed.
    layoutFile = practice_.appPath + QStringLiteral("/defaults/") + name;
    layout = readGridLayout(layoutFile);
    const QString crlf = QStringLiteral("\r\n");
    tell(layout ? tr("The grid layout could not be read, so the standard layout is shown instead.") + crlf + crlf +
                      error.message()
                : tr("The grid layout could not be read, nor the standard one.") + crlf + crlf + error.message() +
                      crlf + layout.failure().message());
    // With neither copy readable, this call leaves the grid untouched and sets no key field.
    if (!layout) return;
  }
  // The slot's key field is set before its rows are loaded, as showMonthList does for the month
  // lists.
  grid->setKeyField(keyFieldOf(slot == 0 ? ListKind::Patients : slot == 1 ? ListKind::Carriers : ListKind::Referrals));
  if (const auto failed = grid->loadLayout(*layout, practice_.connection); !failed)
    tell(tr("The records could not be read from the practice database.") + QStringLiteral("\r\n\r\n") + failed->reason +
         QStringLiteral("\r\n\r\n") + tr("Grid layout: %1").arg(layoutFile));
}

QString GridSlots::userLayout(const QString& name) const {
  // Empty when the practice has no user folder; then workingLayout always falls back to the shared
  // copy.
  return practice_.userFolder.isEmpty() ? QString() : practice_.userFolder + QStringLiteral("/etc/") + name;
}

QString GridSlots::workingLayout(const QString& name) const {
  const QString own = userLayout(name);
  // The user's copy is used only when it exists as a file. Otherwise the shared path is returned,
  // whether or not it exists.
  return !own.isEmpty() && QFileInfo(own).isFile() ? own : practice_.appPath + QStringLiteral("/etc/") + name;
}

QString GridSlots::layoutTarget(const QString& name, Missing missing) const {
  const QString working = workingLayout(name);
  // Missing::Left: a working copy that does not exist gives an empty path, so saveLayoutFile
  // writes nothing. With no user folder and a shared copy that may not be replaced, the result is
  // empty as well.
  if (missing == Missing::Left && !QFileInfo(working).isFile()) return {};
  // The suite's shared copy is written as long as the user may; a read-only one, or the application's
  // shipped files, are left as they are and the change becomes the user's own.
  return mayReplaceFile(working) ? working : userLayout(name);
}

void GridSlots::saveLayoutFile(RecordGrid& grid, const QString& file, const QByteArray* snapshot) {
  reporter_.debugTrace(view::kObject, QStringLiteral("SaveLayoutFile"));
  if (snapshot && grid.layoutText() == *snapshot) return;  // unchanged: not written
  // An empty target from layoutTarget stops here, before any folder is made.
  if (file.isEmpty()) return;
  // The target's folder may not exist yet, for example for a user's first own copy, so it is made
  // before the file is written.
  UserFolders::makeFolders(QFileInfo(file).absolutePath());
  grid.saveLayoutFile(file);
}

void GridSlots::saveLayouts() {
  reporter_.debugTrace(view::kObject, QStringLiteral("SaveLayouts"));
  for (int slot = 0; slot < kSlots; ++slot)
    if (layoutLoaded_[static_cast<size_t>(slot)])
      ignoringFailure("saveLayouts", [&] {
        // Missing::Left: saving never creates a layout that has no working copy.
        saveLayoutFile(*gridInSlot(slot), layoutTarget(kLayoutFiles[static_cast<size_t>(slot)], Missing::Left),
                       &layoutSnapshot_[static_cast<size_t>(slot)]);
      });
}

void GridSlots::restoreDefaultLayout(ListKind kind) {
  const auto slot = slotOf(kind);
  if (!slot || !layoutLoaded_[static_cast<size_t>(*slot)]) return;
  // The factory layout becomes the working copy, made where there was none.
  const QString& name = kLayoutFiles[static_cast<size_t>(*slot)];
  // Missing::Made: the factory copy is written even where no working copy existed. It goes to the
  // shared copy when that may be replaced, otherwise to the user's own.
  loadDefaultLayout(*gridInSlot(*slot), practice_.appPath + QStringLiteral("/defaults/") + name,
                    layoutTarget(name, Missing::Made), practice_.connection);
}

void GridSlots::popUpGridMenu(RecordGrid* grid, const QPoint& at) {
  // popupSource_ tells the menu's actions which grid was right-clicked. Expand and collapse are
  // offered only for a grid that has groups.
  popupSource_ = grid;
  view_.expandCollapseMenu->setEnabled(grid->groupCount() > 0);
  view_.showFullSsnAction->setChecked(grid->showsFullSsn());
  view_.gridMenu->popup(at);
}

void GridSlots::findNow(int slot) {
  // The patient template follows the find method combo, clamped to 0 to 4. An index of -1 from an
  // empty combo therefore uses the account number template.
  const QString findTemplate =
      slot == 0   ? kFindTemplates[static_cast<size_t>(std::clamp(view_.findMethodCombo->currentIndex(), 0, 4))]
      : slot == 1 ? QStringLiteral("corpname like string")
                  : QStringLiteral("ref_first like string and ref_last like string");
  BusyPointer busy(ui_);
  findBarInSlot(slot)->findNext(findTemplate);
}

void GridSlots::selectAll(RecordGrid* grid) {
  BusyPointer busy(ui_);
  // selectAllRows is the same routine showMonthList uses to tick a whole month.
  selectAllRows(*grid);
}

void GridSlots::clearSelection(RecordGrid* grid) {
  BusyPointer busy(ui_);
  clearRowSelection(*grid);
}

}  // namespace stelvan
