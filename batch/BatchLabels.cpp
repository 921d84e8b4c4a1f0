#include "batch/BatchLabels.h"

#include "database/Recordset.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "practice/PracticeDatabase.h"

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
  if (job.stockId.isEmpty() || selected.isEmpty()) return refuse(QStringLiteral("Please select a label size!"));
  int across = 0, down = 0;
  catalogue.dims(selected, across, down);
  if (job.label.startRow > down) return refuse(QStringLiteral("Invalid row selection!"));
  if (job.label.startColumn > across) return refuse(QStringLiteral("Invalid column selection!"));
  LabelGeometry geometry;
  catalogue.geometry(selected, geometry);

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
  LabelReport report(label, connection.db, source ? &*source : nullptr, reporter);

  const ReportDocument doc = runReport(report, run);
  result.queries = report.queriesRun();
  result.pages = static_cast<int>(doc.pages.size());
  result.labelsWithLinesLeftOut = doc.labelsWithLinesLeftOut;
  for (const ReportPage& p : doc.pages) result.labels += static_cast<int>(p.items.size());
  if (const Outcome e = exportByExtension(doc, job.out, job.text)) return refuse(e->reason);
  return result;
}

}  // namespace stelvan
