/*
 * Writes the report as a PDF file. PdfPages draws into the temporary file kept by FileWriter, and
 * finish puts the file in place only when PdfPages finished whole and the commit succeeded.
 */
#include "output/FileWriter.h"
#include "output/PdfPages.h"

namespace stelvan {
namespace {

class PdfWriter final : public FileWriter {
 public:
  // pdf_ exists only if the temporary file opened. Otherwise begin and page return false, and
  // finish reports the file's reason.
  explicit PdfWriter(const QString& file) : FileWriter(file) {
    if (out_.isOpen()) pdf_ = std::make_unique<PdfPages>(out_.device());
  }
  bool begin(const ReportDocument& layout) override { return pdf_ && pdf_->begin(layout); }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return pdf_ && pdf_->page(layout, index, page);
  }
  Outcome finish() override {
    const bool whole = pdf_ && pdf_->finish();
    const QString whyNot = pdf_ ? pdf_->whyNot() : QString();
    // pdf_ is dropped before the commit, so nothing writes through it after the file is put in
    // place.
    pdf_.reset();
    if (!whole || !out_.commit()) return cantWrite(file_, reason(whyNot));
    return std::nullopt;
  }

 private:
  std::unique_ptr<PdfPages> pdf_;
};

}  // namespace

std::unique_ptr<PageWriter> pdfWriter(const QString& file) { return std::make_unique<PdfWriter>(file); }

bool writePdf(const ReportDocument& doc, QIODevice& out) {
  PdfPages pdf(out);
  const bool taken = replayPages(doc, pdf);
  // finish runs even when the replay stopped, and both must succeed for true.
  return pdf.finish() && taken;
}

}  // namespace stelvan
