#include "batch/BatchLabels.h"

#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"

#include "core/Tools.h"
#include "database/Recordset.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelJobRunner.h"
#include "labels/LabelLog.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "output/PageWriter.h"
#include "practice/PracticeDatabase.h"
#include "preview/CalibrationSheet.h"
#include "report/Calibration.h"
#include "settings/SettingsStore.h"

#include "database/SqlDialect.h"
#include "labels/LabelQueries.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace stelvan {
namespace {

struct Connection {
  QString name = QStringLiteral("batch-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  QSqlDatabase db;
  ~Connection() {
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
};

// How many records the job will print. Records without a name still count; they pass a position over.
qint64 expectedRecords(const BatchJob& job, const LabelJob& label, const QSqlDatabase& db) {
  if (!isDateList(label.kind)) {
    if (!job.all) return job.keys.size();
    const Recordset count =
        Recordset::open(db, {QStringLiteral("SELECT COUNT(*) AS n FROM ") + labelTableOf(label.kind), {}});
    return count.integer(QStringLiteral("n")).value_or(0);
  }
  const SqlDialect dialect = SqlDialect::of(db);
  SqlStatement list =
      label.kind == ListKind::Birthday
          ? birthdayListSQL(dialect, label.birthdayMonth, label.withinYears, label.firstYear, label.lastYear)
          : recallListSQL(dialect, label.recallMonth);
  list.text = QStringLiteral("SELECT COUNT(*) AS n FROM (") + list.text + QStringLiteral(") listed");
  return Recordset::open(db, list).integer(QStringLiteral("n")).value_or(0);
}

}  // namespace

QString progressLine(const BatchProgress& p) {
  const QLocale locale;
  auto count = [&locale](qint64 done, qint64 total, const char* one, const char* many) {
    const QString noun = QString::fromLatin1((total > 0 ? total : done) == 1 ? one : many);
    if (total <= 0) return locale.toString(done) + QLatin1Char(' ') + noun;
    return QStringLiteral("%1 of %2 %3").arg(locale.toString(done), locale.toString(total), noun);
  };
  return count(p.labels, p.totalLabels, "label", "labels") + QStringLiteral(" \u00B7 ") +
         count(p.sheets, p.totalSheets, "sheet", "sheets") + QStringLiteral(" \u00B7 ") +
         locale.toString(p.seconds, 'f', 1) + QStringLiteral(" s");
}

namespace {

// What the view stored for a print queue in the user's settings file; none when there is no such file.
PrinterCalibration storedPrinterCalibration(const QString& queue) {
  ConsoleUserInterface quiet(true);
  ErrorReporter reporter(quiet);
  SettingsStore store(reporter);
  store.setAppName(Tools::currentUserName());
  store.setAppPath(SettingsStore::defaultFolder());
  if (!QFileInfo(store.fileName()).isFile()) return {};
  return storedCalibration(store, queue);
}

// The catalogue's list line of the stock a job names by its key; or why there is none.
Result<QString> stockLine(const QString& appPath, const QString& stocksFile, const QString& stockId) {
  if (stockId.isEmpty()) return Failure::because(QStringLiteral("Please select a label size!"));
  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(appPath, stocksFile);
  if (!catalogue)
    return Failure::because(
        QString(catalogue.failure().message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  for (const QString& item : catalogue->listItems().items)
    if (LabelCatalogue::keyOf(item) == stockId) return item;
  if (LabelCatalogue::isUserKey(stockId) && catalogue->userStocksFailure())
    return Failure::because(
        QString(catalogue->userStocksFailure()->message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  return Failure::because(QStringLiteral("No label stock %1 in the catalogue %2 (--list-stocks lists them)")
                              .arg(stockId, LabelCatalogue::fileName(appPath)));
}

std::optional<PaperSize> paperNamed(const QString& name) {
  if (name == QLatin1String("a4")) return a4Paper();
  if (name == QLatin1String("letter")) return letterPaper();
  return std::nullopt;  // the stock's own
}

// The job as every road prepares it: the stock found by its key and checked against the paper, the start
// against the stock.
Result<PreparedJob> prepareBatchJob(LabelJob label, const QString& stocksFile, const QString& stockId,
                                    const QString& paper, bool checkStart) {
  const Result<QString> line = stockLine(label.appPath, stocksFile, stockId);
  if (!line) return line.failure();
  label.stock = *line;
  label.stocksFile = stocksFile;
  return checkStart ? prepareJob(std::move(label), paperNamed(paper))
                    : prepareStock(std::move(label), paperNamed(paper));
}

}  // namespace

BatchResult writeCalibrationSheet(const CalibrationJob& job) {
  BatchResult result;
  LabelJob label;
  label.appPath = job.appPath;
  const Result<PreparedJob> stock = prepareBatchJob(label, job.stocksFile, job.stockId, job.paper, false);
  if (!stock) {
    result.exitCode = 1;
    result.message = stock.failure().reason;
    return result;
  }
  if (const Outcome failed =
          writeCalibrationPdf({stock->geometry, stock->paper, stock->job.stock, job.calibration}, job.out);
      !failed) {
    result.exitCode = 1;
    result.message = failed->reason;
    return result;
  }
  result.pages = 1;
  return result;
}

QString logFallbackFromSettings() {
  ConsoleUserInterface quiet(true);
  ErrorReporter reporter(quiet);
  SettingsStore store(reporter);
  store.setAppName(Tools::currentUserName());
  store.setAppPath(SettingsStore::defaultFolder());
  if (!QFileInfo(store.fileName()).isFile() || !printsWithoutLog(store)) return {};
  return LabelLog::defaultFallbackFile();
}

namespace {

// The practice database named on the command line, open; or why it is not.
Result<QSqlDatabase> openNamed(Connection& connection, const QString& database) {
  Result<QSqlDatabase> opened = openPracticeDatabase(database, connection.name);
  if (opened) connection.db = *opened;
  return opened;
}

}  // namespace

LogReport verifyLog(const QString& database) {
  Connection connection;
  LogReport report;
  const Result<QSqlDatabase> opened = openNamed(connection, database);
  const Result<LogCheck> check = opened ? verifyLabelLog(*opened) : Result<LogCheck>(opened.failure());
  if (!check) return {1, {}, check.failure().reason};
  if (check->broken) return {1, {}, check->broken->text()};
  report.message = QStringLiteral("The label log is whole: %1 %2, %3 %4")
                       .arg(check->entries)
                       .arg(check->entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
                       .arg(check->outcomes)
                       .arg(check->outcomes == 1 ? QStringLiteral("outcome") : QStringLiteral("outcomes"));
  return report;
}

LogReport labelHistory(const QString& database, const LogFilter& filter, bool csv) {
  Connection connection;
  const Result<QSqlDatabase> opened = openNamed(connection, database);
  const Result<std::vector<LabelLogEntry>> entries =
      opened ? labelLogEntries(*opened, filter) : Result<std::vector<LabelLogEntry>>(opened.failure());
  if (!entries) return {1, {}, entries.failure().reason};
  LogReport report;
  if (csv) {
    report.output = labelLogCsv(*entries);
    return report;
  }
  for (const LabelLogEntry& e : *entries) {
    const QString who = e.account + QLatin1Char('@') + e.workstation +
                        (e.hostUser.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(e.hostUser));
    const QString to = e.destination == QLatin1String("printer")
                           ? QStringLiteral("printer ") + e.target
                           : QStringLiteral("file %1 (%2)").arg(e.target, e.format);
    const QString counts = QStringLiteral("%1 %2 on %3 %4")
                               .arg(e.labels)
                               .arg(e.labels == 1 ? QStringLiteral("label") : QStringLiteral("labels"))
                               .arg(e.pages)
                               .arg(e.pages == 1 ? QStringLiteral("sheet") : QStringLiteral("sheets"));
    report.output += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  records %9\n")
                         .arg(QString::number(e.id), e.atUtc, who, e.program, e.kind, counts, to,
                              e.outcome.isEmpty() ? QStringLiteral("no outcome") : e.outcome, e.records);
  }
  if (entries->empty()) report.message = QStringLiteral("No entry of the label log matches");
  return report;
}

BatchResult runBatchJob(const BatchJob& job, const std::function<void(const BatchProgress&)>& progress) {
  BatchResult result;
  auto refuse = [&result](const QString& why) {
    result.exitCode = 1;
    result.message = why;
    return result;
  };

  const Result<PreparedJob> prepared = prepareBatchJob(job.label, job.label.stocksFile, job.stockId, job.paper, true);
  if (!prepared) return refuse(prepared.failure().reason);
  const LabelJob& label = prepared->job;
  const PaperSize& paper = prepared->paper;
  // A field name the template misspells prints as typed: said, and the job goes on, as a text in brackets
  // may be meant as it stands.
  result.notes << unknownFieldsText(label.templateFile, prepared->unknownFields);

  Connection connection;
  const QString database = displayTarget(job.database);
  if (const Result<QSqlDatabase> opened = openNamed(connection, job.database); !opened)
    return refuse(opened.failure().reason);

  // Select All is said, never inferred: keys print as given, in their order and as often as given.
  std::optional<KeyListSource> source;
  if (!isDateList(label.kind)) source.emplace(job.all ? KeyListSource::wholeTable() : KeyListSource(job.keys));
  BatchProgress done;
  try {
    done.totalLabels = expectedRecords(job, label, connection.db) * std::max(1, label.copies);
  } catch (const DatabaseError& e) {
    return refuse(QStringLiteral("The practice database %1 could not be read: %2 (nothing written)")
                      .arg(database, e.description()));
  }
  const qint64 perSheet = std::max(1, prepared->geometry.across * prepared->geometry.down);
  const qint64 passedOver =
      LabelReport::firstLabelPosition(label.startRow, label.startColumn, prepared->geometry.across) - 1;
  done.totalSheets = (passedOver + done.totalLabels + perSheet - 1) / perSheet;
  if (done.totalSheets > kMostSheets) {
    result.exitCode = 2;
    result.message =
        QStringLiteral("The job would print %1 sheets; a job prints at most %2 (fewer copies or records)")
            .arg(QLocale(QLocale::English).toString(done.totalSheets), QLocale(QLocale::English).toString(kMostSheets));
    return result;
  }
  QElapsedTimer clock;
  clock.start();
  JobRunControl control;
  if (progress)
    control.progress = [&](int labels, int sheets) {
      done.labels = labels;
      done.sheets = sheets;
      done.seconds = clock.elapsed() / 1000.0;
      progress(done);
    };

  // The report's own error box would say what the result says again: the job speaks once.
  ConsoleUserInterface quiet(true);
  ErrorReporter reportErrors(quiet);

  // Who printed what is written before the labels leave: a log that cannot be written stops the job before
  // it lays anything out, unless the user prints without it.
  LabelLog log(connection.db, LogIdentity::ofThisProcess(), job.logFallbackFile);
  if (const Outcome unlogged = log.prepare(); !unlogged)
    return refuse(unlogged->reason + QStringLiteral(" (nothing written)"));
  std::optional<LogReceipt> logged;
  Outcome logRefused;

  const bool printing = !job.printer.isEmpty();
  // The pages are drawn and written beside the reading and laying out of the next ones.
  const Result<std::unique_ptr<PageWriter>> writer = drawnBeside([&] {
    return printing ? printerWriter(job.printer, paper.width, paper.height, {printJobTitle(label)})
                    : writerByExtension(job.out, job.text);
  });
  if (!writer) return refuse(writer.failure().reason);
  // A queue has the calibration the view stored for it, unless this job says otherwise.
  const PrinterCalibration placement =
      printing && !job.placementGiven ? storedPrinterCalibration(job.printer) : job.placement;
  JobOutcome outcome;
  // Labels from a source that failed part-way are not the job's labels, and an empty list is an answer,
  // not a failure: either way the file a previous job wrote stays as it was.
  const Outcome written = writePages(**writer, [&](PageSink& file) {
    // A file for a known printer carries that printer's calibration.
    CalibratedPages pages(file, placement);
    outcome = runJob(*prepared, connection.db, source ? &*source : nullptr, reportErrors, pages, control);
    // A file that would not take its pages is finished all the same, to say why it could not be written.
    if (!outcome.failure.ok() || (outcome.layout.labelCount == 0 && !outcome.layout.sinkRefused)) return false;
    Result<LogReceipt> entry =
        log.record({LogProgram::BatchTool, label.kind, outcome.printedKeys, outcome.layout.labelCount,
                    outcome.layout.pageCount, label.templateFile, printing, printing ? job.printer : job.out,
                    printing ? QStringLiteral("print") : QFileInfo(job.out).suffix().toLower()});
    if (!entry) {
      logRefused = entry.failure();
      return false;  // not logged, not given out: the old file stays, and no print job is handed over
    }
    logged = std::move(*entry);
    return true;
  });
  if (!logRefused) return refuse(logRefused->reason + QStringLiteral(" (nothing written)"));
  if (logged) {
    if (!logged->note.isEmpty()) result.notes << logged->note;
    const LogOutcome became = !written ? LogOutcome::Failed : printing ? LogOutcome::Printed : LogOutcome::Written;
    if (const Outcome unfinished = log.complete(*logged, became, written.ok() ? QString() : written->reason);
        !unfinished)
      result.notes << unfinished->reason;
  }
  if (const Outcome& failed = outcome.failure; !failed)
    return refuse(outcome.failedInDatabase
                      ? QStringLiteral("The practice database %1 could not be read: %2 (nothing written)")
                            .arg(database, failed->reason)
                      : failed->reason + QStringLiteral(" (nothing written)"));
  if (!written) return refuse(written->reason);
  const ReportDocument& laidOut = outcome.layout;
  result.queries = outcome.queries;
  result.pages = laidOut.pageCount;
  result.labels = laidOut.labelCount;
  if (laidOut.labelsWithLinesLeftOut > 0)
    result.notes << linesLeftOutText(laidOut.labelsWithLinesLeftOut, laidOut.recordsWithLinesLeftOut);
  if (laidOut.labelsWithoutBarcode > 0)
    result.notes << withoutBarcodeText(laidOut.labelsWithoutBarcode, laidOut.whyNoBarcode,
                                       printing ? JobDelivery::Print : JobDelivery::File);
  if (!printing)
    if (const QString leftOut = barcodesLeftOutText(laidOut, job.out); !leftOut.isEmpty()) result.notes << leftOut;
  // Nothing moves for a printer's unprintable strips; the user hears once what they take off.
  if (printing)
    if (const QString note = outsidePrintableText(prepared->geometry, paper,
                                                  queueMargins(job.printer, paper.width, paper.height), job.printer);
        !note.isEmpty())
      result.notes << note;
  if (!outcome.damaged.isEmpty()) {
    result.notes << damagedRecordsHeading(outcome.damaged.size(), printing ? JobDelivery::Print : JobDelivery::File);
    for (const LabelReport::DamagedRecord& damaged : outcome.damaged)
      result.notes << QStringLiteral("  ") + damagedRecordLine(damaged);
  }
  if (!outcome.missingKeys.isEmpty()) result.notes << missingRecordsText(label.kind, outcome.missingKeys);
  // Every label was written; the records whose data could not be read, or that are not there, are named, and
  // say so in the status.
  if (!outcome.damaged.isEmpty() || !outcome.missingKeys.isEmpty()) result.exitCode = 3;
  if (progress) {
    done.labels = result.labels;
    done.sheets = result.pages;
    done.seconds = clock.elapsed() / 1000.0;
    progress(done);
  }
  if (result.labels == 0) result.message = nothingToPrintText(label) + QStringLiteral(": nothing written");
  return result;
}

}  // namespace stelvan
