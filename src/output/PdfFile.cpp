#include "output/FileWriter.h"
#include "report/ReportRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace stelvan {
namespace {

// A PDF drawn page by page into a device, each page written out as it is finished.
class PdfPages final : public PageSink {
 public:
  explicit PdfPages(QIODevice& out) : checked_(out), pdf_(&checked_), pages_(pdf_) {
    pdf_.setCreator(QStringLiteral("Stelvan"));
    pdf_.setTitle(QStringLiteral("Labels"));
    pdf_.setResolution(1200);
  }
  bool begin(const ReportDocument& layout) override {
    pdf_.setPageLayout(
        QPageLayout(QPageSize(QSizeF(layout.pageWidth.toPoints(), layout.pageHeight.toPoints()), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    begun_ = pages_.begin(layout);
    return begun_;
  }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    return checked_.allWritten() && pages_.page(layout, index, page);
  }
  bool finish() { return begun_ && pages_.finish() && checked_.allWritten(); }
  const QString& whyNot() const { return checked_.whyNot(); }

 private:
  CheckedDevice checked_;
  QPdfWriter pdf_;
  DevicePageWriter pages_;
  bool begun_ = false;
};

class PdfWriter final : public FileWriter {
 public:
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
  return pdf.finish() && taken;
}

}  // namespace stelvan
