#include "report/ReportRenderer.h"

#include "report/BarcodeText.h"
#include "report/Typesetter.h"
#include "richtext/RichLines.h"
#include "richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <QPagedPaintDevice>
#include <QPainter>

namespace stelvan {

// Rich labels are laid out once at a fine resolution and scaled to the device, so screen, printer and
// PDF break their lines in the same places. Copies of a label share their RTF and so their layout; only
// the latest few are kept, as copies follow one another.
class PagePainter::RichLabels {
 public:
  static constexpr size_t kKept = 64;

  QTextDocument& documentFor(const QByteArray& rtf, double width, double height) {
    for (auto& [key, doc] : laidOut_)
      if (key.constData() == rtf.constData() || key == rtf) return *doc;
    if (laidOut_.size() >= kKept) laidOut_.erase(laidOut_.begin());
    auto doc = std::make_unique<QTextDocument>();
    readRtf(rtf, *doc);
    prepared(*doc, width, height);
    laidOut_.emplace_back(rtf, std::move(doc));
    return *laidOut_.back().second;
  }

  // A label the report handed over as a document: laid out here once, like those read from RTF.
  QTextDocument& prepared(QTextDocument& doc, double width, double height) {
    if (doc.documentMargin() != 0 || doc.textWidth() != width) {
      // What spacing puts below the label is never shown: it is not laid out either.
      dropParagraphsBelow(doc, height, &fineDevice());
      scaleIndentsToDevice(doc, &fineDevice());
      // All set before the document is first laid out (which making its layout does at once), so that it is
      // laid out just once, at the fine resolution.
      QObject::connect(&doc, &QTextDocument::documentLayoutChanged, &doc,
                       [&doc] { doc.documentLayout()->setPaintDevice(&fineDevice()); });
      doc.setDocumentMargin(0);
      doc.setTextWidth(width);
      barcodes_.takeMarkers(doc);
      // Each paragraph keeps the glyphs its layout shaped, for drawing them, rather than shaping them again.
      for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) block.layout()->setCacheEnabled(true);
    }
    if (QAbstractTextDocumentLayout* layout = doc.documentLayout(); layout->paintDevice() != &fineDevice()) {
      // Laid out for another device before it came here.
      layout->setPaintDevice(&fineDevice());
      doc.markContentsDirty(0, doc.characterCount());
    }
    return doc;
  }

  // A label held as paragraphs, laid out to the width; its copies, which follow it, are laid out once.
  const RichLinesLayout& laidOut(const std::shared_ptr<const RichLines>& lines, double width) {
    if (lines != lastLines_ || width != lastWidth_) {
      paragraphs_.layOut(*lines, width);
      lastLines_ = lines;
      lastWidth_ = width;
    }
    return paragraphs_;
  }

 private:
  std::shared_ptr<const RichLines> lastLines_;
  double lastWidth_ = 0;
  RichLinesLayout paragraphs_{&fineDevice()};
  BarcodeText barcodes_;  // draws the barcodes templates name
  std::vector<std::pair<QByteArray, std::unique_ptr<QTextDocument>>> laidOut_;
};

PagePainter::PagePainter() : rich_(std::make_unique<RichLabels>()) {}
PagePainter::~PagePainter() = default;

void PagePainter::reset() {
  fonts_.clear();
  setters_.clear();
  rich_ = std::make_unique<RichLabels>();
}

namespace {

// Whether a label's lines need no clip: they all lie within its box (none cut off at its foot), and their
// ink, with room for glyphs that reach past their line, stays on the label. lines and reach are in fine
// dots from the box's corner; cell and box on the device.
bool staysOnLabel(const QRectF& cell, const QRectF& box, const QRectF& lines, double reach, double scale) {
  if (lines.isEmpty()) return true;
  if (!std::isfinite(reach) || lines.bottom() * scale > box.height()) return false;
  const QRectF ink = lines.adjusted(-reach, -reach, reach, reach);
  return cell.contains(QRectF(box.topLeft() + ink.topLeft() * scale, ink.size() * scale));
}

}  // namespace

PlacedLabel PagePainter::place(const ReportDocument& doc, const ReportItem& item, double dpi) {
  auto px = [dpi](Length l) { return l.toInches() * dpi; };
  auto fine = [](Length l) { return l.toInches() * kFineDpi; };
  for (size_t f = fonts_.size(); f < doc.fonts.size(); ++f) fonts_.push_back(doc.fonts[f].toQFont());
  const QRectF cell(px(item.cellX), px(item.cellY), px(item.cellWidth), px(item.cellHeight));
  const QRectF box(px(item.textX), px(item.textY), px(item.textWidth), px(item.textHeight));
  PlacedLabel label;
  label.clip = cell.intersected(box);
  label.origin = box.topLeft();
  // Labels are set at the fine resolution; a device of another one draws them scaled.
  label.scale = dpi / kFineDpi;
  label.fineBox = QRectF(0, 0, fine(item.textWidth), fine(item.textHeight));
  if (item.isRtf) {
    // Laid out as paragraphs where it can be, else as the document it is.
    label.paragraphs = item.lines ? &rich_->laidOut(item.lines, label.fineBox.width()) : nullptr;
    if (!label.paragraphs ||
        !staysOnLabel(cell, box, label.paragraphs->linesBounds(), label.paragraphs->inkReach(), label.scale))
      label.clipped = true;
    if (!label.paragraphs)
      label.document = item.document ? &rich_->prepared(*item.document, label.fineBox.width(), label.fineBox.height())
                                     : &rich_->documentFor(item.rtf, label.fineBox.width(), label.fineBox.height());
    return label;
  }
  // Each line at the place the layout gave it, so every device shows the same lines; the whole label is
  // one run of glyphs, clipped only where its ink could leave the label.
  const LineMetrics& m = doc.lineMetrics[static_cast<size_t>(item.font)];
  Typesetter::Lines lines = typesetter(item.font).set(item.text, fine(m.ascent), fine(m.lineSpacing));
  const QRectF linesBox(0, 0, lines.widest, lines.lastBaseline + fine(m.height - m.ascent));
  const double reach = holdsMarks(item.text) ? std::numeric_limits<double>::infinity() : fine(m.lineSpacing) / 4;
  label.clipped = !staysOnLabel(cell, box, linesBox, reach, label.scale);
  label.runs = std::move(lines.runs);
  label.decorations = std::move(lines.decorations);
  return label;
}

void PagePainter::paint(QPainter& painter, const ReportDocument& doc, const ReportPage& page, double dpi) {
  auto px = [dpi](Length l) { return l.toInches() * dpi; };
  painter.save();
  painter.setPen(Qt::black);
  // Every label brings its own fonts (a glyph run's, a rich label's formats): the painter's is not used.
  for (const ReportItem& item : page.items) {
    const PlacedLabel label = place(doc, item, dpi);
    if (!label.clipped)
      painter.setClipping(false);
    else
      painter.setClipRect(label.clip);
    if (label.paragraphs || label.document) {
      painter.save();
      painter.translate(label.origin);
      painter.scale(label.scale, label.scale);
      if (label.paragraphs) {
        label.paragraphs->draw(painter, label.fineBox);
      } else {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = label.fineBox;
        context.palette.setColor(QPalette::Text, Qt::black);
        label.document->documentLayout()->draw(&painter, context);
      }
      painter.restore();
      continue;
    }
    if (label.scale == 1) {
      for (const QGlyphRun& run : label.runs) painter.drawGlyphRun(label.origin, run);
    } else {
      painter.save();
      painter.translate(label.origin);
      painter.scale(label.scale, label.scale);
      for (const QGlyphRun& run : label.runs) painter.drawGlyphRun(QPointF(), run);
      painter.restore();
    }
    for (const QRectF& line : label.decorations)
      painter.fillRect(QRectF(label.origin + line.topLeft() * label.scale, line.size() * label.scale), Qt::black);
    if (item.barcode)
      drawBarcode(painter, *item.barcode, item.barcodePlace, px(item.cellX + item.barcodePlace.left),
                  px(item.cellY + item.barcodePlace.top), dpi);
  }
  painter.setClipping(false);
  painter.restore();
}

Typesetter& PagePainter::typesetter(int font) {
  const auto index = static_cast<size_t>(font);
  if (setters_.size() <= index) setters_.resize(index + 1);
  if (!setters_[index]) setters_[index] = std::make_unique<Typesetter>(fonts_[index]);
  return *setters_[index];
}

void paintReportPage(QPainter& painter, const ReportDocument& doc, int page, double dpi) {
  if (page < 0 || page >= static_cast<int>(doc.pages.size())) return;
  PagePainter pages;
  pages.paint(painter, doc, doc.pages[static_cast<size_t>(page)], dpi);
}

DevicePageWriter::DevicePageWriter(QPagedPaintDevice& device) : device_(device) {}
DevicePageWriter::~DevicePageWriter() { finish(); }

bool DevicePageWriter::begin(const ReportDocument&) {
  painter_ = std::make_unique<QPainter>();
  started_ = painter_->begin(&device_);
  dpi_ = device_.logicalDpiX();
  return started_;
}

bool DevicePageWriter::page(const ReportDocument& layout, int, const ReportPage& page) {
  if (!started_) return false;
  if (!first_ && !device_.newPage()) return false;
  first_ = false;
  pages_.paint(*painter_, layout, page, dpi_);
  return true;
}

bool DevicePageWriter::finish() {
  if (!painter_) return false;
  const bool ended = started_ && painter_->end();
  painter_.reset();
  const bool ok = ended && started_;
  started_ = false;
  return ok;
}

bool paintReport(QPagedPaintDevice& device, const ReportDocument& doc, int first, int last,
                 const std::function<bool(int)>& keepGoing) {
  const int count = static_cast<int>(doc.pages.size());
  if (last < 0 || last >= count) last = count - 1;
  DevicePageWriter writer(device);
  if (!writer.begin(doc)) return false;
  for (int page = first; page <= last; ++page) {
    if (keepGoing && !keepGoing(page)) break;
    writer.page(doc, page, doc.pages[static_cast<size_t>(page)]);
  }
  return writer.finish();
}

}  // namespace stelvan
