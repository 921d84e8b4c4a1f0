#include "output/PageWriter.h"
#include "output/PrinterMargins.h"
#include "report/Calibration.h"
#include "report/PageStore.h"
#include "report/ReportRenderer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <optional>

namespace stelvan {
namespace {

// Pages painted on a printer set to the job's paper and to the full page, so every label is placed from the
// paper's edge and a printer's margins never move it. The batch tool's queue, the view's Print and the
// preview's all print through it.
class PrinterWriter final : public PageWriter {
 public:
  PrinterWriter(QPrinter& printer, Length width, Length height) : printer_(printer) {
    if (printer_.docName().isEmpty()) printer_.setDocName(QStringLiteral("Labels"));
    useSheet(printer_, width, height);
    printer_.setFullPage(true);
    writer_ = std::make_unique<DevicePageWriter>(printer_);
  }
  ~PrinterWriter() override {
    // Withdrawn before the painter ends, which would hand the job over.
    if (!finished_) printer_.abort();
  }
  bool begin(const ReportDocument& layout) override { return writer_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return writer_->page(layout, index, page);
  }
  Outcome finish() override {
    finished_ = true;
    if (writer_->finish() && printer_.printerState() != QPrinter::Error) return std::nullopt;
    const QString where = printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName();
    return Failure::because(QStringLiteral("The print queue %1 did not take the job").arg(where));
  }

 private:
  QPrinter& printer_;
  std::unique_ptr<DevicePageWriter> writer_;
  bool finished_ = false;
};

// A queue's own printer, for a job that names the queue.
class QueueWriter final : public PageWriter {
 public:
  QueueWriter(const QString& queue, Length width, Length height) : printer_(QPrinter::HighResolution) {
    printer_.setPrinterName(queue);
    writer_.emplace(printer_, width, height);
  }
  bool begin(const ReportDocument& layout) override { return writer_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return writer_->page(layout, index, page);
  }
  Outcome finish() override { return writer_->finish(); }

 private:
  QPrinter printer_;
  std::optional<PrinterWriter> writer_;  // made once the printer is set, let go before it
};

bool knownQueue(const QString& queue) {
  return !queue.trimmed().isEmpty() && !QPrinterInfo::printerInfo(queue).isNull();
}

}  // namespace

Result<std::unique_ptr<PageWriter>> printerWriter(const QString& queue, Length paperWidth, Length paperHeight) {
  if (!knownQueue(queue))
    return Failure::because(
        QStringLiteral("There is no print queue named \"%1\" (--list-printers lists them)").arg(queue));
  return std::unique_ptr<PageWriter>(std::make_unique<QueueWriter>(queue, paperWidth, paperHeight));
}

Outcome printKeptPages(QPrinter& printer, const PageStore& pages, int first, int last,
                       const PrinterCalibration& calibration) {
  const ReportDocument& layout = pages.layout();
  PrinterWriter writer(printer, layout.pageWidth, layout.pageHeight);
  return writePages(writer, [&](PageSink& sink) {
    // Each label moved by what this printer is known to move it, the other way.
    CalibratedPages moved(sink, calibration);
    if (!moved.begin(layout)) return true;  // the writer says why
    const int end = last < 0 || last >= pages.pageCount() ? pages.pageCount() - 1 : last;
    for (int page = std::max(0, first); page <= end; ++page)
      if (!moved.page(layout, page, pages.pageAt(page))) break;
    return true;
  });
}

PrinterMargins queueMargins(const QString& queue, Length paperWidth, Length paperHeight) {
  if (!knownQueue(queue)) return {};
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(queue);
  useSheet(printer, paperWidth, paperHeight);
  return measurePrinterMargins(printer);
}

QStringList printQueues() { return QPrinterInfo::availablePrinterNames(); }

}  // namespace stelvan
