#pragma once
// A label job without a window: the same report the view runs, written
// straight to a file.

#include "labels/LabelJob.h"
#include "preview/Exports.h"

#include <QList>
#include <QString>

#include <functional>

namespace stelvan {

class ErrorReporter;

struct BatchJob {
  // What to print; its stock is filled in from stockId, its printer area from the paper.
  LabelJob label;
  QString stockId;                         // the stock's key in the catalogue
  QString database;                        // file path or postgresql:// URL
  bool all = false;                        // every record of a patient, carrier or referral list
  QList<qint64> keys;                      // or these records, in the order they were picked
  QString paper = QStringLiteral("auto");  // auto, letter, a4
  TextExportOptions text;
  QString out;
};

struct BatchResult {
  int exitCode = 0;  // 0 done, 1 refused or failed
  QString message;   // what the user is told when it is not 0, or when there was nothing to print
  int labels = 0;
  int pages = 0;
  int queries = 0;
  int labelsWithLinesLeftOut = 0;  // labels that could not hold all their lines
};

BatchResult runBatchJob(const BatchJob& job, ErrorReporter& reporter,
                        const std::function<void(int labels, int pages)>& progress = {});

}  // namespace stelvan
