#include "batch/BatchLabels.h"

#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"

#include "database/Recordset.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "practice/PracticeDatabase.h"

#include <QLocale>
#include <QUuid>

namespace stelvan {
namespace {

const char* const kTables[] = {"Identfil", "Identfil", "Identfil", "InsIdent", "Ref"};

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

}  // namespace

BatchResult runBatchJob(const BatchJob& job, ErrorReporter& reporter, const std::function<void(int, int)>& progress) {
  BatchResult result;
  auto refuse = [&result](const QString& why) {
    result.exitCode = 1;
    result.message = why;
    return result;
  };

  const LabelCatalogue catalogue = LabelCatalogue::load(job.label.appPath);
  if (!catalogue.ok())
    return refuse(QString(catalogue.error()->message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QString selected;
  for (const QString& item : catalogue.listItems().items)
    if (LabelCatalogue::keyOf(item) == job.stockId) {
      selected = item;
      break;
    }
  if (job.stockId.isEmpty()) return refuse(QStringLiteral("Please select a label size!"));
  if (selected.isEmpty())
    return refuse(QStringLiteral("No label stock %1 in the catalogue %2 (--list-stocks lists them)")
                      .arg(job.stockId, LabelCatalogue::fileName(job.label.appPath)));
  // A stock the sheet cannot hold is named as such, before its counts are used to check the start.
  LabelGeometry geometry;
  catalogue.geometry(selected, geometry);
  if (const Outcome bad = checkStock(geometry, selected)) return refuse(bad->reason);
  int across = 0, down = 0;
  catalogue.dims(selected, across, down);
  if (job.label.startRow > down) return refuse(QStringLiteral("Invalid row selection!"));
  if (job.label.startColumn > across) return refuse(QStringLiteral("Invalid column selection!"));

  Connection connection;
  try {
    connection.db = openPracticeDatabase(job.database, connection.name);
  } catch (const DatabaseError& e) {
    return refuse(e.description());
  }

  LabelJob label = job.label;
  label.stock = selected;
  const PaperSize paper = job.paper == QLatin1String("a4")       ? a4Paper()
                          : job.paper == QLatin1String("letter") ? letterPaper()
                                                                 : paperFor(geometry, selected);
  if (const Outcome bad = checkStock(geometry, selected, paper)) return refuse(bad->reason);
  ReportRunOptions run;
  run.pageWidth = paper.width;
  run.pageHeight = paper.height;
  run.progress = progress;
  // A file has no unprintable strips: the printable width is the whole sheet.
  label.printer = PrinterArea{run.pageWidth.toTwips(), 0, 0, 0, 0};

  std::optional<KeyListSource> source;
  if (!isDateList(label.kind)) {
    int rows = 0;
    try {
      const Recordset count = Recordset::open(
          connection.db,
          {QStringLiteral("SELECT COUNT(*) AS n FROM ") + QLatin1String(kTables[indexOf(label.kind)]), {}});
      rows = static_cast<int>(count.integer(QStringLiteral("n")).value_or(0));
    } catch (const DatabaseError& e) {
      return refuse(e.description());
    }
    // Every row picked is what Select All gives: one query in the list's own order.
    source.emplace(job.all ? QList<qint64>(rows, 0) : job.keys, rows);
  }
  // The report's own error box would say what the result says again: the job speaks once.
  ConsoleUserInterface quiet(true);
  ErrorReporter reportErrors(quiet);
  LabelReport report(label, connection.db, source ? &*source : nullptr, reportErrors);

  const ReportDocument doc = runReport(report, run);
  if (const Outcome failed = report.failure())
    return refuse(failed->file.isEmpty()
                      ? failed->reason + QStringLiteral(" (nothing written)")
                      : QStringLiteral("The practice database %1 could not be read: %2 (nothing written)")
                            .arg(job.database, failed->reason));
  result.queries = report.queriesRun();
  result.pages = static_cast<int>(doc.pages.size());
  result.labelsWithLinesLeftOut = doc.labelsWithLinesLeftOut;
  for (const ReportPage& p : doc.pages) result.labels += static_cast<int>(p.items.size());
  if (result.labels == 0) {
    // An empty list is an answer, not a failure; the file a previous job wrote stays as it was.
    result.message = nothingToPrint(label) + QStringLiteral(": nothing written");
    return result;
  }
  if (const Outcome e = exportByExtension(doc, job.out, job.text)) return refuse(e->reason);
  return result;
}

}  // namespace stelvan
