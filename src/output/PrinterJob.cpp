#include "output/PageWriter.h"
#include "output/PdfPages.h"
#include "output/PrinterMargins.h"
#include "report/Calibration.h"
#include "report/PageStore.h"
#include "report/ReportRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct PrinterJobText {
  Q_DECLARE_TR_FUNCTIONS(PrinterJob)
};
}  // namespace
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
    return Failure::because(PrinterJobText::tr("The print queue %1 did not take the job").arg(where));
  }

 private:
  QPrinter& printer_;
  std::unique_ptr<DevicePageWriter> writer_;
  bool finished_ = false;
};

// The paper a job asks the queue for: a name every driver knows for the common sheets, else the size itself.
QByteArray mediaFor(Length width, Length height) {
  auto near = [](Length l, double points) { return std::abs(l.toPoints() - points) < 1; };
  if (near(width, 612) && near(height, 792)) return "na_letter_8.5x11in";
  if (near(width, 595.28) && near(height, 841.89)) return "iso_a4_210x297mm";
  return "Custom." + QByteArray::number(qRound(width.toPoints())) + "x" + QByteArray::number(qRound(height.toPoints()));
}

// A job handed to the print service ourselves: the pages drawn into a PDF of the job's paper, which is submitted
// only once it is whole and checked until the scheduler has taken it. A queue that refuses the job, a scheduler
// that cannot be reached or that drops it, is a failure that says so; a run that did not finish submits
// nothing. The PDF lives in a temporary file whose name is gone from the folder as soon as it is open, so no
// spool file of names and addresses outlives the job, whatever ends the process.
class PrintJobWriter final : public PageWriter {
 public:
  PrintJobWriter(const QString& queue, Length width, Length height, const PrintJobOptions& options)
      : queue_(queue), media_(mediaFor(width, height)), options_(options) {
    spool_.setFileTemplate(QDir::tempPath() + QStringLiteral("/stelvan-print-XXXXXX.pdf"));
    if (spool_.open()) {
      ::unlink(QFile::encodeName(spool_.fileName()).constData());
      pdf_ = std::make_unique<PdfPages>(spool_);
    }
  }
  bool begin(const ReportDocument& layout) override { return pdf_ && pdf_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return pdf_ && pdf_->page(layout, index, page);
  }
  Outcome finish() override {
    if (!pdf_) return refused(PrinterJobText::tr("no temporary file for the job: %1").arg(spool_.errorString()));
    const bool whole = pdf_->finish();
    const QString whyNot = pdf_->whyNot();
    pdf_.reset();
    if (!whole) return refused(PrinterJobText::tr("the pages could not be drawn: %1").arg(whyNot));
    return submit();
  }

 private:
  Outcome refused(const QString& why) const {
    return Failure::because(PrinterJobText::tr("The print queue %1 did not take the job: %2").arg(queue_, why));
  }
  static QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

  Outcome submit() {
    const QByteArray queue = queue_.toUtf8();
    const QByteArray title = options_.title.toUtf8();
    const QByteArray copies = QByteArray::number(std::max(1, options_.copies));
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kTimeoutMs, nullptr);
    if (!http) return refused(PrinterJobText::tr("the print service cannot be reached"));
    const std::unique_ptr<http_t, void (*)(http_t*)> connection(http, httpClose);
    cups_option_t* options = nullptr;
    int count = 0;
    count = cupsAddOption("media", media_.constData(), count, &options);
    // Labels are placed from the paper's edge: the page is printed as it is, never fitted to the paper.
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("copies", copies.constData(), count, &options);
    const int job = cupsCreateJob(http, queue.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) return refused(lastError());
    auto withdraw = [&](const QString& why) {
      cupsCancelJob2(http, queue.constData(), job, 0);
      return refused(why);
    };
    if (cupsStartDocument(http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
      return withdraw(lastError());
    if (!spool_.seek(0)) return withdraw(spool_.errorString());
    while (!spool_.atEnd()) {
      const QByteArray chunk = spool_.read(kChunk);
      if (chunk.isEmpty()) return withdraw(spool_.errorString());
      if (cupsWriteRequestData(http, chunk.constData(), static_cast<size_t>(chunk.size())) != HTTP_STATUS_CONTINUE)
        return withdraw(lastError());
    }
    if (cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) return withdraw(lastError());
    // Taken: the job is the scheduler's now. One it stopped or threw away at once was not printed.
    if (const ipp_jstate_t state = jobState(http, job); state == IPP_JSTATE_ABORTED || state == IPP_JSTATE_CANCELED)
      return refused(PrinterJobText::tr("the scheduler stopped job %1").arg(job));
    return std::nullopt;
  }

  static ipp_jstate_t jobState(http_t* http, int job) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(http, request, "/");
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    if (ipp_attribute_t* attribute = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
      state = static_cast<ipp_jstate_t>(ippGetInteger(attribute, 0));
    ippDelete(response);
    return state;
  }

  static constexpr int kTimeoutMs = 30000;
  static constexpr qint64 kChunk = 1 << 16;
  QString queue_;
  QByteArray media_;
  PrintJobOptions options_;
  QTemporaryFile spool_;
  std::unique_ptr<PdfPages> pdf_;
};

bool knownQueue(const QString& queue) {
  return !queue.trimmed().isEmpty() && !QPrinterInfo::printerInfo(queue).isNull();
}

}  // namespace

Result<std::unique_ptr<PageWriter>> printerWriter(const QString& queue, Length paperWidth, Length paperHeight,
                                                  const PrintJobOptions& options) {
  if (!knownQueue(queue))
    return Failure::because(
        PrinterJobText::tr("There is no print queue named \"%1\" (--list-printers lists them)").arg(queue));
  return std::unique_ptr<PageWriter>(std::make_unique<PrintJobWriter>(queue, paperWidth, paperHeight, options));
}

Outcome printKeptPages(QPrinter& printer, const PageStore& pages, int first, int last,
                       const PrinterCalibration& calibration, const PrintJobOptions& options) {
  const ReportDocument& layout = pages.layout();
  // A queue gets the job from us, checked; a file the print dialog named is drawn by the printer itself.
  std::unique_ptr<PageWriter> writer;
  if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()) {
    PrintJobOptions job = options;
    job.copies = std::max(job.copies, printer.copyCount());
    writer = std::make_unique<PrintJobWriter>(printer.printerName(), layout.pageWidth, layout.pageHeight, job);
  } else {
    writer = std::make_unique<PrinterWriter>(printer, layout.pageWidth, layout.pageHeight);
  }
  return writePages(*writer, [&](PageSink& sink) {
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

Result<QStringList> printQueues() {
  // Asked of the scheduler itself: an empty answer from a scheduler that is not there is no list.
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
  if (!http)
    return Failure::because(
        PrinterJobText::tr("The print service cannot be reached at %1").arg(QString::fromUtf8(cupsServer())));
  httpClose(http);
  return QPrinterInfo::availablePrinterNames();
}

}  // namespace stelvan
