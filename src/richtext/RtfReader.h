#pragma once
// Reads the RTF that word processors write (Word, WordPad, LibreOffice)
// into a QTextDocument: text, fonts, sizes, styles, colours, alignment,
// indents and spacing, line and paragraph breaks, simple tables as cell
// text. Anything it does not know is skipped; malformed input is read as
// far as it makes sense and never crashes or hangs.

#include <QByteArray>

class QTextDocument;

namespace stelvan {

// Replaces the document's content. Returns false when the data is not RTF at all.
bool readRtf(const QByteArray& rtf, QTextDocument& document);

}  // namespace stelvan
