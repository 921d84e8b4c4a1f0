/*
 * Writes PDF page content and the document around it. PdfContent gathers one page's operators in a
 * byte array and flips y, because a painter's places count down from the top while PDF counts up
 * from the bottom; it remembers the fill colour to skip repeated colour operators and wraps clips
 * in q/Q. PdfDocument reserves the page tree and resources object numbers at construction, so each
 * page dictionary can refer to them as it is written at once. finish then writes the fonts, the
 * resources, the page tree, the catalog and the information dictionary.
 */
#include "report/PdfDocument.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace stelvan {

namespace {

// Four upper-case hex digits from the low 16 bits of the glyph id, the two-byte code that a hex
// string in TJ carries.
void appendHexGlyph(QByteArray& out, quint32 glyph) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char code[4] = {kHex[(glyph >> 12) & 15], kHex[(glyph >> 8) & 15], kHex[(glyph >> 4) & 15], kHex[glyph & 15]};
  out.append(code, 4);
}

}  // namespace

void PdfContent::setFill(const QColor& colour) {
  // fill_ mirrors the colour in the graphics state; that is why unclip sets it back to the colour
  // in force before the clip.
  if (colour == fill_) return;
  fill_ = colour;
  const QColor rgb = colour.toRgb();
  for (const double part : {rgb.redF(), rgb.greenF(), rgb.blueF()}) {
    PdfObjects::appendNumber(bytes_, part);
    bytes_ += ' ';
  }
  bytes_ += "rg\n";
}

void PdfContent::glyphs(PdfFont& font, double size, const QList<quint32>& glyphs, const QList<QPointF>& positions,
                        QStringView text) {
  if (glyphs.isEmpty() || size <= 0) return;
  // The glyphs and their text are handed to the font before its name goes into the stream.
  font.use(glyphs.constData(), glyphs.size(), text);
  bytes_ += "BT\n/";
  bytes_ += font.name();
  bytes_ += ' ';
  PdfObjects::appendNumber(bytes_, size);
  bytes_ += " Tf\n";
  // A line is the glyphs on one baseline; each starts where the layout put its first glyph, and the rest
  // are moved from where the font's widths alone would put them by what the shaping and kerning gave.
  const double perPoint = 1000 / size;
  qsizetype i = 0;
  while (i < glyphs.size()) {
    const double baseline = positions[i].y();
    bytes_ += "1 0 0 1 ";
    PdfObjects::appendNumber(bytes_, positions[i].x());
    bytes_ += ' ';
    // y is flipped: a baseline 100 pt down on an 842 pt page is set at 742.
    PdfObjects::appendNumber(bytes_, height_ - baseline);
    bytes_ += " Tm\n[<";
    // The pen as the reader will have it, in thousandths of the size from the line's start, so that
    // rounding in one adjustment is made up in the next rather than added up.
    const double start = positions[i].x();
    double pen = 0;
    // A glyph stays on this line while its y equals the first glyph's; a new y starts a new Tm.
    for (; i < glyphs.size() && positions[i].y() == baseline; ++i) {
      // The offset wanted is rounded to a tenth of a unit, and an adjustment is written only when
      // the pen is off by 0.05 or more.
      const double wanted = std::round((positions[i].x() - start) * perPoint * 10) / 10;
      if (std::abs(wanted - pen) >= 0.05) {
        bytes_ += '>';
        // A positive TJ number moves the pen left, so the adjustment is pen − wanted: with the pen
        // at 500 and 520 wanted, −20 moves it 20 units right.
        PdfObjects::appendNumber(bytes_, pen - wanted, 1);
        bytes_ += '<';
        pen = wanted;
      }
      appendHexGlyph(bytes_, glyphs[i]);
      pen += font.width(glyphs[i]);
    }
    bytes_ += ">] TJ\n";
  }
  bytes_ += "ET\n";
}

void PdfContent::glyphRun(PdfDocument& pdf, const QGlyphRun& run, QPointF at, double scale, QStringView text) {
  const QRawFont raw = run.rawFont();
  const QList<quint32> indexes = run.glyphIndexes();
  QList<QPointF> positions = run.positions();
  // A run with no glyphs, or with a different number of positions than glyphs, draws nothing.
  if (indexes.isEmpty() || positions.size() != indexes.size()) return;
  // Positions are taken from the run's resolution to points, measured from at.
  for (QPointF& p : positions) p = at + p * scale;
  if (PdfFont* font = pdf.fontFor(raw)) {
    // The size is scaled too: a 50 px font at scale 0.06 is set at 3 pt.
    glyphs(*font, raw.pixelSize() * scale, indexes, positions, text);
  } else {
    // Without an embeddable face, each glyph's outline is moved to its place and scaled, and all
    // of them are filled as one path with the winding rule, so overlapping contours stay solid.
    QPainterPath outlines;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      QPainterPath glyph = raw.pathForGlyph(indexes[i]);
      QTransform place;
      place.translate(positions[i].x(), positions[i].y());
      place.scale(scale, scale);
      outlines.addPath(place.map(glyph));
    }
    outlines.setFillRule(Qt::WindingFill);
    fillPath(outlines);
  }
}

void PdfContent::fillRects(const QList<QRectF>& rects) {
  if (rects.isEmpty()) return;
  for (const QRectF& r : rects) {
    // re takes the lower-left corner, so the rectangle's bottom is the edge that is flipped.
    for (const double value : {r.x(), height_ - r.bottom(), r.width(), r.height()}) {
      PdfObjects::appendNumber(bytes_, value);
      bytes_ += ' ';
    }
    bytes_ += "re\n";
  }
  bytes_ += "f\n";
}

void PdfContent::fillRects(const std::vector<QRectF>& rects, QPointF at, double across, double down) {
  if (rects.empty()) return;
  // Units downwards, as the rectangles are given: the scale turns the page's upward y about.
  bytes_ += "q ";
  // The matrix maps a unit (u, v) to x + u·across and page y (height − y) − v·down, so module
  // rectangles are written as they are given.
  for (const double value : {across, 0.0, 0.0, -down, at.x(), height_ - at.y()}) {
    PdfObjects::appendNumber(bytes_, value);
    bytes_ += ' ';
  }
  bytes_ += "cm\n";
  // A QR code is hundreds of rectangles: each is put together in place and appended whole.
  char line[4 * (PdfObjects::kLongestNumber + 1) + 4];
  for (const QRectF& r : rects) {
    char* end = line;
    for (const double value : {r.x(), r.y(), r.width(), r.height()}) {
      end = PdfObjects::writeNumber(end, value);
      *end++ = ' ';
    }
    end = std::copy_n("re\n", 3, end);
    bytes_.append(line, end - line);
  }
  // Q undoes the cm, so later drawing is back in points.
  bytes_ += "f Q\n";
}

void PdfContent::fillPath(const QPainterPath& path) {
  if (path.isEmpty()) return;
  const auto point = [this](const QPainterPath::Element& e, const char* op) {
    PdfObjects::appendNumber(bytes_, e.x);
    bytes_ += ' ';
    PdfObjects::appendNumber(bytes_, height_ - e.y);
    bytes_ += op;
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        point(e, " m\n");
        break;
      case QPainterPath::LineToElement:
        point(e, " l\n");
        break;
      case QPainterPath::CurveToElement:
        if (i + 2 >= path.elementCount()) return;
        // A curve takes its next two elements as its second control point and its end point, and i
        // skips past them.
        point(e, " ");
        point(path.elementAt(i + 1), " ");
        point(path.elementAt(i + 2), " c\n");
        i += 2;
        break;
      case QPainterPath::CurveToDataElement:
        break;
    }
  }
  // An odd-even path is filled with f*; any other rule is filled with the nonzero f.
  bytes_ += path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
}

void PdfContent::clip(const QRectF& rect) {
  // Only one clip is open at a time: an earlier one is closed first. The fill colour is remembered
  // because Q brings back the colour that was in force at q.
  unclip();
  clipped_ = true;
  fillBeforeClip_ = fill_;
  bytes_ += "q ";
  for (const double value : {rect.x(), height_ - rect.bottom(), rect.width(), rect.height()}) {
    PdfObjects::appendNumber(bytes_, value);
    bytes_ += ' ';
  }
  // W n sets the clip without painting the rectangle.
  bytes_ += "re W n\n";
}

void PdfContent::unclip() {
  if (!clipped_) return;
  // The fill colour set within the clip ends with it.
  bytes_ += "Q\n";
  clipped_ = false;
  fill_ = fillBeforeClip_;
}

PdfDocument::PdfDocument(QIODevice& out, const QString& title)
    : file_(out), title_(title), pagesNumber_(file_.reserve()), resourcesNumber_(file_.reserve()) {}

void PdfDocument::addPage(const PdfContent& content, const QSizeF& size) {
  const int page = file_.reserve(), stream = file_.reserve();
  file_.stream(stream, "", content.bytes());
  file_.object(page, "<< /Type /Page /Parent " + QByteArray::number(pagesNumber_) + " 0 R /MediaBox [0 0 " +
                         PdfObjects::number(size.width()) + ' ' + PdfObjects::number(size.height()) + "] /Resources " +
                         QByteArray::number(resourcesNumber_) + " 0 R /Contents " + QByteArray::number(stream) +
                         " 0 R >>");
  pages_.push_back(page);
}

Outcome PdfDocument::finish() {
  // The fonts go first; if writing them fails, that outcome is returned and nothing more is
  // written.
  if (Outcome fonts = fonts_.write(file_); !fonts) return fonts;
  QByteArray fontList;
  for (const auto& font : fonts_.fonts())
    fontList += '/' + font->name() + ' ' + QByteArray::number(font->number()) + " 0 R ";
  // A single resources dictionary, shared by every page, lists each font the file used.
  file_.object(resourcesNumber_, "<< /Font << " + fontList + ">> >>");
  QByteArray kids;
  for (const int page : pages_) kids += QByteArray::number(page) + " 0 R ";
  file_.object(pagesNumber_, "<< /Type /Pages /Count " + QByteArray::number(static_cast<qulonglong>(pages_.size())) +
                                 " /Kids [" + kids + "] >>");
  const int catalog = file_.reserve(), info = file_.reserve();
  file_.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pagesNumber_) + " 0 R >>");
  // The creation date is UTC, and the trailing Z marks it so.
  file_.object(info, "<< /Title " + PdfObjects::textString(title_) + " /Producer (Stelvan) /CreationDate (D:" +
                         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                         "Z) >>");
  // The catalog and information numbers are handed to the file, which ends it.
  return file_.finish(catalog, info);
}

}  // namespace stelvan
