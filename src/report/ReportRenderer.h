#pragma once
// One painter path for screen, PDF and printer: a page of a laid-out report
// drawn at the device's resolution, measured from the paper's edge.

#include "report/ReportEngine.h"

#include <QFont>
#include <QGlyphRun>
#include <QRectF>

#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QTextDocument;

namespace stelvan {

class RichLinesLayout;
class Typesetter;

// A label of a page as it is drawn on a device: where, with what clip, and what it shows (its composed
// lines, its paragraphs, or its document), set at the fine resolution and scaled to the device by `scale`.
struct PlacedLabel {
  bool clipped = false;  // whether its ink could leave the label, so it is drawn within `clip`
  QRectF clip;           // the part of the device the label may ink
  QPointF origin;        // the corner of its text box, on the device
  double scale = 1;
  QRectF fineBox;                               // its text box at the fine resolution, from the corner
  std::vector<QGlyphRun> runs;                  // a composed label's lines
  std::vector<QRectF> decorations;              // and its font's underlines and strike-outs
  const RichLinesLayout* paragraphs = nullptr;  // a rich label held as paragraphs
  QTextDocument* document = nullptr;            // a rich label drawn as the document it is
};

// Draws page after page of one run. Fonts are made once for the run, and rich labels laid out once for
// all their copies.
class PagePainter {
 public:
  PagePainter();
  ~PagePainter();
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;

  // dpi is the device's dots per inch, origin its (0,0).
  void paint(QPainter& painter, const ReportDocument& layout, const ReportPage& page, double dpi);
  // Forgets the fonts and labels of an earlier run.
  void reset();
  // The label laid out for a device of this resolution (its paragraphs are good until the next label's).
  PlacedLabel place(const ReportDocument& layout, const ReportItem& item, double dpi);

 private:
  class RichLabels;
  Typesetter& typesetter(int font);
  std::vector<QFont> fonts_;
  std::vector<std::unique_ptr<Typesetter>> setters_;  // of each font, with the words it has set
  std::unique_ptr<RichLabels> rich_;
};

// Paints one page of a held document.
void paintReportPage(QPainter& painter, const ReportDocument& doc, int page, double dpi);

// A page sink that paints each page on a paged device (a PDF writer, or a printer set to full page) as it
// comes. Its painter starts on the first page and ends with the writer.
class DevicePageWriter final : public PageSink {
 public:
  explicit DevicePageWriter(QPagedPaintDevice& device);
  ~DevicePageWriter() override;
  bool begin(const ReportDocument& layout) override;
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override;
  // Ends the painter; false when the device could not be started or did not finish.
  bool finish();

 private:
  QPagedPaintDevice& device_;
  std::unique_ptr<QPainter> painter_;
  PagePainter pages_;
  bool started_ = false;
  bool first_ = true;
  double dpi_ = 0;
};

// Paints every page on a paged device, from page first to page last (0-based, inclusive). Returns false
// when the device could not be started.
bool paintReport(QPagedPaintDevice& device, const ReportDocument& doc, int first = 0, int last = -1,
                 const std::function<bool(int page)>& keepGoing = {});

}  // namespace stelvan
