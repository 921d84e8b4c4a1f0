#pragma once
// A run's pages written as PDF directly: text as runs of glyphs placed where the layout put them, bars and
// outlines as filled shapes, one font object a face for the whole file. Each page goes out as it is
// finished, so a file of any length is written in the same memory.

#include "core/Failure.h"
#include "report/PdfFont.h"
#include "report/PdfObjects.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <vector>

class QIODevice;
class QRawFont;

class QGlyphRun;

namespace stelvan {

class PdfDocument;

// One page's drawing as PDF operators. Places are in points from the page's top left, y downwards, as a
// painter's are.
class PdfContent {
 public:
  explicit PdfContent(double pageHeight) : height_(pageHeight) {}

  void setFill(const QColor& colour);
  // Glyphs of one font at their baselines' places (in points), set from the text given (what a reader
  // gives back when the text is copied or searched).
  void glyphs(PdfFont& font, double size, const QList<quint32>& glyphs, const QList<QPointF>& positions,
              QStringView text);
  // A glyph run set at some resolution, drawn with its origin at `at` and scaled by `scale` to points: as
  // text in the face the document embeds, or as the glyphs' outlines where it cannot embed the face.
  void glyphRun(PdfDocument& pdf, const QGlyphRun& run, QPointF at, double scale, QStringView text);
  // Rectangles filled as one shape in the fill colour: where two touch, no seam shows between them.
  void fillRects(const QList<QRectF>& rects);
  // The same, in units of `across` by `down` points from the corner at `at` (a barcode's modules): a few
  // bytes a rectangle.
  void fillRects(const std::vector<QRectF>& rects, QPointF at, double across, double down);
  // A shape (a glyph's outline, say) filled by its own fill rule.
  void fillPath(const QPainterPath& path);
  // Drawing after it shows only within the rectangle, until unclip().
  void clip(const QRectF& rect);
  void unclip();

  const QByteArray& bytes() const { return bytes_; }

 private:
  double height_;
  QByteArray bytes_;
  QColor fill_ = Qt::black;
  QColor fillBeforeClip_;
  bool clipped_ = false;
};

class PdfDocument {
 public:
  // The file's title is its information dictionary's.
  PdfDocument(QIODevice& out, const QString& title);

  // None for a face a PDF cannot take as TrueType glyphs: its glyphs are drawn as their outlines.
  PdfFont* fontFor(const QRawFont& font) { return fonts_.fontFor(font, file_); }
  // A page of the size given in points, its content written at once.
  void addPage(const PdfContent& content, const QSizeF& size);
  // The fonts, the page tree and the catalog; whether the whole file was written.
  Outcome finish();

  qint64 size() const { return file_.size(); }

 private:
  PdfObjects file_;
  PdfFonts fonts_;
  QString title_;
  int pagesNumber_;
  int resourcesNumber_;
  std::vector<int> pages_;
};

}  // namespace stelvan
