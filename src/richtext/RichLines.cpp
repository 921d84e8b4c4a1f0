#include "richtext/RichLines.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace stelvan {

namespace {

// Lengths a document keeps in 64ths of a pixel (Qt's 26.6 fixed point), the rest dropped.
constexpr double kFixedPointSteps = 64;
double fixed(double pixels) { return std::trunc(pixels * kFixedPointSteps) / kFixedPointSteps; }
// Where the baseline of a line of fixed height sits: 4/5 of the way down it, as Qt's document layout puts it.
double fixedHeightBaseline(double height) { return fixed(height * 4 / 5); }

bool plainParagraph(const QTextBlockFormat& f) {
  return f.indent() == 0 && f.pageBreakPolicy() == QTextFormat::PageBreak_Auto &&
         f.background().style() == Qt::NoBrush && !f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
         f.marker() == QTextBlockFormat::MarkerType::NoMarker;
}

// Characters drawn in solid colours, underlined plainly if at all, without outlines; not an object (an
// image, a barcode).
bool plainCharacters(const QTextCharFormat& f) {
  const auto solid = [](const QBrush& b) { return b.style() == Qt::NoBrush || b.style() == Qt::SolidPattern; };
  return f.objectType() == QTextFormat::NoObject && solid(f.foreground()) && solid(f.background()) &&
         (f.underlineStyle() == QTextCharFormat::NoUnderline ||
          f.underlineStyle() == QTextCharFormat::SingleUnderline) &&
         !f.hasProperty(QTextFormat::TextUnderlineColor) && !f.hasProperty(QTextFormat::TextOutline);
}

// What a document multiplies paragraph spacing and line heights by on a device: its resolution against
// the screen's.
double spacingScale(const QPaintDevice* device) {
  int screen = 100;
  if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
    screen = 96;
  else if (const QScreen* primary = QGuiApplication::primaryScreen())
    screen = qRound(primary->logicalDotsPerInchY());
  return device && device->logicalDpiY() != screen ? double(device->logicalDpiY()) / screen : 1;
}

// The direction a document gives a paragraph: its own, the document's, or that of its first letter.
Qt::LayoutDirection directionOf(const RichParagraph& p, const QTextOption& option) {
  if (p.format.layoutDirection() != Qt::LayoutDirectionAuto) return p.format.layoutDirection();
  if (option.textDirection() != Qt::LayoutDirectionAuto) return option.textDirection();
  return p.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

}  // namespace

bool holdsAsRichLines(const QTextDocument& document) {
  if (!document.rootFrame()->childFrames().isEmpty()) return false;  // tables and frames
  if (document.defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) return false;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.textList() || !plainParagraph(block.blockFormat())) return false;
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (!plainCharacters(it.fragment().charFormat())) return false;
  }
  return true;
}

RichLines richLinesOf(const QTextDocument& document) {
  RichLines lines;
  lines.font = document.defaultFont();
  lines.option = document.defaultTextOption();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    RichParagraph& p = lines.paragraphs.emplace_back();
    p.format = block.blockFormat();
    p.charFormat = block.charFormat();
    p.text = block.text();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      p.formats.append({fragment.position() - block.position(), fragment.length(), fragment.charFormat()});
    }
  }
  return lines;
}

std::unique_ptr<QTextDocument> documentOf(const RichLines& lines) {
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDocumentMargin(0);
  document->setDefaultFont(lines.font);
  document->setDefaultTextOption(lines.option);
  QTextCursor cursor(document.get());
  bool first = true;
  for (const RichParagraph& p : lines.paragraphs) {
    if (first) {
      cursor.setBlockFormat(p.format);
      cursor.setBlockCharFormat(p.charFormat);
      first = false;
    } else {
      cursor.insertBlock(p.format, p.charFormat);
    }
    for (const QTextLayout::FormatRange& range : p.formats)
      cursor.insertText(p.text.mid(range.start, range.length), range.format);
  }
  return document;
}

QString plainTextOf(const RichLines& lines) {
  QString out;
  for (const RichParagraph& p : lines.paragraphs) {
    QString text = p.text;
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    out += text;
    out += QLatin1Char('\n');
  }
  out.chop(1);
  return out;
}

namespace {

struct Place {
  size_t paragraph = 0;
  int offset = 0;
};

Place placeOf(const RichLines& lines, int at) {
  for (size_t i = 0; i < lines.paragraphs.size(); ++i) {
    const int length = static_cast<int>(lines.paragraphs[i].text.size());
    if (at <= length) return {i, at};
    at -= length + 1;
  }
  return {lines.paragraphs.size() - 1, static_cast<int>(lines.paragraphs.back().text.size())};
}

// The format of the character at offset (of the paragraph's own where it has none).
QTextCharFormat formatAt(const RichParagraph& p, int offset) {
  for (const QTextLayout::FormatRange& r : p.formats)
    if (offset >= r.start && offset < r.start + r.length) return r.format;
  return p.charFormat;
}

// As a document keeps them: no empty stretches, and no two neighbours alike.
void tidy(RichParagraph& p) {
  QList<QTextLayout::FormatRange> kept;
  for (const QTextLayout::FormatRange& r : p.formats) {
    if (r.length <= 0) continue;
    if (!kept.isEmpty() && kept.back().format == r.format && kept.back().start + kept.back().length == r.start)
      kept.back().length += r.length;
    else
      kept.append(r);
  }
  p.formats = std::move(kept);
}

void removeFrom(RichParagraph& p, int at, int length) {
  p.text.remove(at, length);
  for (QTextLayout::FormatRange& r : p.formats) {
    const int start = r.start, end = r.start + r.length;
    const int cutStart = std::max(start, at), cutEnd = std::min(end, at + length);
    if (cutEnd > cutStart) r.length -= cutEnd - cutStart;
    if (start >= at + length)
      r.start -= length;
    else if (start > at)
      r.start = at;
  }
  tidy(p);
}

void insertInto(RichParagraph& p, int at, const QString& text, const QTextCharFormat& format) {
  if (text.isEmpty()) return;
  p.text.insert(at, text);
  QList<QTextLayout::FormatRange> out;
  const int added = static_cast<int>(text.size());
  bool placed = false;
  for (const QTextLayout::FormatRange& r : p.formats) {
    if (r.start + r.length <= at) {
      out.append(r);
    } else if (r.start >= at) {
      if (!placed) out.append({at, added, format});
      placed = true;
      out.append({r.start + added, r.length, r.format});
    } else {  // the insertion splits it
      out.append({r.start, at - r.start, r.format});
      out.append({at, added, format});
      placed = true;
      out.append({at + added, r.start + r.length - at, r.format});
    }
  }
  if (!placed) out.append({at, added, format});
  p.formats = std::move(out);
  tidy(p);
}

// What follows the offset becomes a paragraph of its own after this one, in this one's format.
RichParagraph splitOff(RichParagraph& p, int at, const QTextCharFormat& charFormat) {
  RichParagraph tail;
  tail.format = p.format;
  tail.charFormat = charFormat;
  tail.text = p.text.mid(at);
  for (const QTextLayout::FormatRange& r : p.formats) {
    const int start = std::max(r.start, at), end = r.start + r.length;
    if (end > start) tail.formats.append({start - at, end - start, r.format});
  }
  removeFrom(p, at, static_cast<int>(p.text.size()) - at);
  return tail;
}

void joinNext(RichLines& lines, size_t paragraph) {
  RichParagraph& p = lines.paragraphs[paragraph];
  const RichParagraph& next = lines.paragraphs[paragraph + 1];
  const int shift = static_cast<int>(p.text.size());
  p.text += next.text;
  for (const QTextLayout::FormatRange& r : next.formats) p.formats.append({r.start + shift, r.length, r.format});
  tidy(p);
  lines.paragraphs.erase(lines.paragraphs.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1);
}

bool breaksParagraph(QChar c) {
  // As a text cursor takes them: each of these starts a new paragraph.
  return c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

}  // namespace

void replaceText(RichLines& lines, int at, int length, const QString& text) {
  if (lines.paragraphs.empty()) return;
  const Place place = placeOf(lines, at);
  RichParagraph* p = &lines.paragraphs[place.paragraph];
  const QTextCharFormat format = length > 0 ? formatAt(*p, place.offset) : formatAt(*p, place.offset - 1);
  removeFrom(*p, place.offset, std::min(length, static_cast<int>(p->text.size()) - place.offset));
  QString value = text;
  value.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  size_t paragraph = place.paragraph;
  int offset = place.offset;
  qsizetype from = 0;
  for (qsizetype i = 0; i <= value.size(); ++i) {
    if (i < value.size() && !breaksParagraph(value[i])) continue;
    QString piece = value.mid(from, i - from);
    piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
    p = &lines.paragraphs[paragraph];
    insertInto(*p, offset, piece, format);
    offset += static_cast<int>(piece.size());
    if (i < value.size()) {
      RichParagraph tail = splitOff(*p, offset, format);
      lines.paragraphs.insert(lines.paragraphs.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1, std::move(tail));
      ++paragraph;
      offset = 0;
    }
    from = i + 1;
  }
}

bool removeWithLineBreak(RichLines& lines, int at, int length) {
  if (lines.paragraphs.empty()) return false;
  const Place place = placeOf(lines, at + length);
  RichParagraph& p = lines.paragraphs[place.paragraph];
  if (place.offset != p.text.size()) return false;
  const int start = place.offset - length;
  if (start < 0) return false;  // the stretch crosses a paragraph break: no keyword does
  removeFrom(p, start, length);
  if (place.paragraph + 1 < lines.paragraphs.size()) {
    // A line that was only the stretch goes away whole, and the next keeps its own format; otherwise the
    // next line's text joins the end of this one.
    if (start == 0)
      lines.paragraphs.erase(lines.paragraphs.begin() + static_cast<std::ptrdiff_t>(place.paragraph));
    else
      joinNext(lines, place.paragraph);
  } else if (start == 0 && place.paragraph > 0) {
    // The last line, only the stretch: it goes with the break before it.
    lines.paragraphs.pop_back();
  }
  return true;
}

void dropParagraphsBelow(QTextDocument& document, double height, const QPaintDevice* device) {
  const double scaling = spacingScale(device);
  const double most = height / scaling;  // in the format's own measure
  double spacing = 0;
  QTextBlock previous;
  for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
    const QTextBlock block = it.currentBlock();
    if (!block.isValid()) continue;  // a table or frame: at least as high as nothing
    const QTextBlockFormat format = block.blockFormat();
    if (previous.isValid()) spacing += std::max({format.topMargin(), previous.blockFormat().bottomMargin(), 0.0});
    if (spacing > most) {
      // This paragraph and all below it start past the label.
      QTextCursor cut(&document);
      cut.setPosition(block.position() - 1);
      cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      cut.removeSelectedText();
      break;
    }
    previous = block;
  }
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (format.topMargin() <= most && format.bottomMargin() <= most) continue;
    format.setTopMargin(std::min(format.topMargin(), most));
    format.setBottomMargin(std::min(format.bottomMargin(), most));
    QTextCursor(block).setBlockFormat(format);
  }
}

bool holdsMarks(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isMark(); });
}

double indentScale(const QPaintDevice* device) {
  constexpr double kPixelsPerInch = 96;
  return device ? device->logicalDpiX() / kPixelsPerInch : 1;
}

void scaleIndentsToDevice(QTextDocument& document, const QPaintDevice* device) {
  // The scale the margins stand at now, kept with the document so that it is never applied twice.
  static const char* const kScaled = "stelvanIndentScale";
  const QVariant before = document.property(kScaled);
  const double now = before.isValid() ? before.toDouble() : 1;
  const double wanted = indentScale(device);
  if (wanted == now) return;
  const double factor = wanted / now;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0) continue;
    format.setLeftMargin(format.leftMargin() * factor);
    format.setRightMargin(format.rightMargin() * factor);
    format.setTextIndent(format.textIndent() * factor);
    QTextCursor(block).setBlockFormat(format);
  }
  document.setProperty(kScaled, wanted);
}

RichLinesLayout::RichLinesLayout(QPaintDevice* device) : device_(device) {}
RichLinesLayout::~RichLinesLayout() = default;

namespace {

// Whether a line of the paragraph is nothing but a line break, with blanks at most before it, or the empty
// line after the paragraph's last break. (Blanks that end a paragraph are a line of their own type.)
bool blankLine(const RichParagraph& p, const QTextLine& line) {
  const int end = line.textStart() + line.textLength();
  if (line.textLength() > 0 && p.text.at(end - 1) != QChar::LineSeparator) return false;
  for (int i = line.textStart(); i < end; ++i)
    if (!p.text.at(i).isSpace()) return false;
  return true;
}

}  // namespace

void RichLinesLayout::layOut(const RichLines& lines, double width) {
  const double scaling = spacingScale(device_);
  const double indents = indentScale(device_);
  const QFont documentFont(lines.font, device_);
  used_ = 0;
  bounds_ = QRectF();
  reach_ = 0;
  double y = 0;
  const RichParagraph* previous = nullptr;
  for (const RichParagraph& p : lines.paragraphs) {
    // Between paragraphs, the larger of the space after the last and before this one; none above the first.
    const double spacing = previous ? std::max(p.format.topMargin(), previous->format.bottomMargin()) : 0;
    if (spacing > 0) y += fixed(spacing * scaling);
    previous = &p;
    if (paragraphs_.size() <= used_) paragraphs_.push_back(std::make_unique<QTextLayout>());
    QTextLayout& layout = *paragraphs_[used_++];
    // Text the paragraph's formats leave unset is in the document's font; an empty paragraph's line is as
    // high as the paragraph's own font.
    layout.setFont(p.text.isEmpty() ? QFont(p.charFormat.font(), device_) : documentFont);
    layout.setText(p.text);
    QTextOption option = lines.option;
    const Qt::LayoutDirection direction = directionOf(p, lines.option);
    option.setTextDirection(direction);
    option.setTabs(p.format.tabPositions());
    option.setAlignment(QStyle::visualAlignment(direction, p.format.hasProperty(QTextFormat::BlockAlignment)
                                                               ? p.format.alignment()
                                                               : lines.option.alignment()));
    if (p.format.nonBreakableLines()) option.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.setFormats(p.formats);
    layout.setCacheEnabled(true);  // drawn from the glyphs shaped here
    layout.setPosition(QPointF(0, y));
    // Side margins and the first line's indent, in the device's dots. A side margin below nought is nought,
    // as the document takes it; only a first line may hang out past the margin.
    const double left = fixed(std::max(0.0, p.format.leftMargin()) * indents);
    const double right = fixed(width) - fixed(std::max(0.0, p.format.rightMargin()) * indents);
    const double indent = fixed(p.format.textIndent() * indents);
    const int heightType = p.format.lineHeightType();
    // Marks stacked on a letter reach past any estimate of a line's ink.
    const bool marked = holdsMarks(p.text);
    layout.beginLayout();
    double down = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLeadingIncluded(true);
      double lineLeft = left, lineRight = right;
      if (first && direction == Qt::LeftToRight) lineLeft += indent;
      if (first && direction == Qt::RightToLeft) lineRight -= indent;
      first = false;
      line.setLineWidth(lineRight - lineLeft);
      // A line of nothing but a line break (or nothing at all, after a paragraph's last break) is given the
      // height of the paragraph's own font at least, as a document gives it; left alone, the layout would
      // give it the height of its default font instead.
      double ascent = line.ascent(), descent = line.descent(), leading = line.leading();
      if (!p.text.isEmpty() && blankLine(p, line)) {
        ascent = descent = leading = 0;
        auto widen = [&](const QFont& font) {
          const QFontMetricsF m(font);
          leading = std::max(leading + ascent, m.leading() + m.ascent()) - std::max(ascent, m.ascent());
          ascent = std::max(ascent, m.ascent());
          descent = std::max(descent, m.descent());
        };
        for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i)
          widen(QFont(formatAt(p, i).font().resolve(documentFont), device_));
        widen(QFont(p.charFormat.font(), device_));
      }
      // The paragraph's line height (single, proportional, exact, at least, or with extra distance) from the
      // line's own, rounded up to a whole dot; an exact or least height moves the line within it.
      const double raw = std::ceil(ascent + descent + leading);
      const double height = fixed(p.format.lineHeight(raw, scaling));
      double adjustment = 0;
      if (heightType == QTextBlockFormat::FixedHeight)
        adjustment = fixed(ascent + std::max(leading, 0.0)) - fixedHeightBaseline(height);
      else if (heightType == QTextBlockFormat::MinimumHeight)
        adjustment = fixed(std::ceil(ascent + descent + std::max(leading, 0.0))) - height;
      // Its text (blanks at most) sits on the baseline of the height it was given.
      line.setPosition(QPointF(lineLeft, down - adjustment + (ascent - line.ascent())));
      down += height;
      if (!p.text.isEmpty()) {
        bounds_ |= line.naturalTextRect().translated(0, y);
        reach_ = std::max(reach_, marked ? std::numeric_limits<double>::infinity() : line.height() / 4);
      }
    }
    layout.endLayout();
    y += down;
  }
}

void strikeTextLines(const QRawFont& font, double baseline, double left, double right, TextLines which,
                     std::vector<QRectF>& lines) {
  const double thickness = std::max(font.lineThickness(), 1.0);
  const auto strike = [&](double middle) { lines.emplace_back(left, middle - thickness / 2, right - left, thickness); };
  // The font's underline position is where the line starts below the baseline.
  if (which.underline) strike(baseline + std::max(font.underlinePosition(), 0.0) + thickness / 2);
  if (which.strikeOut) strike(baseline - font.ascent() / 3);
  if (which.overline) strike(baseline - font.ascent() + thickness / 2);
}

namespace {

// A stretch of a line and its format: a format range of the paragraph, or text between them in the
// paragraph's default one.
struct Stretch {
  int from;
  int length;
  QTextCharFormat format;
};

// `formats` in the order of their starts.
std::vector<Stretch> stretchesOf(const QList<QTextLayout::FormatRange>& formats, int from, int end) {
  std::vector<Stretch> stretches;
  int at = from;
  for (const QTextLayout::FormatRange& range : formats) {
    const int start = std::max(range.start, at), stop = std::min(range.start + range.length, end);
    if (stop <= start) continue;
    if (start > at) stretches.push_back({at, start - at, {}});
    stretches.push_back({start, stop - start, range.format});
    at = stop;
  }
  if (at < end) stretches.push_back({at, end - at, {}});
  return stretches;
}

// How far a run's baseline is raised above its line's: by a share of its font's height for raised and lowered
// text and a baseline offset, as a painter draws a line of a layout (its glyph runs leave it out).
double raisedBy(const QTextCharFormat& format, const QRawFont& font) {
  const double height = font.ascent() + font.descent();
  double raised = height * format.baselineOffset() / 100;
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    raised += height * format.superScriptBaseline() / 100;
  else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
    raised -= height * format.subScriptBaseline() / 100;
  return raised;
}

QColor colourOf(const QBrush& brush, const QColor& otherwise) {
  return brush.style() == Qt::NoBrush ? otherwise : brush.color();
}

}  // namespace

std::vector<RichMark> RichLinesLayout::marks(const QRectF& clip, const QColor& ink) const {
  std::vector<RichMark> marks;
  for (size_t i = 0; i < used_; ++i) {
    const QTextLayout& layout = *paragraphs_[i];
    const QPointF at = layout.position();
    QList<QTextLayout::FormatRange> formats = layout.formats();
    std::sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    for (int l = 0; l < layout.lineCount(); ++l) {
      const QTextLine line = layout.lineAt(l);
      const double top = at.y() + line.y();
      if (clip.isValid() && (top + line.height() < clip.top() || top > clip.bottom())) continue;
      // A line is drawn as a painter draws it: its backgrounds, then its text, then the lines under, through
      // and over the text.
      std::vector<std::pair<const Stretch*, QList<QGlyphRun>>> runs;
      const std::vector<Stretch> stretches =
          stretchesOf(formats, line.textStart(), line.textStart() + line.textLength());
      for (const Stretch& stretch : stretches)
        runs.emplace_back(&stretch, line.glyphRuns(stretch.from, stretch.length));
      for (const auto& [stretch, glyphs] : runs) {
        if (stretch->format.background().style() == Qt::NoBrush) continue;
        for (const QGlyphRun& run : glyphs) {
          const QRectF box = run.boundingRect();
          marks.push_back({stretch->format.background().color(),
                           QRectF(at.x() + box.x(), top, box.width(), line.height()),
                           {},
                           {}});
        }
      }
      for (const auto& [stretch, glyphs] : runs) {
        const QColor colour = colourOf(stretch->format.foreground(), ink);
        for (QGlyphRun run : glyphs) {
          const QPointF shift = at - QPointF(0, raisedBy(stretch->format, run.rawFont()));
          if (shift != QPointF()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions) p += shift;
            run.setPositions(positions);
          }
          marks.push_back({colour, {}, run, layout.text().mid(stretch->from, stretch->length)});
        }
      }
      std::vector<QRectF> lines;
      for (const auto& [stretch, glyphs] : runs) {
        const QColor colour = colourOf(stretch->format.foreground(), ink);
        for (const QGlyphRun& run : glyphs) {
          if (!run.underline() && !run.strikeOut() && !run.overline()) continue;
          const QRectF box = run.boundingRect();
          lines.clear();
          strikeTextLines(run.rawFont(), top + line.ascent() - raisedBy(stretch->format, run.rawFont()),
                          std::floor(at.x() + box.x()), std::floor(at.x() + box.right()),
                          {run.underline(), run.strikeOut(), run.overline()}, lines);
          for (const QRectF& struck : lines) marks.push_back({colour, struck, {}, {}});
        }
      }
    }
  }
  return marks;
}

void RichLinesLayout::draw(QPainter& painter, const QRectF& clip) const {
  for (size_t i = 0; i < used_; ++i) {
    const QTextLayout& layout = *paragraphs_[i];
    const QRectF bounds = layout.boundingRect().translated(layout.position());
    if (clip.isValid() && (bounds.bottom() < clip.top() || bounds.top() > clip.bottom())) continue;
    layout.draw(&painter, QPointF(), {}, clip);
  }
}

}  // namespace stelvan
