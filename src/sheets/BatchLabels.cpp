/*
 * Runs the label report straight to a file. It finds the requested stock in the catalogue, checks
 * the start row and column against that sheet, and opens a database connection used by this run
 * alone. It then copies the request onto the arLabels properties, runs the report at the chosen
 * paper size and exports by the output file's extension. Refusals and DatabaseError failures come
 * back as exit code 1 with a message.
 */
#include "sheets/BatchLabels.h"

#include "components/Database.h"
#include "components/Recordset.h"
#include "sheets/LabelCatalogue.h"
#include "sheets/LabelGrid.h"
#include "sheets/arLabels.h"

#include <QUuid>

#include <cmath>

namespace stelvan {
namespace {

// This array gives the table counted for each list kind, indexed by kind; only kinds 0, 3 and 4
// are counted below.
const char* const kTables[] = {"Identfil", "Identfil", "Identfil", "InsIdent", "Ref"};

// Each run gets its own connection name, so runs do not collide in Qt's named-connection registry.
// The destructor closes and drops its handle before removeDatabase. Because it is declared before
// the report, it outlives the report's copy of the handle.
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

BatchLabelResult runBatchLabels(const BatchLabelRequest& r, ErrorReporter& reporter,
                                const std::function<void(int, int)>& progress) {
  BatchLabelResult result;
  // Sets the failure code and message and returns a copy of the result, keeping any counts already
  // filled in.
  auto refuse = [&result](const QString& why) {
    result.exitCode = 1;
    result.message = why;
    return result;
  };

  const LabelCatalogue catalogue = LabelCatalogue::load(r.appPath);
  if (!catalogue.ok()) return refuse(catalogue.error()->message().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QString selected;
  for (const QString& item : catalogue.listItems().items)
    if (LabelCatalogue::keyOf(item) == r.stock) {
      selected = item;
      break;
    }
  if (r.stock.isEmpty() || selected.isEmpty()) return refuse(QStringLiteral("Please select a label size!"));
  int across = 0, down = 0;
  catalogue.dims(selected, across, down);
  // A start past the sheet's own count is refused: on a sheet 3 across and 10 down, row 11 or
  // column 4 is.
  if (r.startRow > down) return refuse(QStringLiteral("Invalid row selection!"));
  if (r.startCol > across) return refuse(QStringLiteral("Invalid column selection!"));
  LabelGeometry geometry;
  catalogue.geometry(selected, geometry);

  Connection connection;
  try {
    connection.db = openPracticeDatabase(r.database, connection.name);
  } catch (const DatabaseError& e) {
    return refuse(e.description());
  }

  arLabels report(reporter);
  report.arFontName = r.fontName;
  // For example, 10.5 becomes 10 and 11.5 becomes 12 under the default rounding mode.
  report.arFontsize = static_cast<short>(std::nearbyint(r.fontSize));  // halves go to even
  report.arFontBold = r.bold;
  report.arFontItalic = r.italic;
  report.arFontUnderline = r.underline;
  report.arFontStrikethru = r.strikeout;
  report.Connection = connection.db;
  // Date of birth prints only on birthday lists. Carrier lists never put the last name first and
  // use the mnemonic flag in the account slot, and referral lists never show an account number.
  report.PrintDOB = r.kind == 1 && r.dob;
  report.PrintPhone = r.phone;
  report.LastNameFirst = r.kind == 3 ? false : r.lastFirst;
  report.PrintAcctNum = r.kind == 3 ? r.mnemonic : r.kind == 4 ? false : r.account;
  report.ExcludeAddress = r.noAddress;

  // Declared outside the branch so the grid outlives runReport, which reads it through
  // report.labelGrid.
  std::optional<KeyListGrid> grid;
  if (r.kind == 0 || r.kind == 3 || r.kind == 4) {
    int rows = 0;
    try {
      const Recordset count = Recordset::open(
          connection.db, {QStringLiteral("SELECT COUNT(*) AS n FROM ") + QLatin1String(kTables[r.kind]), {}});
      rows = static_cast<int>(count.integer(QStringLiteral("n")).value_or(0));
    } catch (const DatabaseError& e) {
      return refuse(e.description());
    }
    // Every row picked is what Select All gives: one query in the list's own order.
    grid.emplace(r.all ? QList<qint64>(rows, 0) : r.keys, rows);
    report.labelGrid = &*grid;
  }
  if (r.kind == 1) {
    report.WithinYears = r.years.has_value();
    // A month outside 1..12 is clamped, so 0 becomes January; the year 2000 is only a placeholder
    // for the month.
    report.DOBMonth = QDate(2000, std::clamp(r.month, 1, 12), 1);
    report.StartDate = r.years ? QDate(r.years->first, 1, 1) : QDate();
    report.EndDate = r.years ? QDate(r.years->second, 1, 1) : QDate();
  }
  if (r.kind == 2) report.StartDate = r.recallDate;
  report.Copies = r.copies;
  report.AvLabelStartRow = r.startRow;
  report.AvLabelStartCol = r.startCol;
  report.AppPath = r.appPath;
  report.SelectedLabel = selected;
  report.MlLabelType = static_cast<short>(r.kind);

  const PaperSize paper = r.paper == QLatin1String("a4")       ? A4Paper()
                          : r.paper == QLatin1String("letter") ? LetterPaper()
                                                               : PaperFor(geometry, selected);
  ReportRunOptions run;
  run.pageWidth = paper.width;
  run.pageHeight = paper.height;
  // A file has no unprintable strips: the printable width is the whole sheet.
  report.PrintHArea = run.pageWidth.toTwips();
  run.progress = progress;

  const ReportDocument doc = runReport(report, run);
  // Counts are filled in before the export, so a failed export still reports them.
  result.queries = report.queriesRun();
  result.pages = static_cast<int>(doc.pages.size());
  for (const ReportPage& p : doc.pages) result.labels += static_cast<int>(p.items.size());
  if (const ExportError e = exportByExtension(doc, r.out, r.text)) return refuse(*e);
  return result;
}

}  // namespace stelvan
