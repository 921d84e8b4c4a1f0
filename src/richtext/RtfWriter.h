#pragma once
// Writes a QTextDocument as RTF that Word, WordPad and LibreOffice open with
// the same text and formatting. Each paragraph ends with CR LF and "\par "
// at the start of the next source line.

#include <QByteArray>

class QTextDocument;

namespace stelvan {

QByteArray writeRtf(const QTextDocument& document);

}  // namespace stelvan
