#pragma once
// The statements of the label report and the recall clearing: each is one
// text that both engines answer alike, with every value bound.

#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "labels/LabelJob.h"

#include <optional>

namespace stelvan {

// The records of a list kind; with a key, only the record with that
// number (PtNum, InsNum or RefNum); without, the whole table.
// The practice table a list kind's labels are read from.
QString labelTableOf(ListKind kind);
SqlStatement buildLabelSQL(ListKind kind, std::optional<qint64> key = std::nullopt);
// Patients born in the month of dobMonth, optionally within the years of start and end.
SqlStatement birthdayListSQL(const SqlDialect& dialect, const QDate& dobMonth, bool withinYears, const QDate& start,
                             const QDate& end);
// Patients whose recall date falls in the month of date.
SqlStatement recallListSQL(const SqlDialect& dialect, const QDate& date);
// How many patients have a recall date in the month of date.
SqlStatement recallCountSQL(const SqlDialect& dialect, const QDate& date);
// Clears the recall dates of the month of date.
SqlStatement clearRecallSQL(const SqlDialect& dialect, const QDate& date);

}  // namespace stelvan
