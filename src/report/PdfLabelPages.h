#pragma once
// A run's pages written as PDF by our own writer: each label's glyphs where the page painter would draw
// them (a template's paragraphs with their colours, backgrounds and lines), its clip where it has one, its
// barcode's bars; each page written out as it is finished.

#include "core/Failure.h"
#include "report/PdfDocument.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"

#include <optional>

class QIODevice;

namespace stelvan {

class PdfLabelPages final : public PageSink {
 public:
  PdfLabelPages(QIODevice& out, const QString& title);
  // Whether labels of the run's form are written by it; others are drawn through a painter.
  static bool writes(const ReportDocument& layout);

  bool begin(const ReportDocument& layout) override;
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override;
  // The rest of the file after the last page; why it is not whole when it is not.
  Outcome finish();

 private:
  void draw(PdfContent& content, const ReportDocument& layout, const ReportItem& item);

  PdfDocument pdf_;
  PagePainter labels_;
  std::optional<Failure> failure_;
};

}  // namespace stelvan
