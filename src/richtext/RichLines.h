#pragma once
// A rich label as its paragraphs of formatted text and nothing else, which is what most templates are
// once merged. Such a label is laid out a paragraph at a time, each paragraph where a document would lay
// it out, without a whole document made, laid out and let go for every label.
//
// "Where a document would lay it out" is where QTextDocumentLayout (qtextdocumentlayout.cpp, layoutBlock
// and layoutFlow) of Qt 6.4 puts it, and these rules of it are mirrored here:
// - positions kept in 26.6 fixed point (64ths of a device pixel), truncated, as QFixed does;
// - a line's height is its ascent, descent and leading, rounded up to a whole pixel, then the paragraph's
//   line-height rule (single, proportional, fixed, minimum, distance) applied to it;
// - a fixed-height line's baseline sits 4/5 of the way down the line;
// - space above and below a paragraph scaled to the device, and not collapsed between paragraphs.
// A Qt whose layout differs makes the two paths differ: RichLinesTest compares them on the Qt at hand
// and names its version when they do.
inline constexpr int kMirroredQtMajor = 6;
inline constexpr int kMirroredQtMinor = 4;

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTextFormat>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QTextDocument;

namespace stelvan {

struct RichParagraph {
  QTextBlockFormat format;
  QTextCharFormat charFormat;  // the paragraph's own: an empty paragraph's line is as high as its font
  QString text;                // a line break within the paragraph is QChar::LineSeparator
  QList<QTextLayout::FormatRange> formats;
};

struct RichLines {
  QFont font;          // the document's default font
  QTextOption option;  // and text option
  std::vector<RichParagraph> paragraphs;
};

// Whether the document is paragraphs of text and nothing RichLines leave out: no tables, lists, frames,
// images or other objects; no list indents, page breaks, rules or backgrounds. Paragraph spacing, margins,
// first-line indents and line heights are held; characters in solid colours on solid backgrounds, plainly
// underlined, struck out or overlined, raised or lowered.
bool holdsAsRichLines(const QTextDocument& document);
// The document's paragraphs (holdsAsRichLines() first).
RichLines richLinesOf(const QTextDocument& document);
// The label as a document again (for a file that takes the label as RTF, say).
std::unique_ptr<QTextDocument> documentOf(const RichLines& lines);
// The label's text, a paragraph or a line break a line (as RichTextDocument::readableText()).
QString plainTextOf(const RichLines& lines);

// Edits as a template merge makes them in a document, at places in the plain text (paragraphs and line
// breaks as "\n"). The text replacing a stretch takes the format of the stretch's first character; a
// carriage return in it (or CR LF) starts a paragraph like the one it is in, a line feed breaks the line.
void replaceText(RichLines& lines, int at, int length, const QString& text);
// Removes the stretch with the paragraph break that ends its line (for the last line, the one before it
// when the stretch is the whole line). False when the stretch does not end its line: nothing changes.
bool removeWithLineBreak(RichLines& lines, int at, int length);

// Takes out the paragraphs of the document's own frame that its paragraph spacing alone puts past `height`
// (in the device's dots), and holds the space after the last kept one to that height: neither could show on
// a label that high, and spacing of thousands of inches is past what a document layout can count in.
void dropParagraphsBelow(QTextDocument& document, double height, const QPaintDevice* device);

// Paragraph margins and first-line indents are held in pixels of 96 to the inch, as RTF is read; a document
// lays them out as the device's dots as they stand, so that on a 1200 dpi device an inch of indent would be
// a twelfth of one. The factor from the one to the other, and the document's margins and indents scaled by
// it before it is laid out on the device (again on another device: scaled from the last).
double indentScale(const QPaintDevice* device);
void scaleIndentsToDevice(QTextDocument& document, const QPaintDevice* device);

// Whether the text holds combining marks: stacked on one letter, they reach as far from their line as there
// are marks, so no estimate of how far a line's ink reaches holds for them.
bool holdsMarks(const QString& text);

// A piece of what a label's paragraphs show, in the order a painter draws them: a rectangle filled (a
// background, an underline) or a run of glyphs, in its colour. Places are from the label's top left.
struct RichMark {
  QColor colour;
  QRectF rect;       // filled, where the mark has no glyphs
  QGlyphRun glyphs;  // at their baselines' places
  QString text;      // the characters the glyphs are of (a reader's copy of the text)
};

// The lines a painter strikes under, through and over a run of text on `baseline` from `left` to `right`:
// where the font puts each and as thick as it says, appended to `lines`.
struct TextLines {
  bool underline = false;
  bool strikeOut = false;
  bool overline = false;
};
void strikeTextLines(const QRawFont& font, double baseline, double left, double right, TextLines which,
                     std::vector<QRectF>& lines);

// Labels' paragraphs laid out on a device to a width, at the places a document with no margin laid out to
// that width would give them. One label at a time: each lays out in the paragraph layouts of the last.
class RichLinesLayout {
 public:
  explicit RichLinesLayout(QPaintDevice* device);
  ~RichLinesLayout();
  RichLinesLayout(const RichLinesLayout&) = delete;
  RichLinesLayout& operator=(const RichLinesLayout&) = delete;

  void layOut(const RichLines& lines, double width);
  // Draws with the painter's origin at the top left, the text in the pen's colour where the format names
  // none; paragraphs wholly outside the clip are passed over.
  void draw(QPainter& painter, const QRectF& clip) const;
  // What draw() would draw, as marks, text whose format names no colour in `ink`: for a file that draws
  // glyphs and rectangles itself.
  std::vector<RichMark> marks(const QRectF& clip, const QColor& ink) const;
  // Where the lines' text lies, from the top left, and how far past it a glyph may ink (an accent above
  // its line, an italic's overhang; without bound where marks are stacked).
  QRectF linesBounds() const { return bounds_; }
  double inkReach() const { return reach_; }

 private:
  QPaintDevice* device_;
  std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
  size_t used_ = 0;
  QRectF bounds_;
  double reach_ = 0;
};

}  // namespace stelvan
