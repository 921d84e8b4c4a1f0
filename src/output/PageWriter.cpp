/*
 * Picks and drives the page writers. Each export replays a held document through a writer made for
 * its file, and writerByExtension chooses that writer by the file's suffix. drawnBeside wraps a
 * writer so that it is built, used and finished on a DrawingThread: WriterBeside forwards begin
 * and page to the thread, and finish ends the thread before finishing the inner writer there.
 * writePages finishes a writer only when its producer says the pages are kept.
 */
#include "output/PageWriter.h"

#include "report/DrawingThread.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct PageWriterText {
  Q_DECLARE_TR_FUNCTIONS(Output)
};
}  // namespace
namespace {

// The replay's own result is not used and produce always says keep, so the writer's finish alone
// decides whether the file is replaced.
Outcome writeHeld(std::unique_ptr<PageWriter> writer, const ReportDocument& doc) {
  return writePages(*writer, [&doc](PageSink& sink) {
    replayPages(doc, sink);
    return true;
  });
}

// Every call of the writer inside it is made on the drawing thread, which owns it.
class WriterBeside final : public PageWriter {
 public:
  // inner_ refers to the writer the thread holds, so it is valid only while thread_ lives.
  WriterBeside(std::unique_ptr<DrawingThread> thread, PageWriter& inner) : thread_(std::move(thread)), inner_(inner) {}
  bool begin(const ReportDocument& layout) override { return thread_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return thread_->page(layout, index, page);
  }
  Outcome finish() override {
    // A page the file refused is told by the file itself; an exception while drawing, by the thread.
    thread_->finish();
    Outcome written;
    const bool finished = thread_->call([this, &written] { written = inner_.finish(); });
    if (const QString thrown = thread_->failure(); !finished || !thrown.isEmpty())
      return Failure::because(PageWriterText::tr("The pages could not be drawn: %1").arg(thrown));
    return written;
  }

 private:
  std::unique_ptr<DrawingThread> thread_;
  PageWriter& inner_;
};

}  // namespace

Result<std::unique_ptr<PageWriter>> drawnBeside(const std::function<Result<std::unique_ptr<PageWriter>>()>& make) {
  // refused and made are read once the thread is constructed. refused carries make's own failure.
  // If made is still null with no refusal, the thread's failure gives the reason.
  std::optional<Failure> refused;
  PageWriter* made = nullptr;
  auto thread = std::make_unique<DrawingThread>([&]() -> std::unique_ptr<PageSink> {
    Result<std::unique_ptr<PageWriter>> writer = make();
    if (!writer) {
      refused = writer.failure();
      return nullptr;
    }
    made = writer->get();
    return std::move(*writer);
  });
  if (refused) return *refused;
  if (!made) return Failure::because(PageWriterText::tr("The pages could not be drawn: %1").arg(thread->failure()));
  return std::unique_ptr<PageWriter>(std::make_unique<WriterBeside>(std::move(thread), *made));
}

// The suffix is lowered first, so "Run.HTM" gives true and "labels.rtf" gives false.
bool holdsBarcodes(const QString& file) {
  const QString ext = QFileInfo(file).suffix().toLower();
  return ext == QLatin1String("pdf") || ext == QLatin1String("html") || ext == QLatin1String("htm");
}

// A .csv also goes to the text writer. An unknown suffix, as in "out.doc", gives a failure naming
// the file, before anything is opened.
Result<std::unique_ptr<PageWriter>> writerByExtension(const QString& file, const TextExportOptions& text) {
  const QString ext = QFileInfo(file).suffix().toLower();
  if (ext == QLatin1String("pdf")) return pdfWriter(file);
  if (ext == QLatin1String("html") || ext == QLatin1String("htm")) return htmlWriter(file);
  if (ext == QLatin1String("xlsx")) return xlsxWriter(file);
  if (ext == QLatin1String("rtf")) return rtfWriter(file);
  if (ext == QLatin1String("txt") || ext == QLatin1String("csv")) return textWriter(file, text);
  Failure f;
  f.reason = PageWriterText::tr("Unknown export format: %1 (use .pdf, .html, .xlsx, .rtf, .txt or .csv)").arg(file);
  f.file = file;
  return f;
}

// The writer is the sink, so produce calls its begin and page directly.
Outcome writePages(PageWriter& writer, const std::function<bool(PageSink&)>& produce) {
  if (!produce(writer)) return std::nullopt;  // the writer goes unfinished: the old file stays
  return writer.finish();
}

Outcome exportPdf(const ReportDocument& doc, const QString& file) { return writeHeld(pdfWriter(file), doc); }
Outcome exportHtml(const ReportDocument& doc, const QString& file) { return writeHeld(htmlWriter(file), doc); }
Outcome exportXlsx(const ReportDocument& doc, const QString& file) { return writeHeld(xlsxWriter(file), doc); }
Outcome exportRtf(const ReportDocument& doc, const QString& file) { return writeHeld(rtfWriter(file), doc); }
Outcome exportText(const ReportDocument& doc, const QString& file, const TextExportOptions& options) {
  return writeHeld(textWriter(file, options), doc);
}

Outcome exportByExtension(const ReportDocument& doc, const QString& file, const TextExportOptions& text) {
  Result<std::unique_ptr<PageWriter>> writer = writerByExtension(file, text);
  if (!writer) return writer.failure();
  return writeHeld(std::move(*writer), doc);
}

}  // namespace stelvan
