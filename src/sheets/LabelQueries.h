#pragma once
// The statements of the label report and the recall clearing: each is one
// text that both engines answer alike, with every value bound.

#include "components/Recordset.h"
#include "components/SqlDialect.h"

#include <optional>

namespace stelvan {

// The records of a list kind (0..4); with a key, only the record with that
// number (PtNum, InsNum or RefNum); without, the whole table.
SqlStatement BuildLabelSQL(int kind, std::optional<qint64> key = std::nullopt);
// Patients born in the month of dobMonth, optionally within the years of start and end.
SqlStatement BirthdayListSQL(const SqlDialect& dialect, const QDate& dobMonth, bool withinYears, const QDate& start,
                             const QDate& end);
// Patients whose recall date falls in the month of date.
SqlStatement RecallListSQL(const SqlDialect& dialect, const QDate& date);
// Clears the recall dates of the month of date.
SqlStatement ClearRecallSQL(const SqlDialect& dialect, const QDate& date);

}  // namespace stelvan
