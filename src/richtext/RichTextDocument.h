#pragma once
// A rich-text document as the template merge uses it: plain-text search,
// a selection that can be read and replaced in the format of the text it
// replaces, the whole document as RTF, and drawing into a rectangle.

#include "core/Failure.h"

#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QRectF;
class QTextDocument;

namespace stelvan {

class RichTextDocument {
 public:
  RichTextDocument();
  ~RichTextDocument();
  RichTextDocument(const RichTextDocument&) = delete;
  RichTextDocument& operator=(const RichTextDocument&) = delete;

  // Position of the first match from start (0 = first character), or -1; a match becomes the selection.
  int find(const QString& text, int start = 0, bool matchCase = true);

  void setSelStart(int start);
  void setSelLength(int length);
  QString selText() const;
  // Replaces the selection; the new text takes the format of the replaced
  // text's first character, and CR LF becomes a paragraph break. The
  // selection is left empty after the new text.
  void setSelText(const QString& text);
  // Removes the selection together with the paragraph break that ends its
  // line (the next one; for the last line, the one before). False when the
  // selection does not end its line, in which case nothing changes.
  bool removeSelectionWithLineBreak();

  // This document becomes a copy of another (faster than reading its RTF again).
  void copyFrom(const RichTextDocument& other);
  // Hands the document over (to be drawn, say); this one is empty afterwards.
  std::unique_ptr<QTextDocument> releaseDocument();

  QByteArray textRTF() const;
  // False when the text is not RTF; the document is then empty.
  bool setTextRTF(const QByteArray& rtf);
  // Empty when loaded; otherwise why not, naming the file.
  Outcome loadFile(const QString& path);

  // The text as a reader sees it; paragraphs and line breaks as "\n". Positions in it are the document's
  // own (a table's boundaries are there too, as "\n"), so a find and a replace meet.
  QString plainText() const;
  // The text to read or export: paragraphs and table rows on lines of their own, a row's cells
  // separated by tabs.
  QString readableText() const;
  int length() const;
  void draw(QPainter& painter, const QRectF& rect) const;
  // The underlying document, for edits of its own; the text is read afresh afterwards.
  QTextDocument& document() {
    plainValid_ = false;
    return *doc_;
  }

 private:
  std::unique_ptr<QTextDocument> doc_;
  // The plain text is searched many times per merge; it is rebuilt only after a change.
  mutable QString plain_;
  mutable bool plainValid_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
};

}  // namespace stelvan
