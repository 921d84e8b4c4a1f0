#pragma once
// A PDF drawn page by page into a device, each page written out as it is finished: the PDF file, and the
// document a print job hands to the print service.

#include "core/AtomicFile.h"
#include "report/ReportRenderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace stelvan {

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

}  // namespace stelvan
