#pragma once
// A label job without a window: the same report, properties set as the
// label view sets them for the list kind, written straight to a file.

#include "output/Exports.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace stelvan {

class ErrorReporter;

struct BatchLabelRequest {
  QString appPath;
  QString database;      // file path or postgresql:// URL
  int kind = 0;          // 0 patients, 1 birthday, 2 recall, 3 carriers, 4 referrals
  bool all = false;
  QList<qint64> keys;    // in the order they were picked
  int month = 0;         // birthday month 1..12
  std::optional<std::pair<int, int>> years;
  QDate recallDate;
  QString stock;         // the stock's Id
  QString paper = QStringLiteral("auto");  // auto, letter, a4
  QString fontName = QStringLiteral("Arial");
  double fontSize = 10;
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool phone = false, account = false, mnemonic = false, dob = false, lastFirst = false, noAddress = false;
  int startRow = 1, startCol = 1, copies = 1;
  TextExportOptions text;
  QString out;
};

struct BatchLabelResult {
  int exitCode = 0;      // 0 done, 1 refused or failed
  QString message;       // what the user is told when it is not 0
  int labels = 0;
  int pages = 0;
  int queries = 0;
};

BatchLabelResult runBatchLabels(const BatchLabelRequest& request, ErrorReporter& reporter,
                                const std::function<void(int labels, int pages)>& progress = {});

}  // namespace stelvan
