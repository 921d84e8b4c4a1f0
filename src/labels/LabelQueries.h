#pragma once
// The statements of the label report and the recall clearing: each is one
// text that both engines answer alike, with every value bound.

#include "core/Failure.h"
#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "labels/LabelJob.h"

#include <functional>
#include <optional>

namespace stelvan {

// The practice table a list kind's labels are read from.
QString labelTableOf(ListKind kind);
// The records of a list kind, with their numbers (PtNum, InsNum or RefNum); with keys, only the records
// with those numbers; without, the whole table.
SqlStatement buildLabelSQL(ListKind kind, const QVariantList& keys = {});
// Patients born in the month of dobMonth, optionally within the years of start and end.
SqlStatement birthdayListSQL(const SqlDialect& dialect, const QDate& dobMonth, bool withinYears, const QDate& start,
                             const QDate& end);
// Patients whose recall date falls in the month of date.
SqlStatement recallListSQL(const SqlDialect& dialect, const QDate& date);
// How many patients have a recall date in the month of date.
SqlStatement recallCountSQL(const SqlDialect& dialect, const QDate& date);

// A recall label laid out: the patient, and the recall date as it was read for the label.
struct PrintedRecall {
  qint64 patient = 0;
  QVariant recall;
  int position = -1;  // the label's place in the run, from 0, counting the positions passed over
  int copies = 1;     // its copies follow it
};
struct RecallsCleared {
  int cleared = 0;
  int leftAlone = 0;  // changed or cleared by another workstation since the labels were read
};
// Clears the recall dates the labels were printed for, in one transaction: a patient's date is cleared
// only while it is still the date printed. beforeKeeping is given the dates cleared before the change is
// kept; a failure there, as any other, changes nothing.
Result<RecallsCleared> clearPrintedRecalls(
    const QSqlDatabase& db, QList<PrintedRecall> printed,
    const std::function<Outcome(const QList<PrintedRecall>&)>& beforeKeeping = {});

}  // namespace stelvan
