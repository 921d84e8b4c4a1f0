#include "richtext/RichTextDocument.h"

#include "core/FileRead.h"

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/TablePlace.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace stelvan {

RichTextDocument::RichTextDocument() : doc_(std::make_unique<QTextDocument>()) { doc_->setDocumentMargin(0); }
RichTextDocument::~RichTextDocument() = default;

QString RichTextDocument::plainText() const {
  if (!plainValid_) {
    plain_ = doc_->toRawText();
    for (QChar& c : plain_)
      if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    plainValid_ = true;
  }
  return plain_;
}

int RichTextDocument::length() const { return doc_->characterCount() - 1; }

QString RichTextDocument::readableText() const {
  QString out;
  for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
    const TablePlace place = tablePlaceOf(b);
    if (place.structure) continue;
    QString text = b.text();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    out += text;
    out += place.endsCell && !place.endsRow ? QLatin1Char('\t') : QLatin1Char('\n');
  }
  out.chop(1);
  return out;
}

int RichTextDocument::find(const QString& text, int start, bool matchCase) {
  if (text.isEmpty() || start < 0) return -1;
  const int at =
      static_cast<int>(plainText().indexOf(text, start, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive));
  if (at >= 0) {
    selStart_ = at;
    selLength_ = static_cast<int>(text.size());
  }
  return at;
}

void RichTextDocument::setSelStart(int start) {
  selStart_ = std::clamp(start, 0, length());
  selLength_ = std::min(selLength_, length() - selStart_);
}

void RichTextDocument::setSelLength(int len) { selLength_ = std::clamp(len, 0, length() - selStart_); }

QString RichTextDocument::selText() const { return plainText().mid(selStart_, selLength_); }

void RichTextDocument::setSelText(const QString& text) {
  // A merge replaces many keywords in turn; the plain text follows each replacement rather than being
  // read from the whole document again.
  if (plainValid_) {
    QString inserted = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : inserted)
      if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    plain_.replace(selStart_, selLength_, inserted);
  }
  QTextCursor cursor(doc_.get());
  cursor.setPosition(selStart_);
  // The format of the first replaced character is the one after the cursor.
  QTextCursor probe(doc_.get());
  probe.setPosition(std::min(selStart_ + 1, length()));
  const QTextCharFormat format = selLength_ > 0 ? probe.charFormat() : cursor.charFormat();
  cursor.setPosition(selStart_ + selLength_, QTextCursor::KeepAnchor);
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  const QStringList paragraphs =
      QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\r")).split(QLatin1Char('\r'));
  for (qsizetype i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) cursor.insertBlock(cursor.blockFormat(), format);
    QString piece = paragraphs[i];
    piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
    cursor.insertText(piece, format);
  }
  cursor.endEditBlock();
  selStart_ = cursor.position();
  selLength_ = 0;
  // Should the document have taken the text in any other way, its plain text is read again.
  if (plainValid_ && doc_->characterCount() - 1 != plain_.size()) plainValid_ = false;
}

bool RichTextDocument::removeSelectionWithLineBreak() {
  QTextCursor end(doc_.get());
  end.setPosition(selStart_ + selLength_);
  if (!end.atBlockEnd()) return false;
  plainValid_ = false;
  QTextCursor cursor(doc_.get());
  if (end.block().next().isValid()) {
    cursor.setPosition(selStart_);
    cursor.setPosition(selStart_ + selLength_ + 1, QTextCursor::KeepAnchor);  // with the break that ends the line
  } else {
    // The last line has no break after it: a line holding only the keyword
    // goes with the break before it.
    QTextCursor start(doc_.get());
    start.setPosition(selStart_);
    const bool wholeLine = start.atBlockStart() && start.block().previous().isValid();
    cursor.setPosition(wholeLine ? selStart_ - 1 : selStart_);
    cursor.setPosition(selStart_ + selLength_, QTextCursor::KeepAnchor);
  }
  const int at = cursor.selectionStart();
  cursor.removeSelectedText();
  selStart_ = at;
  selLength_ = 0;
  return true;
}

QByteArray RichTextDocument::textRTF() const { return writeRtf(*doc_); }

void RichTextDocument::copyFrom(const RichTextDocument& other) {
  doc_.reset(other.doc_->clone());
  doc_->setDocumentMargin(0);
  // A clone is made through a fragment, which leaves the first paragraph's own formats behind: an empty
  // first line would lose its alignment, spacing and type.
  QTextCursor first(doc_.get());
  first.setBlockFormat(other.doc_->firstBlock().blockFormat());
  first.setBlockCharFormat(other.doc_->firstBlock().charFormat());
  selStart_ = selLength_ = 0;
  plain_ = other.plain_;
  plainValid_ = other.plainValid_;
}

std::unique_ptr<QTextDocument> RichTextDocument::releaseDocument() {
  std::unique_ptr<QTextDocument> taken = std::move(doc_);
  doc_ = std::make_unique<QTextDocument>();
  doc_->setDocumentMargin(0);
  selStart_ = selLength_ = 0;
  plainValid_ = false;
  return taken;
}

bool RichTextDocument::setTextRTF(const QByteArray& rtf) {
  selStart_ = selLength_ = 0;
  plainValid_ = false;
  if (readRtf(rtf, *doc_)) return true;
  doc_->clear();
  return false;
}

Outcome RichTextDocument::loadFile(const QString& path) {
  // A template is kilobytes: a device, a pipe or a huge file named by mistake is refused, not read.
  const Result<QByteArray> data = readRegularFile(path, kMostTemplateBytes);
  if (!data) return data.failure();
  if (setTextRTF(*data)) return std::nullopt;
  // A template that is not RTF is taken as plain text, as a rich-text box would show it.
  plainValid_ = false;
  doc_->setPlainText(QString::fromUtf8(*data));
  return std::nullopt;
}

void RichTextDocument::draw(QPainter& painter, const QRectF& rect) const {
  painter.save();
  painter.translate(rect.topLeft());
  painter.setClipRect(QRectF(QPointF(0, 0), rect.size()));
  doc_->setTextWidth(rect.width());
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(QPointF(0, 0), rect.size());
  doc_->documentLayout()->draw(&painter, context);
  painter.restore();
}

}  // namespace stelvan
