#pragma once
// A label job without a window: the same report the view runs, written
// straight to a file.

#include "labels/LabelJob.h"
#include "labels/LabelLog.h"
#include "output/PageWriter.h"
#include "report/Calibration.h"

#include <QList>
#include <QString>

#include <functional>

namespace stelvan {

struct BatchJob {
  // What to print; its stock is filled in from stockId, its printer area from the paper.
  LabelJob label;
  QString stockId;                         // the stock's key in the catalogue
  QString database;                        // file path or postgresql:// URL
  bool all = false;                        // every record of a patient, carrier or referral list
  QList<qint64> keys;                      // or these records, in the order they were picked
  QString paper = QStringLiteral("auto");  // auto, letter, a4
  TextExportOptions text;
  PrinterCalibration placement;  // every label moved (and scaled) by this, for a known printer
  bool placementGiven = false;   // the placement was asked for: it replaces a queue's stored calibration
  QString out;
  QString printer;  // or print on this queue of the print service
  // A job whose label log entry the database will not take writes it to this private file and goes on;
  // empty: the job stops. The user's option "Print even when the log cannot be written" names the default.
  QString logFallbackFile;
};

// The job's log as the user's options have it: a fallback file when they print without the log.
QString logFallbackFromSettings();

// The calibration sheet of a stock, as a PDF.
struct CalibrationJob {
  QString appPath;
  QString stockId;
  QString paper = QStringLiteral("auto");
  PrinterCalibration calibration;
  QString out;
  QString stocksFile;  // the user's own stocks, when given
};

struct BatchResult {
  // 0 done, 1 refused or failed, 2 a job beyond what one job prints, 3 done with damaged records, or picked
  // numbers the practice does not hold, named
  int exitCode = 0;
  QString message;  // what the user is told when it is not 0, or when there was nothing to print
  int labels = 0;
  int pages = 0;
  int queries = 0;
  // What the job says after its count, a line each, as every road words it: labels cut short, barcodes left
  // off or left out, what the printer cannot print, and the records printed with fields left blank.
  QStringList notes;
};

BatchResult writeCalibrationSheet(const CalibrationJob& job);

// How far a running job is; the totals are what the picked records will make, as far as known beforehand.
struct BatchProgress {
  qint64 labels = 0;
  qint64 sheets = 0;
  qint64 totalLabels = 0;  // 0 when not known
  qint64 totalSheets = 0;
  double seconds = 0;
};

// The most sheets one job prints: far more than any practice mails at once, and a bound on a mistyped count.
inline constexpr qint64 kMostSheets = 1000000;

// One line for a terminal: "12,000 of 30,000 labels · 400 of 1,000 sheets · 3.2 s".
QString progressLine(const BatchProgress& progress);

// What the label log says, for a terminal or a file.
struct LogReport {
  int exitCode = 0;  // 0 whole (or listed), 1 broken (named) or not read
  QString output;    // for standard output
  QString message;   // for standard error
};
// Walks the label log's chains: exit 0 when it is whole, 1 naming the first entry changed, removed or inserted.
LogReport verifyLog(const QString& database);
// The entries the filter lets through, a line each, or as CSV.
LogReport labelHistory(const QString& database, const LogFilter& filter, bool csv);

// The pages go to the file as they are laid out: a job of any size is never held whole.
BatchResult runBatchJob(const BatchJob& job, const std::function<void(const BatchProgress&)>& progress = {});

}  // namespace stelvan
