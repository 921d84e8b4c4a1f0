#include "labels/LabelJobRunner.h"

#include "labels/LabelSource.h"
#include "output/PageWriter.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace stelvan {

StartOutside startOutside(const LabelGeometry& stock, int row, int column) {
  if (row > stock.down) return StartOutside::Row;
  if (column > stock.across) return StartOutside::Column;
  return StartOutside::No;
}

QString startOutsideText(StartOutside outside) {
  switch (outside) {
    case StartOutside::Row:
      return QStringLiteral("Invalid row selection!");
    case StartOutside::Column:
      return QStringLiteral("Invalid column selection!");
    case StartOutside::No:
      break;
  }
  return {};
}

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

Result<PreparedJob> prepareStock(LabelJob job, const std::optional<PaperSize>& paper) {
  if (job.stock.trimmed().isEmpty()) return Failure::because(QStringLiteral("Please select a label size!"));
  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(job.appPath, job.stocksFile);
  if (!catalogue) {
    Failure f = catalogue.failure();
    f.reason.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return f;
  }
  PreparedJob prepared;
  const std::optional<LabelGeometry> geometry = catalogue->geometry(job.stock);
  if (!geometry)
    return Failure::because(QStringLiteral("No label stock %1 in the catalogue %2")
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
  PreparedJob one = prepared;
  one.job.startRow = 1;
  one.job.startColumn = 1;
  one.job.copies = 1;
  KeyListSource source({key});
  const std::unique_ptr<LabelReport> report = one.makeReport(db, &source, reporter);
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
  if (unknown.isEmpty()) return {};
  QStringList lines{QStringLiteral("The template %1 names %2 that %3 not exist; %4 as typed:")
                        .arg(QFileInfo(templateFile).fileName(),
                             unknown.size() == 1 ? QStringLiteral("a field") : QStringLiteral("fields"),
                             unknown.size() == 1 ? QStringLiteral("does") : QStringLiteral("do"),
                             unknown.size() == 1 ? QStringLiteral("it prints") : QStringLiteral("they print"))};
  for (const UnknownField& u : unknown) lines << QStringLiteral("  ") + unknownFieldText(u);
  return lines;
}

QString damagedRecordLine(const LabelReport::DamagedRecord& record) {
  return record.record + QStringLiteral(": ") + record.fields.join(QStringLiteral("; "));
}

namespace {

QString deliveredVerb(JobDelivery delivery, bool one) {
  const QString was = one ? QStringLiteral("was") : QStringLiteral("were");
  switch (delivery) {
    case JobDelivery::Preview:
      return was + QStringLiteral(" laid out");
    case JobDelivery::Print:
      return was + QStringLiteral(" printed");
    case JobDelivery::File:
      return was + QStringLiteral(" written");
  }
  return was;
}

QString inches(double value) { return QLocale(QLocale::English).toString(value, 'f', 2) + QStringLiteral(" in"); }

}  // namespace

QString damagedRecordsHeading(qsizetype count, JobDelivery delivery) {
  if (count == 1)
    return QStringLiteral(
               "One record %1 with fields left blank or cut short, because its data could not be printed "
               "as it stands:")
        .arg(deliveredVerb(delivery, true));
  return QStringLiteral(
             "%1 records %2 with fields left blank or cut short, because their data could not be printed "
             "as it stands:")
      .arg(QLocale(QLocale::English).toString(count), deliveredVerb(delivery, false));
}

QString withoutBarcodeText(int labels, const QString& why, JobDelivery delivery) {
  return QStringLiteral(
             "%1 %2 without the barcode, which would not scan in the room left: %3. A larger stock, "
             "smaller type or a QR code makes room.")
      .arg(labels == 1 ? QStringLiteral("1 label") : QStringLiteral("%1 labels").arg(labels),
           deliveredVerb(delivery, labels == 1), why);
}

QString barcodesLeftOutText(const ReportDocument& layout, const QString& file) {
  if (!layout.carriesBarcodes || holdsBarcodes(file)) return {};
  return QStringLiteral("The barcodes are left out of %1: a .%2 file cannot hold them (PDF and HTML do).")
      .arg(QFileInfo(file).fileName(), QFileInfo(file).suffix().toLower());
}

QString linesLeftOutText(int labels, const QStringList& records) {
  return QStringLiteral("%1 more text than fits even in 6 pt type (%2%3): a larger stock keeps it")
      .arg(labels == 1 ? QStringLiteral("1 label has") : QStringLiteral("%1 labels have").arg(labels),
           records.join(QStringLiteral(", ")), labels > records.size() ? QStringLiteral(", ...") : QString());
}

QString missingRecordsText(ListKind kind, const QList<qint64>& keys) {
  const QString what = kind == ListKind::Carriers    ? QStringLiteral("carrier")
                       : kind == ListKind::Referrals ? QStringLiteral("referral source")
                                                     : QStringLiteral("patient");
  QStringList numbers;
  for (const qint64 key : keys) numbers << QString::number(key);
  if (keys.size() == 1)
    return QStringLiteral("No label for %1 %2: the practice database has no such record").arg(what, numbers.front());
  return QStringLiteral("No labels for %1 %2s: the practice database has no such records: %3")
      .arg(QLocale(QLocale::English).toString(keys.size()), what, numbers.join(QStringLiteral(", ")));
}

QString printJobTitle(const LabelJob& job) {
  const QLocale english(QLocale::English);
  switch (job.kind) {
    case ListKind::Birthday:
      return QStringLiteral("Stelvan - Birthday labels, ") + english.monthName(job.birthdayMonth.month());
    case ListKind::Recall:
      return QStringLiteral("Stelvan - Recall labels, ") +
             english.toString(job.recallMonth, QStringLiteral("MMMM yyyy"));
    case ListKind::Carriers:
      return QStringLiteral("Stelvan - Insurance carrier labels");
    case ListKind::Referrals:
      return QStringLiteral("Stelvan - Referral source labels");
    default:
      return QStringLiteral("Stelvan - Patient labels");
  }
}

QString nothingToPrintText(const LabelJob& job) {
  const QLocale english(QLocale::English);
  switch (job.kind) {
    case ListKind::Birthday:
      return QStringLiteral("No patient has a birthday in ") + english.monthName(job.birthdayMonth.month()) +
             (job.withinYears ? QStringLiteral(" born %1 to %2").arg(job.firstYear.year()).arg(job.lastYear.year())
                              : QString());
    case ListKind::Recall:
      return QStringLiteral("No recall falls due in ") + english.monthName(job.recallMonth.month()) + QLatin1Char(' ') +
             QString::number(job.recallMonth.year());
    default:
      return QStringLiteral("No records to print");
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
      {margins.left - leftEdge, "the left column"},
      {rightEdge - (paper.width.toInches() - margins.right), "the right column"},
      {margins.top - topEdge, "the top row"},
      {bottomEdge - (paper.height.toInches() - margins.bottom), "the bottom row"},
  };
  QStringList parts;
  for (const Strip& strip : strips)
    if (strip.inches >= kLeast)
      parts << QStringLiteral("the outer %1 of %2").arg(inches(strip.inches), QLatin1String(strip.where));
  if (parts.isEmpty()) return {};
  QString said = parts.size() == 1 ? parts.front()
                                   : QStringList(parts.mid(0, parts.size() - 1)).join(QStringLiteral(", ")) +
                                         QStringLiteral(" and ") + parts.back();
  said[0] = said[0].toUpper();
  return said + (parts.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are")) +
         QStringLiteral(" outside what %1 prints.").arg(queue);
}

}  // namespace stelvan
