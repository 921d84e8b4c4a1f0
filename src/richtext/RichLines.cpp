#include "richtext/RichLines.h"

#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>

#include <cmath>

namespace stelvan {

namespace {

// Lengths a document keeps in 64ths of a pixel, the rest dropped.
double fixed(double pixels) { return std::trunc(pixels * 64) / 64; }

bool plainParagraph(const QTextBlockFormat& f) {
  return f.topMargin() == 0 && f.bottomMargin() == 0 && f.leftMargin() == 0 && f.rightMargin() == 0 &&
         f.indent() == 0 && f.textIndent() == 0 && f.lineHeightType() == QTextBlockFormat::SingleHeight &&
         f.pageBreakPolicy() == QTextFormat::PageBreak_Auto && f.background().style() == Qt::NoBrush &&
         !f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) &&
         f.marker() == QTextBlockFormat::MarkerType::NoMarker;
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
      if (it.fragment().charFormat().objectType() != QTextFormat::NoObject) return false;  // images, barcodes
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
  return out;
}

RichLinesLayout::RichLinesLayout(const RichLines& lines, double width, QPaintDevice* device) {
  const double lineWidth = fixed(width);
  double y = 0;
  for (const RichParagraph& p : lines.paragraphs) {
    // Text the paragraph's formats leave unset is in the document's font; an empty paragraph's line is as
    // high as the paragraph's own font.
    auto& layout = paragraphs_.emplace_back(std::make_unique<QTextLayout>(
        p.text, p.text.isEmpty() ? p.charFormat.font() : lines.font, device));
    QTextOption option = lines.option;
    const Qt::LayoutDirection direction = directionOf(p, lines.option);
    option.setTextDirection(direction);
    option.setTabs(p.format.tabPositions());
    option.setAlignment(QStyle::visualAlignment(
        direction, p.format.hasProperty(QTextFormat::BlockAlignment) ? p.format.alignment() : lines.option.alignment()));
    if (p.format.nonBreakableLines()) option.setWrapMode(QTextOption::ManualWrap);
    layout->setTextOption(option);
    layout->setFormats(p.formats);
    layout->setCacheEnabled(true);  // drawn from the glyphs shaped here
    layout->setPosition(QPointF(0, y));
    layout->beginLayout();
    double down = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      line.setPosition(QPointF(0, down));
      down += fixed(std::ceil(line.ascent() + line.descent() + line.leading()));
    }
    layout->endLayout();
    y += down;
  }
}

void RichLinesLayout::draw(QPainter& painter, const QRectF& clip) const {
  for (const auto& layout : paragraphs_) {
    const QRectF bounds = layout->boundingRect().translated(layout->position());
    if (clip.isValid() && (bounds.bottom() < clip.top() || bounds.top() > clip.bottom())) continue;
    layout->draw(&painter, QPointF(), {}, clip);
  }
}

}  // namespace stelvan
