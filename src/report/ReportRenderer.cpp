#include "report/ReportRenderer.h"

#include "richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

#include <memory>
#include <utility>
#include <vector>

#include <QPagedPaintDevice>
#include <QPainter>

namespace stelvan {

namespace {

// Rich labels are laid out once at a fine resolution and scaled to the device, so screen, printer and
// PDF break their lines in the same places. Copies of a label share their RTF and so their layout.
class RichLabels {
 public:
  static constexpr double kDpi = 1200;

  RichLabels() : reference_(1, 1, QImage::Format_Mono) {
    reference_.setDotsPerMeterX(qRound(kDpi / 0.0254));
    reference_.setDotsPerMeterY(qRound(kDpi / 0.0254));
  }

  QTextDocument& documentFor(const QByteArray& rtf, double width) {
    for (auto& [key, doc] : laidOut_)
      if (key.constData() == rtf.constData() || key == rtf) return *doc;
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&reference_);
    doc->setDocumentMargin(0);
    readRtf(rtf, *doc);
    doc->setTextWidth(width);
    laidOut_.emplace_back(rtf, std::move(doc));
    return *laidOut_.back().second;
  }

 private:
  QImage reference_;
  std::vector<std::pair<QByteArray, std::unique_ptr<QTextDocument>>> laidOut_;
};

}  // namespace

void paintReportPage(QPainter& painter, const ReportDocument& doc, int page, double dpi) {
  if (page < 0 || page >= static_cast<int>(doc.pages.size())) return;
  auto px = [dpi](Length l) { return l.toInches() * dpi; };
  std::vector<QFont> fonts;
  fonts.reserve(doc.fonts.size());
  for (const FontSpec& f : doc.fonts) fonts.push_back(f.toQFont());
  std::vector<LineMetrics> metrics = doc.lineMetrics;
  for (size_t f = metrics.size(); f < doc.fonts.size(); ++f) metrics.push_back(lineMetricsOf(doc.fonts[f]));
  RichLabels rich;
  painter.save();
  painter.setPen(Qt::black);
  int current = -1;
  for (const ReportItem& item : doc.pages[static_cast<size_t>(page)].items) {
    if (item.font != current) {
      painter.setFont(fonts[static_cast<size_t>(item.font)]);
      current = item.font;
    }
    const QRectF cell(px(item.cellX), px(item.cellY), px(item.cellWidth), px(item.cellHeight));
    const QRectF box(px(item.textX), px(item.textY), px(item.textWidth), px(item.textHeight));
    painter.setClipRect(cell.intersected(box));
    if (item.isRtf) {
      auto fine = [](Length l) { return l.toInches() * RichLabels::kDpi; };
      QTextDocument& label = rich.documentFor(item.rtf, fine(item.textWidth));
      painter.save();
      painter.translate(box.topLeft());
      painter.scale(dpi / RichLabels::kDpi, dpi / RichLabels::kDpi);
      QAbstractTextDocumentLayout::PaintContext context;
      context.clip = QRectF(0, 0, fine(item.textWidth), fine(item.textHeight));
      context.palette.setColor(QPalette::Text, Qt::black);
      label.documentLayout()->draw(&painter, context);
      painter.restore();
      continue;
    }
    // Each line at the place the layout gave it, so every device shows the same lines.
    const LineMetrics& m = metrics[static_cast<size_t>(item.font)];
    double baseline = px(item.textY + m.ascent);
    for (QStringView line : QStringView(item.text).split(QLatin1Char('\n'))) {
      painter.drawText(QPointF(box.left(), baseline), line.toString());
      baseline += px(m.lineSpacing);
    }
  }
  painter.restore();
}

bool paintReport(QPagedPaintDevice& device, const ReportDocument& doc, int first, int last,
                 const std::function<bool(int)>& keepGoing) {
  const int count = static_cast<int>(doc.pages.size());
  if (last < 0 || last >= count) last = count - 1;
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double dpi = device.logicalDpiX();
  for (int page = first; page <= last; ++page) {
    if (keepGoing && !keepGoing(page)) break;
    if (page > first) device.newPage();
    paintReportPage(painter, doc, page, dpi);
  }
  return painter.end();
}

}  // namespace stelvan
