#pragma once
// The ways a laid-out label report leaves the program: five kinds of file and
// the printer. Each writes the same pages the preview shows, page by page as
// they come, so a run of any size is written without being held.

#include "core/Failure.h"
#include "report/ReportEngine.h"

#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QPrinter;

namespace stelvan {

struct TextExportOptions {
  QString fieldDelimiter = QStringLiteral(" ");
  QString pageDelimiter = QStringLiteral(" ");
  bool unicode = false;
  bool suppressBlankLines = false;
  bool headerRow = false;  // a data file's first row names its columns
};

// Whether a delimiter makes a text export a data file a spreadsheet reads: comma, semicolon or tab.
bool isDataDelimiter(const QString& delimiter);

// A file being written from pages. The target is replaced only when finish() says the whole file was
// written; a writer dropped before that leaves the old file as it was.
class PageWriter : public PageSink {
 public:
  // Nothing when the file was written; otherwise why not, naming the file.
  virtual Outcome finish() = 0;
};

std::unique_ptr<PageWriter> pdfWriter(const QString& file);
std::unique_ptr<PageWriter> htmlWriter(const QString& file);
std::unique_ptr<PageWriter> xlsxWriter(const QString& file);
std::unique_ptr<PageWriter> rtfWriter(const QString& file);
std::unique_ptr<PageWriter> textWriter(const QString& file, const TextExportOptions& options);
// What a print job carries besides its pages.
struct PrintJobOptions {
  QString title = QStringLiteral("Labels");  // the job's name in the queue
  int copies = 1;
};
// Prints on a queue of the system's print service, on the given paper whatever the queue's default, with
// every label placed from the paper's edge so a printer's margins never move it. The job is handed over
// only when all its pages are drawn, and finish() says whether the scheduler took it; a run that is not
// finished submits nothing. A queue that does not exist is named.
Result<std::unique_ptr<PageWriter>> printerWriter(const QString& queue, Length paperWidth, Length paperHeight,
                                                  const PrintJobOptions& options = {});
class PageStore;
struct PrinterCalibration;
// Prints kept pages first to last (from 0, inclusive; -1 for the last) on a printer the user chose, through
// the same writer as a queue named by a job, each label moved by the printer's calibration. Nothing when the
// printer took the job; otherwise why not.
Outcome printKeptPages(QPrinter& printer, const PageStore& pages, int first, int last,
                       const PrinterCalibration& calibration, const PrintJobOptions& options = {});
// What a queue cannot print on the given paper; none (no strips) for a queue the system does not know.
struct PrinterMargins;
PrinterMargins queueMargins(const QString& queue, Length paperWidth, Length paperHeight);
// The print queues the system knows, by name; or why the print service could not be asked.
Result<QStringList> printQueues();

// A writer that draws and writes its pages on a thread of its own while the run lays out the next ones: the
// same file, byte for byte. `make` is called on that thread, which the writer is used and let go on too.
Result<std::unique_ptr<PageWriter>> drawnBeside(const std::function<Result<std::unique_ptr<PageWriter>>()>& make);

// Whether a file of this name holds barcodes (PDF and HTML draw them; the others leave them out).
bool holdsBarcodes(const QString& file);

// By the file's extension (.pdf .html/.htm .xlsx .rtf .txt); for an unknown one, why there is none.
Result<std::unique_ptr<PageWriter>> writerByExtension(const QString& file, const TextExportOptions& text);

// Runs `produce` with the writer as its sink and finishes the file. When `produce` says the pages are not to
// be kept (a run that failed or found nothing), the old file stays and nothing is said.
Outcome writePages(PageWriter& writer, const std::function<bool(PageSink&)>& produce);

// Each gives back nothing when the file was written; otherwise why not, naming the file.
Outcome exportPdf(const ReportDocument& doc, const QString& file);
// The PDF into a device; false when it could not be started or any write fell short.
bool writePdf(const ReportDocument& doc, QIODevice& out);
Outcome exportHtml(const ReportDocument& doc, const QString& file);
Outcome exportXlsx(const ReportDocument& doc, const QString& file);
Outcome exportRtf(const ReportDocument& doc, const QString& file);
Outcome exportText(const ReportDocument& doc, const QString& file, const TextExportOptions& options);
Outcome exportByExtension(const ReportDocument& doc, const QString& file, const TextExportOptions& text = {});

}  // namespace stelvan
