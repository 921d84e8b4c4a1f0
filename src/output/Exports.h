#pragma once
// The five ways a laid-out label report leaves the program as a file. Each
// writes the same pages the preview shows.

#include "components/ReportEngine.h"

#include <QString>

#include <optional>

namespace stelvan {

struct TextExportOptions {
  QString fieldDelimiter = QStringLiteral(" ");
  QString pageDelimiter = QStringLiteral(" ");
  bool unicode = false;
  bool suppressBlankLines = false;
};

// Empty when the file was written; otherwise why not, naming the file.
using ExportError = std::optional<QString>;

ExportError exportPdf(const ReportDocument& doc, const QString& file);
ExportError exportHtml(const ReportDocument& doc, const QString& file);
ExportError exportXlsx(const ReportDocument& doc, const QString& file);
ExportError exportRtf(const ReportDocument& doc, const QString& file);
ExportError exportText(const ReportDocument& doc, const QString& file, const TextExportOptions& options);

// By the file's extension (.pdf .html/.htm .xlsx .rtf .txt); an unknown one is an error.
ExportError exportByExtension(const ReportDocument& doc, const QString& file, const TextExportOptions& text = {});

}  // namespace stelvan
