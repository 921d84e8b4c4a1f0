#include "view/FindRecords.h"

#include "grid/RecordGrid.h"

#include <QStringList>

#include <algorithm>

namespace stelvan {

std::pair<QString, QString> parseFindCondition(const QString& templ) {
  if (!templ.contains(QLatin1Char('['))) {
    const QStringList items = templ.split(QLatin1Char(' '));
    return {items.value(0), items.size() > 4 ? items.value(4) : QString()};
  }
  const qsizetype open = templ.indexOf(QLatin1Char('['));
  const qsizetype close = templ.indexOf(QLatin1Char(']'), open);
  if (close < 0) return {templ.mid(open + 1), QString()};
  const QString first = templ.mid(open + 1, close - open - 1);
  const QStringList items = templ.mid(close + 2).split(QLatin1Char(' '));
  QString second;
  for (qsizetype i = 3; i <= items.size() - 3; ++i) second += items[i] + QLatin1Char(' ');
  second = second.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  return {first, second};
}

namespace {

enum class Mode { Prefix, Contains, All, Any };

// Text as finding compares it: without case, and with every accent dropped, so "Ines" finds "Inés" and
// "ines" finds "INÉS". Most names are plain ASCII and only lowered.
QString folded(const QString& text) {
  if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) return text.toLower();
  QString out;
  const QString decomposed = text.normalized(QString::NormalizationForm_KD);
  out.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.toCaseFolded();
}

bool startsWith(const QString& field, const QString& value) { return folded(field).startsWith(value); }

}  // namespace

int findInGrid(RecordGrid& grid, const QString& templ, const QString& text, int& lastFound, bool& newSearch) {
  const QString lower = templ.toLower();
  Mode mode = Mode::Prefix;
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

  value1 = folded(value1);
  value2 = folded(value2);
  // Columns are looked up once; a name the record set lacks matches nothing.
  const int column1 = grid.recordset().fieldIndex(field1);
  const int column2 = field2.isEmpty() ? -1 : grid.recordset().fieldIndex(field2);
  if (column1 < 0 || (!field2.isEmpty() && column2 < 0)) {
    newSearch = false;
    return 0;
  }
  // Every record is searched, those in collapsed groups too; positions count records in the order shown.
  const std::vector<int>& order = grid.recordsInOrder();
  const int count = static_cast<int>(order.size());
  bool wrapAllowed = !newSearch;
  int start = newSearch ? 1 : lastFound + 1;
  if (start > count) start = 1;
  int found = 0;
  for (;;) {
    for (int p = start; p <= count && !found; ++p) {
      const int record = order[static_cast<size_t>(p - 1)];
      const QString f1 = grid.fieldText(record, column1);
      const QString f2 = column2 < 0 ? QString() : grid.fieldText(record, column2);
      bool match = false;
      switch (mode) {
        case Mode::Prefix:
          match = startsWith(f1, value1);
          break;
        case Mode::Contains:
          match = folded(f1).contains(value1);
          break;
        case Mode::All:
          match = startsWith(f1, value1) && startsWith(f2, value2);
          break;
        case Mode::Any:
          match = value2.isEmpty() ? startsWith(f1, value1) || startsWith(f2, value1)
                                   : startsWith(f1, value1) || startsWith(f2, value2);
          break;
      }
      if (match) found = p;
    }
    if (found || !wrapAllowed) break;
    wrapAllowed = false;
    start = 1;
  }
  if (found) {
    const int record = order[static_cast<size_t>(found - 1)];
    grid.revealRecord(record);
    grid.showFound(record);
    lastFound = found;
  }
  newSearch = false;
  return found;
}

}  // namespace stelvan
