/*
 * Shows the birthday and recall month lists: each list's query is built from the view's month
 * pickers, its rows fill that list's grid under a fixed set of columns, every row is ticked, and a
 * count line names the month. wireMonthLists connects each list's find bar and grid to find,
 * select-all and clear, and runs showMonthList again when a month, a year or the within-years tick
 * changes, but only while that list is the shown kind. A failed read leaves the grid with columns
 * and no rows, puts the error in the count line and reports it.
 */
#include "view/StelvanPrivate.h"

#include "grid/GridLayout.h"
#include "grid/GridTools.h"
#include "grid/RecordGrid.h"
#include "labels/LabelQueries.h"
#include "view/FindBar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>

namespace stelvan {

using namespace view;

namespace {

// The columns a month's patients are shown in: who, the date that put them in the month, where they live.
GridLayout monthLayout(const char* dateColumn, const char* dateCaption) {
  // Only the fourth column differs between the two lists: its field and caption come from the
  // arguments, so birthday and recall share every other column.
  GridLayout layout;
  const struct {
    const char* field;
    const char* caption;
    int width;
  } columns[] = {{"PtNum", "Account", 70},        {"LastNam", "Last Name", 120},
                 {"FirstNam", "First Name", 100}, {dateColumn, dateCaption, 90},
                 {"Address1", "Address", 160},    {"City", "City", 110},
                 {"State", "State", 45},          {"ZIP", "Zip", 70},
                 {"HomPhone", "Home Phone", 100}};
  // Each column is added visible, with its width, in table order.
  for (const auto& c : columns)
    layout.columns.push_back({QLatin1String(c.field), QLatin1String(c.caption), true, c.width, 0});
  return layout;
}

}  // namespace

// Only Birthday and Recall have a month list; any other kind gives null, which showMonthList takes
// as nothing to show.
StelvanView::MonthList* Stelvan::Impl::monthListOf(ListKind kind) const {
  if (kind == ListKind::Birthday) return &view->birthdayList;
  if (kind == ListKind::Recall) return &view->recallList;
  return nullptr;
}

void Stelvan::Impl::showMonthList(ListKind kind) {
  StelvanView::MonthList* list = monthListOf(kind);
  // Without a valid connection nothing is queried and the grid keeps what it had.
  if (!list || !connection.isValid()) return;
  const StelvanView& v = *view;
  // The dialect is taken from the connection so the month query is written for that database.
  const SqlDialect dialect = SqlDialect::of(connection);
  // Month names in the count line are always English, whatever the system locale.
  const QLocale english(QLocale::English);
  const bool birthdays = kind == ListKind::Birthday;
  // The birthday query takes the month and, when within years is ticked, the first and last year
  // as bounds; the recall query takes only the month.
  const SqlStatement month =
      birthdays ? birthdayListSQL(dialect, v.birthdayMonthEdit->date(), v.withinYearsCheck->isChecked(),
                                  v.firstYearEdit->date(), v.lastYearEdit->date())
                : recallListSQL(dialect, v.recallMonthEdit->date());
  Recordset rows;
  try {
    rows = Recordset::open(connection, month);
  } catch (const DatabaseError& e) {
    // On a read error the grid is still given the columns, with an empty row set.
    list->grid->showRows(monthLayout(birthdays ? "BirthDay" : "Recall", birthdays ? "Birthday" : "Recall"), {});
    list->count->setText(QStringLiteral("The patients could not be read: ") + e.description());
    reporter.reportError(kObject, QStringLiteral("ShowMonthList"), e.description());
    return;
  }
  // The count is read before the rows are moved into the grid.
  const int count = rows.recordCount();
  list->grid->showRows(monthLayout(birthdays ? "BirthDay" : "Recall", birthdays ? "Birthday" : "Recall"),
                       std::move(rows));
  // The whole month is ticked: printing without a look prints it all, as it always did.
  selectAllRows(*list->grid);
  // For example, a count of 1 gives "1 patient has a birthday in March" and 3 gives "3 patients
  // have ...".
  const QString patients = count == 1 ? QStringLiteral("1 patient") : QStringLiteral("%1 patients").arg(count);
  if (birthdays) {
    QString text = patients + (count == 1 ? QStringLiteral(" has") : QStringLiteral(" have")) +
                   QStringLiteral(" a birthday in ") + english.monthName(v.birthdayMonthEdit->date().month());
    // With the tick set, the years of the two pickers are added, as in ", born from 1950 to 1960".
    if (v.withinYearsCheck->isChecked())
      text +=
          QStringLiteral(", born from %1 to %2").arg(v.firstYearEdit->date().year()).arg(v.lastYearEdit->date().year());
    list->count->setText(text);
  } else {
    // The recall line names the month with its four-digit year, since the recall picker is one
    // month of one year.
    list->count->setText(patients + (count == 1 ? QStringLiteral(" is") : QStringLiteral(" are")) +
                         QStringLiteral(" due for recall in ") +
                         english.toString(v.recallMonthEdit->date(), QStringLiteral("MMMM yyyy")));
  }
}

void Stelvan::Impl::wireMonthLists() {
  const StelvanView& v = *view;
  for (const ListKind kind : {ListKind::Birthday, ListKind::Recall}) {
    StelvanView::MonthList* list = monthListOf(kind);
    RecordGrid* grid = list->grid;
    FindBar* find = list->find;
    // A month list's find always searches by first and last name, whatever the find method combo
    // says.
    QObject::connect(find, &FindBar::findRequested, q, [this, find] {
      BusyPointer busy(*ui);
      find->findNext(QStringLiteral("firstnam like string and lastnam like string"));
    });
    QObject::connect(find, &FindBar::selectAllRequested, q, [this, grid] { selectAll(grid); });
    QObject::connect(find, &FindBar::deselectAllRequested, q, [this, grid] { clearSelection(grid); });
    // The grid's own select-all request goes to the same handler as the find bar's.
    QObject::connect(grid, &RecordGrid::selectAllRequested, q, [this, grid] { selectAll(grid); });
  }
  // The count follows the month as it is picked.
  auto birthdays = [this] {
    if (shownKind() == ListKind::Birthday) showMonthList(ListKind::Birthday);
  };
  QObject::connect(v.birthdayMonthEdit, &QDateEdit::dateChanged, q, birthdays);
  QObject::connect(v.firstYearEdit, &QDateEdit::dateChanged, q, birthdays);
  QObject::connect(v.lastYearEdit, &QDateEdit::dateChanged, q, birthdays);
  QObject::connect(v.withinYearsCheck, &QCheckBox::toggled, q, birthdays);
  QObject::connect(v.recallMonthEdit, &QDateEdit::dateChanged, q, [this] {
    if (shownKind() == ListKind::Recall) showMonthList(ListKind::Recall);
  });
}

}  // namespace stelvan
