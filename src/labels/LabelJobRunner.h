#pragma once
// The one road every label job takes, from the view, its preview or the batch tool: the stock found and
// checked against its sheet, the start checked against the stock, the report run on the stock's own sheet,
// and what happened worded once. Each caller keeps only what is its own (the view its dialogs and balloon
// tips, the batch tool its exit codes and standard error).

#include "core/Failure.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelJob.h"
#include "labels/LabelReport.h"
#include "merge/TemplateCheck.h"
#include "output/PrinterMargins.h"
#include "report/ReportEngine.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace stelvan {

class ErrorReporter;
class LabelSource;

// Where the labels go, which is all the wording after a job depends on.
enum class JobDelivery { Preview, Print, File };

// A start position the stock has no room for.
enum class StartOutside { No, Row, Column };
StartOutside startOutside(const LabelGeometry& stock, int row, int column);
// "Invalid row selection!" or "Invalid column selection!"; empty for a start on the sheet.
QString startOutsideText(StartOutside outside);

// A job checked and ready to run: its stock found and fit for its paper, its start on the sheet.
struct PreparedJob {
  LabelJob job;  // its stock is the catalogue's whole list line
  LabelGeometry geometry;
  PaperSize paper;  // the sheet the labels are laid out on: the stock's own unless the job named another
  // The template's bracketed texts that name no field: they would print as typed, so each road names them.
  QList<UnknownField> unknownFields;

  // Every label placed from this paper's edge, whatever the printer.
  ReportRunOptions runOptions() const;
  std::unique_ptr<LabelReport> makeReport(const QSqlDatabase& db, LabelSource* source, ErrorReporter& reporter) const;
};

// The stock named by the job's list line, read from the catalogue (and the user's stocks) and checked against
// the paper (the stock's own sheet when none is given). The failure says what the user is told.
Result<PreparedJob> prepareStock(LabelJob job, const std::optional<PaperSize>& paper = std::nullopt);
// The same, and the start checked against the stock.
Result<PreparedJob> prepareJob(LabelJob job, const std::optional<PaperSize>& paper = std::nullopt);

// What a run laid out and what the user hears of it.
struct JobOutcome {
  ReportDocument layout;  // the counts; the pages went to the sink
  Outcome failure;        // the records could not be read: the pages are not the job's labels
  bool failedInDatabase = false;
  QList<LabelReport::DamagedRecord> damaged;
  QList<qint64> missingKeys;  // records picked by number that the database does not hold
  QList<PrintedRecall> printedRecalls;
  PrintedKeys printedKeys;  // every record given a label, for the label log
  int queries = 0;
};

struct JobRunControl {
  std::function<void(int labels, int sheets)> progress;
  const std::atomic<bool>* stop = nullptr;
};

// Runs a prepared job's report into the sink.
JobOutcome runJob(const PreparedJob& prepared, const QSqlDatabase& db, LabelSource* source, ErrorReporter& reporter,
                  PageSink& sink, const JobRunControl& control = {});
// One label of the job for the record with that number, laid out as the job lays it out, with every merge
// field's value for that record: what a template's editor shows while the template is written.
struct SampleLabel {
  ReportDocument layout;  // its one page kept
  std::vector<MergeField> fields;
  Outcome failure;     // the record could not be read
  bool found = false;  // the database holds the record
};
SampleLabel layOutSample(const PreparedJob& prepared, const QSqlDatabase& db, qint64 key, ErrorReporter& reporter);
// What a report that ran elsewhere (in the preview) laid out, told the same way.
JobOutcome outcomeOf(const LabelReport& report, const ReportDocument& layout, const QSqlDatabase& db);

// The recall labels that were on sheets first to last (from 0), each patient once: a page range printed
// clears the dates of the patients it printed, and no others.
QList<PrintedRecall> recallsOnSheets(const QList<PrintedRecall>& printed, const ReportDocument& layout, int first,
                                     int last);

// The job's messages, each worded once.
// "patient 12 (Adams, Ann): Ins1Type: carrier 3 has the insurance type "X", which is no number"
QString damagedRecordLine(const LabelReport::DamagedRecord& record);
// "3 records were printed with fields left blank or cut short, because their data could not be printed as it
// stands:"
QString damagedRecordsHeading(qsizetype count, JobDelivery delivery);
// Labels laid out without their barcode for want of room, and why for the first of them.
QString withoutBarcodeText(int labels, const QString& why, JobDelivery delivery);
// A file that cannot hold the barcodes the labels carry; empty when it can or they carry none.
QString barcodesLeftOutText(const ReportDocument& layout, const QString& file);
// Labels that could not hold all their lines even in the smallest type.
QString linesLeftOutText(int labels, const QStringList& records);
// Records picked by number that the practice does not hold: "Patient 99 is not in the practice database".
QString missingRecordsText(ListKind kind, const QList<qint64>& keys);
// The template's texts that name no field, a heading and a line for each:
// "The template PatientLabels.rtf names fields that do not exist; they print as typed:"
QStringList unknownFieldsText(const QString& templateFile, const QList<UnknownField>& unknown);
// The job's name in the print queue: what was printed, for whom to find it there.
QString printJobTitle(const LabelJob& job);
// A list that gave no labels: "No recall falls due in March 2026".
QString nothingToPrintText(const LabelJob& job);
// The strips of the stock's outer labels a printer cannot ink, where there are any: "The outer 0.06 in of the
// right column is outside what QUEUE prints." Nothing moves for them; the user is told once.
QString outsidePrintableText(const LabelGeometry& stock, const PaperSize& paper, const PrinterMargins& margins,
                             const QString& queue);

}  // namespace stelvan
