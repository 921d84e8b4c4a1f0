/*
 * Turns a find template and the typed text into a list condition and runs it on the grid's list.
 * parseFindCondition takes the field names from the template. findInGrid picks the match mode from
 * the template's joining word, splits the text into one or two values, and searches from just
 * after the last found record.
 */
#include "view/FindRecords.h"

#include "database/ListCollation.h"
#include "grid/RecordGrid.h"

#include <QStringList>

#include <algorithm>

namespace stelvan {

std::pair<QString, QString> parseFindCondition(const QString& templ) {
  // Plain form: the first word and the fifth word name the fields. "ptnum = integer" has only
  // three words, so it gives ptnum alone.
  if (!templ.contains(QLatin1Char('['))) {
    const QStringList items = templ.split(QLatin1Char(' '));
    return {items.value(0), items.size() > 4 ? items.value(4) : QString()};
  }
  const qsizetype open = templ.indexOf(QLatin1Char('['));
  const qsizetype close = templ.indexOf(QLatin1Char(']'), open);
  if (close < 0) return {templ.mid(open + 1), QString()};
  const QString first = templ.mid(open + 1, close - open - 1);
  // Bracketed form: "[first name] like string and [last name] like string" leaves "like string and
  // [last name] like string" after the first bracket. Words 3 up to the third from last give "last
  // name".
  const QStringList items = templ.mid(close + 2).split(QLatin1Char(' '));
  QString second;
  for (qsizetype i = 3; i <= items.size() - 3; ++i) second += items[i] + QLatin1Char(' ');
  second = second.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  return {first, second};
}

int findInGrid(RecordGrid& grid, const QString& templ, const QString& text, int& lastFound, bool& newSearch) {
  using Mode = ListCondition::Mode;
  const QString lower = templ.toLower();
  Mode mode = Mode::Prefix;
  // The test is made on the lowered template, so the "Or" in the phone template selects Any.
  if (lower.contains(QLatin1String(" and ")))
    mode = Mode::All;
  else if (lower.contains(QLatin1String(" or ")))
    mode = Mode::Any;
  else if (lower.contains(QLatin1String(" in ")))
    mode = Mode::Contains;
  auto [field1, field2] = parseFindCondition(templ);

  QString value1, value2;
  if (mode == Mode::Prefix || mode == Mode::Contains) {
    value1 = text.trimmed().toLower();
  } else if (mode == Mode::All && !text.contains(QLatin1Char(',')) && text.contains(QLatin1Char(' '))) {
    const QStringList items = text.split(QLatin1Char(' '));
    value1 = items[0].toLower();
    if (items.size() == 2) value2 = items[1].trimmed().toLower();
  } else if (mode == Mode::All) {
    // "smith, jo" gives smith for the second field and jo for the first.
    const QStringList items = text.split(QLatin1Char(','));
    value2 = items[0].toLower();
    if (items.size() == 2) {
      value1 = items[1].trimmed().toLower();
    } else {
      // A last name alone: a prefix search on the second field.
      mode = Mode::Prefix;
      field1 = field2;
      value1 = value2;
    }
  } else {
    const QStringList items = text.split(QLatin1Char(' '));
    value1 = items[0].toLower();
    if (items.size() == 2) value2 = items[1].trimmed().toLower();
  }

  // Columns are looked up once; a name the list lacks matches nothing.
  ListWindow& list = grid.list();
  ListCondition condition;
  condition.mode = mode;
  condition.field1 = list.fieldIndex(field1);
  condition.field2 = field2.isEmpty() ? -1 : list.fieldIndex(field2);
  condition.value1 = foldedForFind(value1);
  condition.value2 = foldedForFind(value2);
  if (condition.field1 < 0 || (!field2.isEmpty() && condition.field2 < 0)) {
    newSearch = false;
    return 0;
  }
  // The database searches every record, those in collapsed groups too, from the one after the last found, in
  // the order shown; positions count records from 1.
  const int count = grid.recordCount();
  bool wrapAllowed = !newSearch;
  // lastFound is a 1-based place, and find searches after the 0-based index it is given. A last
  // find at place 5 gives start 6 and find(4), which covers the records after the fifth.
  int start = newSearch ? 1 : lastFound + 1;
  if (start > count) start = 1;
  std::optional<int> found;
  try {
    found = list.find(start - 2, condition);
    // The wrap runs once, from before the first record, and only when this search went on from an
    // earlier one rather than starting at the top.
    if (!found && wrapAllowed && start > 1) found = list.find(-1, condition);
  } catch (const DatabaseError& e) {
    qCWarning(lcStelvan, "find: %s", qPrintable(e.description()));
  }
  // A miss also ends the new search, so the next press may wrap.
  newSearch = false;
  if (!found) return 0;
  grid.revealRecord(*found);
  grid.showFound(*found);
  lastFound = *found + 1;
  return lastFound;
}

}  // namespace stelvan
