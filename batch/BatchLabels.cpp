#include "batch/BatchLabels.h"

#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"

#include "core/Tools.h"
#include "database/Recordset.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "practice/PracticeDatabase.h"
#include "preview/CalibrationDialog.h"
#include "preview/CalibrationSheet.h"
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

QString nothingToPrint(const LabelJob& job) {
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

struct BatchStock {
  QString item;
  LabelGeometry geometry;
  PaperSize paper;
};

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

// The stock a job names, checked against its sheet, and the paper it is laid out on; or why not.
Result<BatchStock> findStock(const QString& appPath, const QString& stocksFile, const QString& stockId,
                             const QString& paperName) {
  auto refused = [](const QString& why) { return Failure{why, {}, 0, {}, 0}; };
  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(appPath, stocksFile);
  if (!catalogue)
    return refused(QString(catalogue.failure().message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  BatchStock stock;
  for (const QString& item : catalogue->listItems().items)
    if (LabelCatalogue::keyOf(item) == stockId) {
      stock.item = item;
      break;
    }
  if (stockId.isEmpty()) return refused(QStringLiteral("Please select a label size!"));
  if (stock.item.isEmpty())
    return refused(QStringLiteral("No label stock %1 in the catalogue %2 (--list-stocks lists them)")
                       .arg(stockId, LabelCatalogue::fileName(appPath)));
  // A stock the sheet cannot hold is named as such, before its counts are used to check the start.
  catalogue->geometry(stock.item, stock.geometry);
  if (const Outcome bad = checkStock(stock.geometry, stock.item)) return *bad;
  stock.paper = paperName == QLatin1String("a4")       ? a4Paper()
                : paperName == QLatin1String("letter") ? letterPaper()
                                                       : paperFor(stock.geometry, stock.item);
  if (const Outcome bad = checkStock(stock.geometry, stock.item, stock.paper)) return *bad;
  return stock;
}

}  // namespace

BatchResult writeCalibrationSheet(const CalibrationJob& job) {
  BatchResult result;
  const Result<BatchStock> stock = findStock(job.appPath, job.stocksFile, job.stockId, job.paper);
  if (!stock) {
    result.exitCode = 1;
    result.message = stock.failure().reason;
    return result;
  }
  if (const Outcome failed =
          writeCalibrationPdf({stock->geometry, stock->paper, stock->item, job.calibration}, job.out)) {
    result.exitCode = 1;
    result.message = failed->reason;
    return result;
  }
  result.pages = 1;
  return result;
}

BatchResult runBatchJob(const BatchJob& job, const std::function<void(const BatchProgress&)>& progress) {
  BatchResult result;
  auto refuse = [&result](const QString& why) {
    result.exitCode = 1;
    result.message = why;
    return result;
  };

  const Result<BatchStock> found = findStock(job.label.appPath, job.label.stocksFile, job.stockId, job.paper);
  if (!found) return refuse(found.failure().reason);
  const BatchStock& stock = *found;
  const LabelGeometry& geometry = stock.geometry;
  const QString& selected = stock.item;
  const int across = geometry.across, down = geometry.down;
  if (job.label.startRow > down) return refuse(QStringLiteral("Invalid row selection!"));
  if (job.label.startColumn > across) return refuse(QStringLiteral("Invalid column selection!"));

  Connection connection;
  const QString database = displayTarget(job.database);
  try {
    connection.db = openPracticeDatabase(job.database, connection.name);
  } catch (const DatabaseError& e) {
    return refuse(e.description());
  }

  LabelJob label = job.label;
  label.stock = selected;
  const PaperSize& paper = stock.paper;
  ReportRunOptions run;
  run.pageWidth = paper.width;
  run.pageHeight = paper.height;
  // A file has no unprintable strips: the printable width is the whole sheet.
  label.printer = PrinterArea{run.pageWidth.toTwips(), 0, 0, 0, 0};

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
  const qint64 perSheet = std::max(1, across * down);
  const qint64 passedOver = LabelReport::firstLabelPosition(label.startRow, label.startColumn, across) - 1;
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
  if (progress)
    run.progress = [&](int labels, int sheets) {
      done.labels = labels;
      done.sheets = sheets;
      done.seconds = clock.elapsed() / 1000.0;
      progress(done);
    };

  // The report's own error box would say what the result says again: the job speaks once.
  ConsoleUserInterface quiet(true);
  ErrorReporter reportErrors(quiet);
  LabelReport report(label, connection.db, source ? &*source : nullptr, reportErrors);

  const bool printing = !job.printer.isEmpty();
  // The pages are drawn and written beside the reading and laying out of the next ones.
  const Result<std::unique_ptr<PageWriter>> writer = drawnBeside([&] {
    return printing ? printerWriter(job.printer, paper.width, paper.height) : writerByExtension(job.out, job.text);
  });
  if (!writer) return refuse(writer.failure().reason);
  // A queue has the calibration the view stored for it, unless this job says otherwise.
  const PrinterCalibration placement =
      printing && !job.placementGiven ? storedPrinterCalibration(job.printer) : job.placement;
  ReportDocument laidOut;
  // Labels from a source that failed part-way are not the job's labels, and an empty list is an answer,
  // not a failure: either way the file a previous job wrote stays as it was.
  const Outcome written = writePages(**writer, [&](PageSink& file) {
    // A file for a known printer carries that printer's calibration.
    CalibratedPages pages(file, placement);
    laidOut = runReport(report, run, pages);
    // A file that would not take its pages is finished all the same, to say why it could not be written.
    return !report.failure() && (laidOut.labelCount > 0 || laidOut.sinkRefused);
  });
  if (const Outcome failed = report.failure()) {
    // Only what the database itself could not give is said to be the database's fault.
    const bool databaseFailed = !failed->file.isEmpty() && failed->file == connection.db.databaseName();
    return refuse(databaseFailed ? QStringLiteral("The practice database %1 could not be read: %2 (nothing written)")
                                       .arg(database, failed->reason)
                                 : failed->reason + QStringLiteral(" (nothing written)"));
  }
  if (written) return refuse(written->reason);
  result.queries = report.queriesRun();
  result.pages = laidOut.pageCount;
  result.labels = laidOut.labelCount;
  result.labelsWithLinesLeftOut = laidOut.labelsWithLinesLeftOut;
  result.recordsWithLinesLeftOut = laidOut.recordsWithLinesLeftOut;
  result.labelsWithoutBarcode = laidOut.labelsWithoutBarcode;
  result.whyNoBarcode = laidOut.whyNoBarcode;
  if (laidOut.carriesBarcodes && !printing && !holdsBarcodes(job.out))
    result.barcodesLeftOut =
        QStringLiteral("The barcodes are left out of %1: a .%2 file cannot hold them (PDF and HTML do).")
            .arg(QFileInfo(job.out).fileName(), QFileInfo(job.out).suffix().toLower());
  for (const LabelReport::DamagedRecord& damaged : report.damagedRecords())
    result.damagedRecords << damaged.record + QStringLiteral(": ") + damaged.fields.join(QStringLiteral("; "));
  // Every label was written; the records whose data could not be read are named, and say so in the status.
  if (!result.damagedRecords.isEmpty()) result.exitCode = 3;
  if (progress) {
    done.labels = result.labels;
    done.sheets = result.pages;
    done.seconds = clock.elapsed() / 1000.0;
    progress(done);
  }
  if (result.labels == 0) result.message = nothingToPrint(label) + QStringLiteral(": nothing written");
  return result;
}

}  // namespace stelvan
