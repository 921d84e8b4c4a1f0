#pragma once
// The five ways a laid-out label report leaves the program as a file. Each
// writes the same pages the preview shows.

#include "core/Failure.h"
#include "report/ReportEngine.h"

#include <QString>

#include <optional>

class QIODevice;

namespace stelvan {

struct TextExportOptions {
  QString fieldDelimiter = QStringLiteral(" ");
  QString pageDelimiter = QStringLiteral(" ");
  bool unicode = false;
  bool suppressBlankLines = false;
};

// Each gives back nothing when the file was written; otherwise why not, naming the file.

Outcome exportPdf(const ReportDocument& doc, const QString& file);
// The PDF into a device; false when it could not be started or any write fell short.
bool writePdf(const ReportDocument& doc, QIODevice& out);
Outcome exportHtml(const ReportDocument& doc, const QString& file);
Outcome exportXlsx(const ReportDocument& doc, const QString& file);
Outcome exportRtf(const ReportDocument& doc, const QString& file);
Outcome exportText(const ReportDocument& doc, const QString& file, const TextExportOptions& options);

// By the file's extension (.pdf .html/.htm .xlsx .rtf .txt); an unknown one is an error.
Outcome exportByExtension(const ReportDocument& doc, const QString& file, const TextExportOptions& text = {});

}  // namespace stelvan
