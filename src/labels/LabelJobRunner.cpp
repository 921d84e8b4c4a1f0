/*
 * Turns a label job into a checked, runnable one and words everything the user hears about it.
 * prepareStock loads the catalogue, finds the stock's geometry and checks it against its sheet,
 * the type size and any given paper, and prepareJob adds the start check. runJob and layOutSample
 * both build a LabelReport from the PreparedJob and run it through the report engine, and
 * outcomeOf copies what the report gathered into a JobOutcome. The remaining functions turn those
 * results into translated messages whose verb follows the delivery.
 */
#include "labels/LabelJobRunner.h"

#include "labels/LabelSource.h"
#include "output/PageWriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct LabelJobRunnerText {
  // The context is LabelJob, the same one the QT_TRANSLATE_NOOP texts in outsidePrintableText are
  // marked with, so tr() on those stored texts finds their translations.
  Q_DECLARE_TR_FUNCTIONS(LabelJob)
};
}  // namespace

// Row and column are 1-based and the row is tested first: with 3 across and 10 down, row 11 gives
// Row, and row 2, column 4 gives Column. Values below 1 are not tested here.
StartOutside startOutside(const LabelGeometry& stock, int row, int column) {
  if (row > stock.down) return StartOutside::Row;
  if (column > stock.across) return StartOutside::Column;
  return StartOutside::No;
}

QString startOutsideText(StartOutside outside) {
  switch (outside) {
    case StartOutside::Row:
      return LabelJobRunnerText::tr("Invalid row selection!");
    case StartOutside::Column:
      return LabelJobRunnerText::tr("Invalid column selection!");
    case StartOutside::No:
      break;
  }
  return {};
}

// Only the page size comes from the job; runJob adds progress and stop, and layOutSample runs
// without them.
ReportRunOptions PreparedJob::runOptions() const {
  ReportRunOptions run;
  run.pageWidth = paper.width;
  run.pageHeight = paper.height;
  return run;
}

std::unique_ptr<LabelReport> PreparedJob::makeReport(const QSqlDatabase& db, LabelSource* source,
                                                     ErrorReporter& reporter) const {
  return std::make_unique<LabelReport>(job, db, source, reporter);
}

// The checks return at the first failure, in this order: no stock chosen, catalogue unreadable,
// stock not in it, stock unfit for its sheet, no line of type fits, then a given paper. The job is
// taken by value so its printer area can be filled in before it is moved into the result.
Result<PreparedJob> prepareStock(LabelJob job, const std::optional<PaperSize>& paper) {
  if (job.stock.trimmed().isEmpty()) return Failure::because(LabelJobRunnerText::tr("Please select a label size!"));
  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(job.appPath, job.stocksFile);
  if (!catalogue) {
    Failure f = catalogue.failure();
    f.reason.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return f;
  }
  PreparedJob prepared;
  const std::optional<LabelGeometry> geometry = catalogue->geometry(job.stock);
  // The message names the stock by its catalogue key rather than its whole list line, and the
  // failure's file is the catalogue.
  if (!geometry)
    return Failure::because(LabelJobRunnerText::tr("No label stock %1 in the catalogue %2")
                                .arg(LabelCatalogue::keyOf(job.stock), LabelCatalogue::fileName(job.appPath)),
                            LabelCatalogue::fileName(job.appPath));
  prepared.geometry = *geometry;
  // A stock the sheet cannot hold is named as such, before its counts are used to check the start.
  if (Outcome bad = checkStock(prepared.geometry, job.stock); !bad) return *bad;
  // A composed label too small for a line of type would print blank and be counted as printed.
  if (job.templateFile.isEmpty())
    if (const QString why = LabelReport::whyNoLineFits(prepared.geometry, job.stock, job.font); !why.isEmpty())
      return Failure::because(why);
  // A template that cannot be read is said so by the job itself, as it always was.
  if (!job.templateFile.isEmpty())
    if (const Result<QList<UnknownField>> unknown = unknownFieldsInFile(job.templateFile); unknown)
      prepared.unknownFields = *unknown;
  prepared.paper = paper.value_or(paperFor(prepared.geometry, job.stock));
  if (paper)
    if (Outcome bad = checkStock(prepared.geometry, job.stock, prepared.paper); !bad) return *bad;
  // Every label is placed from the sheet's edge at the stock's own pitches: the printable width, which once
  // narrowed the columns, now only narrows a lone column, and never moves a label.
  if (job.printer.printableWidth <= 0) job.printer = PrinterArea{prepared.paper.width.toTwips(), 0, 0, 0, 0};
  prepared.job = std::move(job);
  return prepared;
}

Result<PreparedJob> prepareJob(LabelJob job, const std::optional<PaperSize>& paper) {
  Result<PreparedJob> prepared = prepareStock(std::move(job), paper);
  if (!prepared) return prepared;
  if (const StartOutside outside = startOutside(prepared->geometry, prepared->job.startRow, prepared->job.startColumn);
      outside != StartOutside::No)
    return Failure::because(startOutsideText(outside));
  return prepared;
}

JobOutcome outcomeOf(const LabelReport& report, const ReportDocument& layout, const QSqlDatabase& db) {
  JobOutcome outcome;
  outcome.layout = layout;
  outcome.layout.pages.clear();
  outcome.failure = report.failure();
  // Only what the database itself could not give is said to be the database's fault.
  outcome.failedInDatabase =
      !outcome.failure && !outcome.failure->file.isEmpty() && outcome.failure->file == db.databaseName();
  outcome.damaged = report.damagedRecords();
  outcome.missingKeys = report.missingKeys();
  outcome.printedRecalls = report.printedRecalls();
  outcome.printedKeys = report.printedKeys();
  outcome.queries = report.queriesRun();
  return outcome;
}

JobOutcome runJob(const PreparedJob& prepared, const QSqlDatabase& db, LabelSource* source, ErrorReporter& reporter,
                  PageSink& sink, const JobRunControl& control) {
  const std::unique_ptr<LabelReport> report = prepared.makeReport(db, source, reporter);
  ReportRunOptions run = prepared.runOptions();
  run.progress = control.progress;
  run.stop = control.stop;
  const ReportDocument laidOut = runReport(*report, run, sink);
  return outcomeOf(*report, laidOut, db);
}

SampleLabel layOutSample(const PreparedJob& prepared, const QSqlDatabase& db, qint64 key, ErrorReporter& reporter) {
  // The copy starts at row 1, column 1 with one copy, so the record's label is the first and only
  // label on the page, whatever the job asked for.
  PreparedJob one = prepared;
  one.job.startRow = 1;
  one.job.startColumn = 1;
  one.job.copies = 1;
  KeyListSource source({key});
  const std::unique_ptr<LabelReport> report = one.makeReport(db, &source, reporter);
  // keepAllFields is set before runReport so this run keeps them; mergedFields is read only when
  // at least one label was laid out.
  report->keepAllFields();
  SampleLabel sample;
  sample.layout = runReport(*report, one.runOptions());
  sample.failure = report->failure();
  sample.found = sample.layout.labelCount > 0;
  if (sample.found) sample.fields = report->mergedFields().entries();
  return sample;
}

QList<PrintedRecall> recallsOnSheets(const QList<PrintedRecall>& printed, const ReportDocument& layout, int first,
                                     int last) {
  // Positions are label indexes from 0 across all sheets, and perSheet is at least 1, so an empty
  // layout never divides by zero. A recall fills position to position + copies - 1 and is kept
  // when that span touches any sheet from first to last. With 30 per sheet, position 28 and 3
  // copies span sheets 0 and 1, so a range of sheet 1 alone keeps it. Copies below 1 count as 1,
  // and negative positions are never kept.
  const int perSheet = std::max(1, layout.columns * layout.rowsPerPage);
  QList<PrintedRecall> on;
  for (const PrintedRecall& recall : printed) {
    const int from = recall.position / perSheet;
    const int to = (recall.position + std::max(1, recall.copies) - 1) / perSheet;
    if (recall.position >= 0 && from <= last && to >= first) on << recall;
  }
  return on;
}

QStringList unknownFieldsText(const QString& templateFile, const QList<UnknownField>& unknown) {
  // No unknown fields gives an empty list rather than a heading over nothing. The heading's %n
  // takes the count for its plural and the template's bare file name; each field follows on its
  // own line, indented two spaces.
  if (unknown.isEmpty()) return {};
  QStringList lines{LabelJobRunnerText::tr("The template %1 names %n field(s) that do not exist; they print as typed:",
                                           nullptr, int(unknown.size()))
                        .arg(QFileInfo(templateFile).fileName())};
  for (const UnknownField& u : unknown) lines << QStringLiteral("  ") + unknownFieldText(u);
  return lines;
}

QString damagedRecordLine(const LabelReport::DamagedRecord& record) {
  return LabelJobRunnerText::tr("%1: %2").arg(record.record, record.fields.join(QStringLiteral("; ")));
}

namespace {

QString inches(double value) { return LabelJobRunnerText::tr("%1 in").arg(QLocale().toString(value, 'f', 2)); }

}  // namespace

// The deliveries differ only in the verb. File is answered after the switch, so every path returns
// a text, and %Ln puts the count in the user's locale and picks the plural.
QString damagedRecordsHeading(qsizetype count, JobDelivery delivery) {
  const int n = int(count);
  switch (delivery) {
    case JobDelivery::Preview:
      return LabelJobRunnerText::tr(
          "%Ln record(s) laid out with fields left blank or cut short, because their data could not be "
          "printed as it stands:",
          nullptr, n);
    case JobDelivery::Print:
      return LabelJobRunnerText::tr(
          "%Ln record(s) printed with fields left blank or cut short, because their data could not be "
          "printed as it stands:",
          nullptr, n);
    case JobDelivery::File:
      break;
  }
  return LabelJobRunnerText::tr(
      "%Ln record(s) written with fields left blank or cut short, because their data could not be "
      "printed as it stands:",
      nullptr, n);
}

QString withoutBarcodeText(int labels, const QString& why, JobDelivery delivery) {
  switch (delivery) {
    case JobDelivery::Preview:
      return LabelJobRunnerText::tr(
                 "%Ln label(s) laid out without the barcode, which would not scan in the room left: %1. A larger "
                 "stock, smaller type or a QR code makes room.",
                 nullptr, labels)
          .arg(why);
    case JobDelivery::Print:
      return LabelJobRunnerText::tr(
                 "%Ln label(s) printed without the barcode, which would not scan in the room left: %1. A larger "
                 "stock, smaller type or a QR code makes room.",
                 nullptr, labels)
          .arg(why);
    case JobDelivery::File:
      break;
  }
  return LabelJobRunnerText::tr(
             "%Ln label(s) written without the barcode, which would not scan in the room left: %1. A larger "
             "stock, smaller type or a QR code makes room.",
             nullptr, labels)
      .arg(why);
}

// Nothing is said when the layout carries no barcodes or holdsBarcodes accepts the file. Otherwise
// the file is named with its suffix in lower case, so Labels.TXT is reported as a .txt file.
QString barcodesLeftOutText(const ReportDocument& layout, const QString& file) {
  if (!layout.carriesBarcodes || holdsBarcodes(file)) return {};
  return LabelJobRunnerText::tr("The barcodes are left out of %1: a .%2 file cannot hold them (PDF and HTML do).")
      .arg(QFileInfo(file).fileName(), QFileInfo(file).suffix().toLower());
}

// The names may be fewer than the labels. When labels exceeds the names given, ", ..." marks the
// rest, so 5 labels with 3 names read "A, B, C, ...".
QString linesLeftOutText(int labels, const QStringList& records) {
  return LabelJobRunnerText::tr(
             "%Ln label(s) have more text than fits even in 6 pt type (%1%2): a larger stock keeps it", nullptr, labels)
      .arg(records.join(QStringLiteral(", ")), labels > records.size() ? QStringLiteral(", ...") : QString());
}

// The kind picks the noun, and Patients, Birthday and Recall all take the patient wording. Keys
// are joined in the order given, and %Ln takes their count.
QString missingRecordsText(ListKind kind, const QList<qint64>& keys) {
  QStringList numbers;
  for (const qint64 key : keys) numbers << QString::number(key);
  const int n = int(keys.size());
  const QString listed = numbers.join(QStringLiteral(", "));
  switch (kind) {
    case ListKind::Carriers:
      return LabelJobRunnerText::tr("No labels for %Ln carriers: the practice database has no such records: %1",
                                    nullptr, n)
          .arg(listed);
    case ListKind::Referrals:
      return LabelJobRunnerText::tr("No labels for %Ln referral sources: the practice database has no such records: %1",
                                    nullptr, n)
          .arg(listed);
    default:
      return LabelJobRunnerText::tr("No labels for %Ln patients: the practice database has no such records: %1",
                                    nullptr, n)
          .arg(listed);
  }
}

QString printJobTitle(const LabelJob& job) {
  const QLocale locale;
  switch (job.kind) {
    case ListKind::Birthday:
      return LabelJobRunnerText::tr("Stelvan - Birthday labels, %1").arg(locale.monthName(job.birthdayMonth.month()));
    case ListKind::Recall:
      return LabelJobRunnerText::tr("Stelvan - Recall labels, %1")
          .arg(locale.toString(job.recallMonth, QStringLiteral("MMMM yyyy")));
    case ListKind::Carriers:
      return LabelJobRunnerText::tr("Stelvan - Insurance carrier labels");
    case ListKind::Referrals:
      return LabelJobRunnerText::tr("Stelvan - Referral source labels");
    default:
      return LabelJobRunnerText::tr("Stelvan - Patient labels");
  }
}

// A birthday list limited to years names the range from the years of firstYear and lastYear.
// Patient, carrier and referral lists share one plain text.
QString nothingToPrintText(const LabelJob& job) {
  const QLocale locale;
  switch (job.kind) {
    case ListKind::Birthday:
      if (job.withinYears)
        return LabelJobRunnerText::tr("No patient has a birthday in %1 born %2 to %3")
            .arg(locale.monthName(job.birthdayMonth.month()))
            .arg(job.firstYear.year())
            .arg(job.lastYear.year());
      return LabelJobRunnerText::tr("No patient has a birthday in %1").arg(locale.monthName(job.birthdayMonth.month()));
    case ListKind::Recall:
      return LabelJobRunnerText::tr("No recall falls due in %1")
          .arg(locale.toString(job.recallMonth, QStringLiteral("MMMM yyyy")));
    default:
      return LabelJobRunnerText::tr("No records to print");
  }
}

QString outsidePrintableText(const LabelGeometry& stock, const PaperSize& paper, const PrinterMargins& margins,
                             const QString& queue) {
  // The outer edges of the outermost labels, from the sheet's edges, against the strips the printer cannot ink.
  const double leftEdge = stock.sideMargin.toInches();
  const double rightEdge = (stock.sideMargin + stock.acrossPitch * (stock.across - 1) + stock.width).toInches();
  const double topEdge = stock.topMargin.toInches();
  const double bottomEdge = (stock.topMargin + stock.downPitch * (stock.down - 1) + stock.height).toInches();
  // Margins come rounded to hundredths of an inch: less than half of one is no strip.
  constexpr double kLeast = 0.005;
  struct Strip {
    double inches;
    const char* where;
  };
  const Strip strips[] = {
      {margins.left - leftEdge, QT_TRANSLATE_NOOP("LabelJob", "the outer %1 of the left column")},
      {rightEdge - (paper.width.toInches() - margins.right),
       QT_TRANSLATE_NOOP("LabelJob", "the outer %1 of the right column")},
      {margins.top - topEdge, QT_TRANSLATE_NOOP("LabelJob", "the outer %1 of the top row")},
      {bottomEdge - (paper.height.toInches() - margins.bottom),
       QT_TRANSLATE_NOOP("LabelJob", "the outer %1 of the bottom row")},
  };
  QStringList parts;
  // Strips below kLeast are dropped, including negative ones where the labels stay inside the
  // margins. Each kept text is translated under the LabelJob context it was marked with.
  for (const Strip& strip : strips)
    if (strip.inches >= kLeast) parts << LabelJobRunnerText::tr(strip.where).arg(inches(strip.inches));
  if (parts.isEmpty()) return {};
  // Two or more parts are joined as "A, B and C": all but the last with commas, then the
  // translated "and".
  QString said = parts.size() == 1
                     ? parts.front()
                     : LabelJobRunnerText::tr("%1 and %2")
                           .arg(QStringList(parts.mid(0, parts.size() - 1)).join(QStringLiteral(", ")), parts.back());
  // parts is not empty here, so the first character exists. It is capitalised because each part
  // starts as a mid-sentence phrase.
  said[0] = said[0].toUpper();
  return LabelJobRunnerText::tr("%1 is outside what %2 prints.", nullptr, int(parts.size())).arg(said, queue);
}

}  // namespace stelvan
