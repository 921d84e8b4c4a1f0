#pragma once
// A PDF drawn page by page, each page written out as it is finished: the PDF file, and the document a
// print job hands to the print service. Composed labels and templates of paragraphs go through our own
// writer; templates with tables, pictures or barcodes are drawn through Qt's, which lays out what they hold.

#include "core/AtomicFile.h"
#include "report/PdfLabelPages.h"
#include "report/ReportRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <memory>

namespace stelvan {

class PdfPages final : public PageSink {
 public:
  explicit PdfPages(QIODevice& out) : checked_(out) {}
  bool begin(const ReportDocument& layout) override {
    if (PdfLabelPages::writes(layout)) {
      direct_ = std::make_unique<PdfLabelPages>(checked_, QStringLiteral("Labels"));
      begun_ = direct_->begin(layout);
      return begun_;
    }
    painted_ = std::make_unique<Painted>(checked_);
    painted_->pdf.setPageLayout(
        QPageLayout(QPageSize(QSizeF(layout.pageWidth.toPoints(), layout.pageHeight.toPoints()), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    begun_ = painted_->pages.begin(layout);
    return begun_;
  }
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override {
    if (!checked_.allWritten()) return false;
    if (direct_) return direct_->page(layout, index, page);
    return painted_ && painted_->pages.page(layout, index, page);
  }
  bool finish() {
    if (!begun_) return false;
    bool whole = false;
    if (direct_) {
      const Outcome finished = direct_->finish();
      if (!finished) whyNot_ = finished.failure().message();
      whole = finished.ok();
    } else {
      whole = painted_->pages.finish();
    }
    return whole && checked_.allWritten();
  }
  const QString& whyNot() const { return checked_.whyNot().isEmpty() ? whyNot_ : checked_.whyNot(); }

 private:
  struct Painted {
    explicit Painted(QIODevice& out) : pdf(&out), pages(pdf) {
      pdf.setCreator(QStringLiteral("Stelvan"));
      pdf.setTitle(QStringLiteral("Labels"));
      pdf.setResolution(1200);
    }
    QPdfWriter pdf;
    DevicePageWriter pages;
  };
  CheckedDevice checked_;
  std::unique_ptr<PdfLabelPages> direct_;
  std::unique_ptr<Painted> painted_;
  QString whyNot_;
  bool begun_ = false;
};

}  // namespace stelvan
