/*
 * Turns a QTextDocument into RTF text. RtfComposer keeps font and colour tables that every body it
 * writes shares. body() walks the blocks, asks tablePlaceOf where each one stands, and emits
 * paragraph, cell and row controls with one braced group per text fragment, adding any font or
 * colour it meets to the tables. header() prints those tables, so it has to be built after the
 * last body() or late entries would have no definition. writeRtf() does this for one document and
 * registers the default font first, so it becomes \f0, the font \deff0 names.
 */
#include "richtext/RtfWriter.h"

#include "richtext/TablePlace.h"

#include <QColor>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <vector>

namespace stelvan {
namespace {

// The first listed family names the font. A format with none, or with an empty first entry, falls
// back to the document's default family, so every fragment gets an \f index.
QString familyOf(const QTextCharFormat& f, const QTextDocument& doc) {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
  return doc.defaultFont().family();
}

// A linear search that appends any family it has not seen. Indexes therefore never change once
// given, and they follow the order of first use, which is the \fN number the header prints.
int indexOf(std::vector<QString>& list, const QString& value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  list.push_back(value);
  return static_cast<int>(list.size() - 1);
}

// The search starts at 1 so the automatic-colour placeholder in slot 0 never matches; a real
// colour equal to it gets its own slot. The returned index is the \cf, \cb or \highlight number.
int indexOf(std::vector<QColor>& list, const QColor& value) {
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  list.push_back(value);
  return static_cast<int>(list.size() - 1);
}

void appendEscaped(QByteArray& out, const QString& text) {
  // Windows-1252 matches the \ansicpg1252 the header declares; being static, the encoder is built
  // once.
  static QStringEncoder ansi("windows-1252");
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == 0x2028 || u == '\n') {
      out += "\\line ";
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == 0x00A0) {
      out += "\\~";
    } else if (u >= 0x20 && u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x20) {
      // Any other control character has no RTF form and is dropped.
      continue;
    } else {
      // Unicode for the readers that know it, the nearest ANSI byte for the rest.
      out += "\\u" + QByteArray::number(static_cast<short>(u));
      const QByteArray fallback = ansi.encode(QString(ch));
      if (fallback.size() == 1 && static_cast<unsigned char>(fallback[0]) >= 0x80)
        out += "\\'" + QByteArray::number(static_cast<unsigned char>(fallback[0]), 16).rightJustified(2, '0');
      else
        out += '?';
    }
  }
}

// Uses 15 twips per pixel, which is 1440 per inch at 96 pixels per inch; 20 px gives 300.
int twips(double pixels) { return qRound(pixels * 15.0); }

// \trowd and the right edge of each cell; a width the table does not fix shares 6.5 inches.
QByteArray rowDefinition(const QTextTable& table) {
  // \cellx values are cumulative right edges, not widths. Three columns with no fixed width get
  // 9360 / 3 = 3120 each, giving \cellx3120\cellx6240\cellx9360. A fixed 100 px column adds 1500
  // instead, and a column with no constraint shares the width.
  const QList<QTextLength> widths = table.format().columnWidthConstraints();
  QByteArray row = "\\trowd\\trgaph0";
  int right = 0;
  for (int c = 0; c < table.columns(); ++c) {
    const QTextLength w = widths.value(c);
    right += w.type() == QTextLength::FixedLength && w.rawValue() > 0 ? twips(w.rawValue()) : 9360 / table.columns();
    row += "\\cellx" + QByteArray::number(right);
  }
  return row + ' ';
}

}  // namespace

RtfComposer::RtfComposer() = default;
RtfComposer::~RtfComposer() = default;

int RtfComposer::fontIndex(const QString& family) { return indexOf(fonts_, family); }

// Each fragment becomes its own group that opens with \plain, so its formatting cannot leak into
// the next fragment.
QByteArray RtfComposer::body(const QTextDocument& doc, const QByteArray& paragraphStart, Tables tables) {
  // Fonts and colours first met here join the tables in the order the text meets them.
  QByteArray body;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const TablePlace place = tablePlaceOf(b);
    if (place.structure) continue;
    // A table cell's paragraph: its row is defined before the row's first paragraph.
    const bool asTable = place.table && tables == Tables::AsTables;
    if (asTable && place.firstOfRow) body += rowDefinition(*place.table);
    const QTextBlockFormat bf = b.blockFormat();
    body += "\\pard";
    if (asTable) body += "\\intbl";
    body += paragraphStart;
    // Only the horizontal bits count, and they are tested in this order: a value with centre and
    // another bit is written as centred, and one with none gives \ql.
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
      body += "\\qc";
    else if (a & Qt::AlignRight)
      body += "\\qr";
    else if (a & Qt::AlignJustify)
      body += "\\qj";
    else
      body += "\\ql";
    // Zero values are left out. Negative ones, such as a hanging first-line indent, are written as
    // negative twips.
    if (bf.leftMargin() != 0) body += "\\li" + QByteArray::number(twips(bf.leftMargin()));
    if (bf.rightMargin() != 0) body += "\\ri" + QByteArray::number(twips(bf.rightMargin()));
    if (bf.textIndent() != 0) body += "\\fi" + QByteArray::number(twips(bf.textIndent()));
    if (bf.topMargin() != 0) body += "\\sb" + QByteArray::number(twips(bf.topMargin()));
    if (bf.bottomMargin() != 0) body += "\\sa" + QByteArray::number(twips(bf.bottomMargin()));
    // A non-zero spacing kept in the user property goes out as \sl with \slmult0, so it is not
    // read as a multiple of single spacing.
    const int sl = bf.property(QTextFormat::UserProperty).toInt();
    if (sl != 0) body += "\\sl" + QByteArray::number(sl) + "\\slmult0";
    body += ' ';
    // An empty paragraph still carries its font and size, so its height survives.
    QTextCharFormat blockChar = b.charFormat();
    // Written without braces so the settings apply to the paragraph mark itself. A size of zero or
    // less is left to the reader.
    if (b.begin().atEnd()) {
      body += "\\plain\\f" + QByteArray::number(indexOf(fonts_, familyOf(blockChar, doc)));
      if (blockChar.fontPointSize() > 0) body += "\\fs" + QByteArray::number(qRound(blockChar.fontPointSize() * 2));
      body += ' ';
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      QByteArray fmt = "{\\plain\\f" + QByteArray::number(indexOf(fonts_, familyOf(f, doc)));
      // \fs counts half-points: a 10.5 pt fragment, or a 10.5 pt default font when the fragment
      // sets no size, gives \fs21.
      const double size = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
      fmt += "\\fs" + QByteArray::number(qRound(size * 2));
      // Any weight from DemiBold up counts as bold, since RTF has only \b.
      if (f.fontWeight() >= QFont::DemiBold) fmt += "\\b";
      if (f.fontItalic()) fmt += "\\i";
      if (f.fontUnderline()) fmt += "\\ul";
      if (f.fontStrikeOut()) fmt += "\\strike";
      if (f.hasProperty(QTextFormat::ForegroundBrush))
        fmt += "\\cf" + QByteArray::number(indexOf(colors_, f.foreground().color()));
      // The same index goes to \highlight and \cb, so readers that honour either one show the
      // background.
      if (f.hasProperty(QTextFormat::BackgroundBrush)) {
        const int c = indexOf(colors_, f.background().color());
        fmt += "\\highlight" + QByteArray::number(c) + "\\cb" + QByteArray::number(c);
      }
      if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) fmt += "\\super";
      if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) fmt += "\\sub";
      body += fmt + ' ';
      appendEscaped(body, frag.text());
      body += '}';
    }
    // Each paragraph ends with its mark: the end of a cell (and of its row), or of a paragraph. Flattened,
    // a row's cells are a tab apart on one line.
    if (!place.endsCell)
      body += "\r\n\\par ";
    else if (!asTable)
      body += place.endsRow ? "\r\n\\par " : "\\tab ";
    else if (place.endsRow)
      body += "\\cell \\row\r\n";
    else
      body += "\\cell\r\n";
  }
  return body;
}

QByteArray RtfComposer::header() const {
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
  for (size_t i = 0; i < fonts_.size(); ++i) {
    out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil\\fcharset0 ";
    appendEscaped(out, fonts_[i]);
    out += ";}";
  }
  out += "}\r\n{\\colortbl ;";
  for (size_t i = 1; i < colors_.size(); ++i)
    out += "\\red" + QByteArray::number(colors_[i].red()) + "\\green" + QByteArray::number(colors_[i].green()) +
           "\\blue" + QByteArray::number(colors_[i].blue()) + ';';
  out += "}\r\n";
  return out;
}

QByteArray writeRtf(const QTextDocument& doc) {
  RtfComposer rtf;
  // The document's own font is the file's default, and the tables follow the text's order.
  rtf.fontIndex(doc.defaultFont().family());
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      rtf.fontIndex(familyOf(f, doc));
      rtf.noteColors(f);
    }
  // header() is composed after body() because body() can still add a font, such as an empty
  // paragraph's character format, which the pass over fragments above does not see.
  const QByteArray body = rtf.body(doc);
  return rtf.header() + body + "}\r\n";
}

// Only brushes the format actually sets take a slot; unset ones are left to the reader's automatic
// colour.
void RtfComposer::noteColors(const QTextCharFormat& f) {
  if (f.hasProperty(QTextFormat::ForegroundBrush)) indexOf(colors_, f.foreground().color());
  if (f.hasProperty(QTextFormat::BackgroundBrush)) indexOf(colors_, f.background().color());
}

}  // namespace stelvan
