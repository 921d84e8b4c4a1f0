/*
 * Reads RTF bytes into a QTextDocument in one pass over the input. run() keeps a stack of Group
 * states that is copied on each '{' and popped on '}', so formatting set inside braces ends with
 * them. Each control word goes to a handler chosen by the current group's destination: font table,
 * colour table, skipped content or document text. Literal bytes collect in pendingBytes_ and are
 * decoded in the current font's code page at the next control word or brace, then inserted with
 * the group's character format. Table paragraphs are placed into cells as they arrive, so rows and
 * columns grow while reading.
 */
#include "richtext/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <memory>
#include <vector>

namespace stelvan {
namespace {

// From this depth on, a '{' pushes no new group, but its '}' still pops one, so the content takes
// the state of the innermost group that was kept.
constexpr int kMaxDepth = 512;         // deeper nesting is treated as plain content of the last group
// readNumber stops adding digits once this is reached and clamps to it, so no digit run can
// overflow a long. For example, "\fs999999999999" reads as 100000000, and the \fs handler then
// clamps that to 3276.
constexpr long kMaxParam = 100000000;  // numbers beyond this are clamped

// Text and FieldResult both receive document text. Skip drops everything except \bin's jump.
// FontTable and ColorTable collect table entries.
enum class Dest { Text, Skip, FontTable, ColorTable, FieldResult };

struct CharState {
  bool bold = false, italic = false, underline = false, strike = false;
  int font = -1;
  int halfPoints = 24;
  int color = 0;
  int highlight = 0;
  int vertical = 0;  // 1 superscript, -1 subscript
  int unicodeSkip = 1;
};

// Lengths stay in twips until blockFormat divides them by 15. inTable is cleared only by \pard.
struct ParaState {
  Qt::Alignment align = Qt::AlignLeft;
  int left = 0, right = 0, first = 0, before = 0, after = 0, line = 0;  // twips
  bool inTable = false;                                                 // a paragraph of a table cell
};

// A '{' copies the whole group, so a nested group starts with its parent's destination and
// formats.
struct Group {
  Dest dest = Dest::Text;
  CharState chars;
  ParaState para;
};

struct Font {
  QString name;
  int codePage = 0;  // 0: the document's
};

// Unlisted charsets give 0, which leaves the font without its own code page, so codePage() falls
// back to the document's.
int codePageOfCharset(int charset) {
  switch (charset) {
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    default:
      return 0;
  }
}

class Reader {
 public:
  Reader(const QByteArray& data, QTextDocument& doc) : in_(data), doc_(doc), cursor_(&doc) {}

  // Input that does not start with "{\rtf" after trimming returns false before the document is
  // cleared. The bottom group pushed here is never popped, because endGroup keeps one, so g()
  // always has a group.
  bool run() {
    if (!in_.trimmed().startsWith("{\\rtf")) return false;
    doc_.clear();
    cursor_ = QTextCursor(&doc_);
    groups_.push_back(Group{});
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        // Bytes collected so far are decoded under the outer group's font before the new group can
        // change it.
        flushBytes();
        if (groups_.size() < kMaxDepth) groups_.push_back(groups_.back());
        // A \* marks only the word right after it, so a pending one does not carry into a new
        // group.
        ignorableNext_ = false;
      } else if (c == '}') {
        ++pos_;
        flushBytes();
        endGroup();
      } else if (c == '\\') {
        controlWord();
      } else if (c == '\r' || c == '\n') {
        // Raw line ends in RTF are not text. Only a backslash followed by a line end breaks a
        // paragraph, through controlSymbol.
        ++pos_;
      } else {
        ++pos_;
        // Other control bytes are dropped, while a literal tab is kept as text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') continue;  // junk
        addByte(c);
      }
    }
    flushBytes();
    // An open table is left first, so the closing check below looks at the paragraph after it. If
    // the input ended with a \par that opened an empty block, that block is deleted. Otherwise
    // finishParagraph(false) gives a paragraph that never got text its format.
    leaveTable();
    // A closing \par ends the last paragraph; it does not open an empty one.
    if (blockJustEnded_ && cursor_.block().length() <= 1 && doc_.blockCount() > 1)
      cursor_.deletePreviousChar();
    else
      finishParagraph(false);
    return true;
  }

 private:
  Group& g() { return groups_.back(); }

  void endGroup() {
    // A font entry whose name has no closing ';' is stored when its group closes.
    if (groups_.size() <= 1) return;  // an unbalanced closing brace ends nothing
    const Dest leaving = g().dest;
    if (leaving == Dest::FontTable && !fontName_.isEmpty()) storeFont();
    groups_.pop_back();
    // Resetting currentFont_ keeps a later \fcharset outside the font table from writing into the
    // last font.
    if (leaving == Dest::FontTable && g().dest != Dest::FontTable) currentFont_ = -1;
  }

  // has stays false when no digit follows, which lets "\b" be told apart from "\b0". A lone '-' is
  // consumed even without digits.
  long readNumber(bool& has) {
    has = false;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    long value = 0;
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
      has = true;
      if (value < kMaxParam) value = value * 10 + (in_[pos_] - '0');
      ++pos_;
    }
    if (value > kMaxParam) value = kMaxParam;
    return negative ? -value : value;
  }

  // A control word is up to 32 letters followed by an optional number. A non-letter after the
  // backslash makes a control symbol instead.
  void controlWord() {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      ++pos_;
      controlSymbol(c);
      return;
    }
    const qsizetype start = pos_;
    while (pos_ < in_.size() && pos_ - start < 32 &&
           ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
      ++pos_;
    const QByteArray word = in_.mid(start, pos_ - start);
    bool has = false;
    const long n = readNumber(has);
    // One space after the word is its delimiter and is consumed, not kept as text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    // Flushing here inserts bytes collected under the old state before a format word changes it.
    if (word != "u") flushBytes();
    handle(word, has, n);
  }

  void controlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        addByte(c);
        break;
      case '\'': {
        if (pos_ + 2 <= in_.size()) {
          bool ok = false;
          const int v = in_.mid(pos_, 2).toInt(&ok, 16);
          pos_ += 2;
          if (ok) {
            if (skipPending_ > 0) {
              --skipPending_;
            } else {
              pendingBytes_.append(static_cast<char>(v));
            }
          }
        } else {
          pos_ = in_.size();
        }
        break;
      }
      case '*':
        // The next control word is marked as an optional destination, which handle() skips unless
        // it knows it.
        ignorableNext_ = true;
        break;
      case '~':
        addText(QString(QChar(0x00A0)));
        break;
      case '-':
        break;  // optional hyphen
      case '_':
        addText(QString(QChar(0x2011)));
        break;
      // A backslash before a line end breaks the paragraph, as \par does.
      case '\r':
      case '\n':
        flushBytes();
        if (g().dest == Dest::Text || g().dest == Dest::FieldResult) finishParagraph(true);
        break;
      default:
        break;
    }
  }

  void setDest(Dest d) { g().dest = d; }

  // A control word goes to the destination it stands in.
  void handle(const QByteArray& w, bool has, long n) {
    // An ignorable destination we do not know is skipped whole.
    if (ignorableNext_) {
      ignorableNext_ = false;
      if (w != "fldinst" && w != "shppict") {
        setDest(Dest::Skip);
        return;
      }
    }
    switch (g().dest) {
      case Dest::Skip:
        // Only \bin acts inside skipped content: its n raw bytes are jumped so binary data is not
        // scanned for braces. Nested groups copy Skip, so the whole subtree is dropped.
        if (w == "bin" && has && n > 0) pos_ = std::min<qsizetype>(in_.size(), pos_ + n);
        return;
      case Dest::FontTable:
        fontTableWord(w, has, n);
        return;
      case Dest::ColorTable:
        colorTableWord(w, n);
        return;
      default:
        if (!destinationWord(w)) textWord(w, has, n);
    }
  }

  // \f stores the previous entry and starts a new one. \fcharset sets the code page on both the
  // pending entry and the current font, while \cpg sets it only for storeFont. panose and falt are
  // skipped so their text does not join the font name.
  void fontTableWord(const QByteArray& w, bool has, long n) {
    if (w == "f") {
      if (!fontName_.isEmpty()) storeFont();
      currentFont_ = has ? static_cast<int>(n) : -1;
    } else if (w == "fcharset") {
      fontCodePage_ = codePageOfCharset(static_cast<int>(n));
      if (currentFont_ >= 0) fonts_[currentFont_].codePage = fontCodePage_;
    } else if (w == "cpg") {
      fontCodePage_ = static_cast<int>(n);
    } else if (w == "panose" || w == "falt") {
      setDest(Dest::Skip);
    }
  }

  // Components collect until addByte sees the entry's ';'.
  void colorTableWord(const QByteArray& w, long n) {
    if (w == "red")
      red_ = static_cast<int>(n);
    else if (w == "green")
      green_ = static_cast<int>(n);
    else if (w == "blue")
      blue_ = static_cast<int>(n);
  }

  // A word that opens a destination; false when it is not one.
  bool destinationWord(const QByteArray& w) {
    // The font and colour tables restart their state, so colour indices count from the first ';'
    // after \colortbl.
    if (w == "fonttbl") {
      setDest(Dest::FontTable);
      fontName_.clear();
      currentFont_ = -1;
      return true;
    }
    if (w == "colortbl") {
      setDest(Dest::ColorTable);
      colors_.clear();
      red_ = green_ = blue_ = -1;
      return true;
    }
    static const char* const skipped[] = {"stylesheet",   "info",
                                          "pict",         "object",
                                          "header",       "footer",
                                          "headerl",      "headerr",
                                          "headerf",      "footerl",
                                          "footerr",      "footerf",
                                          "footnote",     "fldinst",
                                          "listtable",    "listoverridetable",
                                          "revtbl",       "rsidtbl",
                                          "generator",    "xmlnstbl",
                                          "themedata",    "colorschememapping",
                                          "latentstyles", "datastore",
                                          "mmathPr",      "pgdsctbl",
                                          "nonshppict",   "bkmkstart",
                                          "bkmkend",      "pntext",
                                          "pntxtb",       "pntxta",
                                          "listtext"};
    for (const char* d : skipped)
      if (w == d) {
        setDest(Dest::Skip);
        return true;
      }
    // A field's result is kept as document text, while its instruction is skipped by the list
    // above.
    if (w == "fldrslt") {
      setDest(Dest::FieldResult);
      return true;
    }
    return false;
  }

  // Words of the document's text: characters, breaks, character and paragraph formatting.
  void textWord(const QByteArray& w, bool has, long n) {
    if (specialCharacterWord(w, n)) return;
    if (characterFormatWord(w, has, n)) return;
    paragraphFormatWord(w, has, n);
  }

  bool specialCharacterWord(const QByteArray& w, long n) {
    CharState& c = g().chars;
    const int v = static_cast<int>(n);
    if (w == "ansicpg")
      docCodePage_ = v;
    else if (w == "deff")
      defaultFont_ = v;
    else if (w == "uc")
      c.unicodeSkip = std::clamp(v, 0, 10);
    else if (w == "u") {
      flushBytes();
      int code = v < 0 ? v + 65536 : v;
      // A high surrogate is held until a low one follows, and only then is the pair inserted. A
      // code of 0 inserts nothing.
      if (code >= 0xD800 && code <= 0xDBFF) {
        highSurrogate_ = static_cast<char16_t>(code);
      } else if (code >= 0xDC00 && code <= 0xDFFF && highSurrogate_) {
        const char16_t pair[2] = {highSurrogate_, static_cast<char16_t>(code)};
        addText(QString::fromUtf16(pair, 2));
        highSurrogate_ = 0;
      } else if (code > 0) {
        addText(QString(QChar(static_cast<char16_t>(code))));
      }
      // The next unicodeSkip bytes, literal or \', are the fallback for readers without Unicode,
      // and are dropped.
      skipPending_ = c.unicodeSkip;
    } else if (w == "par" || w == "sect" || w == "page") {
      finishParagraph(true);
    } else if (w == "cell") {
      endCell();
    } else if (w == "row") {
      // \row only sets a flag. The next table paragraph opens the new row in placeParagraph.
      if (table_) rowEnded_ = true;
    } else if (w == "trowd") {
      rowBoundaries_.clear();
    } else if (w == "cellx") {
      // Boundaries are kept in twips from 0 to 31680, which is 22 inches.
      rowBoundaries_.push_back(static_cast<int>(std::clamp(n, 0L, 31680L)));
    } else if (w == "trleft") {
      rowLeft_ = static_cast<int>(std::clamp(n, -31680L, 31680L));
    } else if (w == "line") {
      addText(QString(QChar(0x2028)));
    } else if (w == "tab") {
      addText(QStringLiteral("\t"));
    } else if (w == "emdash")
      addText(QString(QChar(0x2014)));
    else if (w == "endash")
      addText(QString(QChar(0x2013)));
    else if (w == "bullet")
      addText(QString(QChar(0x2022)));
    else if (w == "lquote")
      addText(QString(QChar(0x2018)));
    else if (w == "rquote")
      addText(QString(QChar(0x2019)));
    else if (w == "ldblquote")
      addText(QString(QChar(0x201C)));
    else if (w == "rdblquote")
      addText(QString(QChar(0x201D)));
    else
      return false;
    return true;
  }

  bool characterFormatWord(const QByteArray& w, bool has, long n) {
    CharState& c = g().chars;
    const int v = static_cast<int>(n);
    if (w == "plain") {
      const int skip = c.unicodeSkip;
      c = CharState{};
      c.unicodeSkip = skip;
    } else if (w == "b")
      c.bold = !has || n != 0;
    else if (w == "i")
      c.italic = !has || n != 0;
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth")
      c.underline = !has || n != 0;
    else if (w == "ulnone")
      c.underline = false;
    else if (w == "strike" || w == "striked")
      c.strike = !has || n != 0;
    else if (w == "f")
      c.font = v;
    else if (w == "fs")
      c.halfPoints = has && n > 0 ? std::clamp(v, 2, 3276) : 24;
    else if (w == "cf")
      c.color = v;
    else if (w == "highlight" || w == "cb" || w == "chcbpat")
      c.highlight = v;
    else if (w == "super")
      c.vertical = 1;
    else if (w == "sub")
      c.vertical = -1;
    else if (w == "nosupersub")
      c.vertical = 0;
    else
      return false;
    return true;
  }

  void paragraphFormatWord(const QByteArray& w, bool has, long n) {
    ParaState& p = g().para;
    const int v = static_cast<int>(n);
    // \pard also clears inTable, so the paragraphs after it are placed outside the table.
    if (w == "pard")
      p = ParaState{};
    else if (w == "ql")
      p.align = Qt::AlignLeft;
    else if (w == "qc")
      p.align = Qt::AlignHCenter;
    else if (w == "qr")
      p.align = Qt::AlignRight;
    else if (w == "qj")
      p.align = Qt::AlignJustify;
    else if (w == "li")
      p.left = std::clamp(v, -31680, 31680);
    else if (w == "ri")
      p.right = std::clamp(v, -31680, 31680);
    else if (w == "fi")
      p.first = std::clamp(v, -31680, 31680);
    else if (w == "sb")
      p.before = std::clamp(v, 0, 31680);
    else if (w == "sa")
      p.after = std::clamp(v, 0, 31680);
    else if (w == "sl")
      p.line = std::clamp(v, -31680, 31680);
    else if (w == "intbl")
      p.inTable = true;
    else if (w == "bin" && has && n > 0)
      pos_ = std::min<qsizetype>(in_.size(), pos_ + n);
  }

  // In the font table ';' ends a name, and in the colour table it ends an entry. An entry with no
  // \red gives an invalid QColor, which charFormat ignores. An empty first entry therefore leaves
  // index 0 as no colour.
  void addByte(char c) {
    const Dest d = g().dest;
    if (d == Dest::FontTable) {
      if (c == ';')
        storeFont();
      else
        fontName_.append(c);
      return;
    }
    if (d == Dest::ColorTable) {
      if (c == ';') {
        colors_.push_back(
            red_ < 0 ? QColor()
                     : QColor(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255), std::clamp(blue_, 0, 255)));
        red_ = green_ = blue_ = -1;
      }
      return;
    }
    if (d == Dest::Skip) return;
    if (skipPending_ > 0) {
      --skipPending_;
      return;
    }
    pendingBytes_.append(c);
  }

  // Nothing is stored for an entry with no \f number. A nonzero code page replaces any that
  // \fcharset set directly.
  void storeFont() {
    QByteArray name = fontName_.trimmed();
    if (name.endsWith(';')) name.chop(1);
    if (currentFont_ >= 0) {
      Font& f = fonts_[currentFont_];
      f.name = QString::fromLatin1(name);
      if (fontCodePage_) f.codePage = fontCodePage_;
    }
    fontName_.clear();
    fontCodePage_ = 0;
  }

  // The group's font is used, else \deff. Its code page wins, then \ansicpg, and 1252 when
  // \ansicpg was 0.
  int codePage() {
    const int font = g().chars.font >= 0 ? g().chars.font : defaultFont_;
    const auto it = fonts_.constFind(font);
    if (it != fonts_.constEnd() && it->codePage) return it->codePage;
    return docCodePage_ ? docCodePage_ : 1252;
  }

  void flushBytes() {
    if (pendingBytes_.isEmpty()) return;
    const int cp = codePage();
    QString text;
    // 65001 is decoded as UTF-8. Any other page tries "windows-<cp>" first, then a named codec for
    // four East Asian pages (932 falls back to "Shift_JIS", for example), then windows-1252, and
    // Latin-1 if no decoder is valid.
    if (cp == 65001) {
      text = QString::fromUtf8(pendingBytes_);
    } else {
      QStringDecoder decoder(QByteArray("windows-") + QByteArray::number(cp));
      if (!decoder.isValid())
        decoder = QStringDecoder(cp == 932   ? "Shift_JIS"
                                 : cp == 936 ? "GBK"
                                 : cp == 950 ? "Big5"
                                 : cp == 949 ? "EUC-KR"
                                             : "windows-1252");
      text = decoder.isValid() ? decoder.decode(pendingBytes_) : QString::fromLatin1(pendingBytes_);
    }
    pendingBytes_.clear();
    insert(text);
  }

  void addText(const QString& text) {
    flushBytes();
    if (g().dest == Dest::Text || g().dest == Dest::FieldResult) insert(text);
  }

  // The format is built afresh for each insert from the group's state. Colour indices past the
  // table, or at an invalid entry, set nothing.
  QTextCharFormat charFormat() {
    const CharState& c = g().chars;
    QTextCharFormat f;
    const int font = c.font >= 0 ? c.font : defaultFont_;
    const auto it = fonts_.constFind(font);
    if (it != fonts_.constEnd() && !it->name.isEmpty()) f.setFontFamilies({it->name});
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    if (c.color > 0 && c.color < static_cast<int>(colors_.size()) && colors_[c.color].isValid())
      f.setForeground(colors_[c.color]);
    if (c.highlight > 0 && c.highlight < static_cast<int>(colors_.size()) && colors_[c.highlight].isValid())
      f.setBackground(colors_[c.highlight]);
    if (c.vertical)
      f.setVerticalAlignment(c.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    return f;
  }

  // Dividing by 15 turns twips into 96-dpi pixels: \li720 gives 48 px, half an inch. Only a
  // positive \sl becomes a minimum line height. The raw \sl value of any sign is kept in
  // UserProperty.
  QTextBlockFormat blockFormat() {
    const ParaState& p = g().para;
    QTextBlockFormat b;
    b.setAlignment(p.align);
    b.setLeftMargin(p.left / 15.0);  // twips to pixels of the document's 96 dpi
    b.setRightMargin(p.right / 15.0);
    b.setTextIndent(p.first / 15.0);
    b.setTopMargin(p.before / 15.0);
    b.setBottomMargin(p.after / 15.0);
    if (p.line > 0) b.setLineHeight(p.line / 15.0, QTextBlockFormat::MinimumHeight);
    b.setProperty(QTextFormat::UserProperty, QVariant::fromValue(p.line));
    return b;
  }

  // Tables: a row's cells are defined (\trowd ... \cellx) before its paragraphs, which are marked
  // \intbl and end with \cell; \row ends the row. Cells keep the widths the row gives them.
  QTextTableFormat tableFormat(int columns) const {
    // Each column spans from the previous right edge, starting at \trleft, to its own \cellx. For
    // example, \trleft0 with \cellx1440 and \cellx2880 gives two fixed columns of 96 px. A column
    // with no boundary, or with a boundary not past the previous one, gets a variable width.
    QTextTableFormat f;
    f.setBorder(0);
    f.setCellPadding(0);
    f.setCellSpacing(0);
    f.setHeaderRowCount(0);
    QList<QTextLength> widths;
    int left = rowLeft_;
    for (int c = 0; c < columns; ++c) {
      const int right = c < static_cast<int>(rowBoundaries_.size()) ? rowBoundaries_[static_cast<size_t>(c)] : left;
      widths << (right > left ? QTextLength(QTextLength::FixedLength, (right - left) / 15.0)
                              : QTextLength(QTextLength::VariableLength, 0));
      left = std::max(left, right);
    }
    f.setColumnWidthConstraints(widths);
    return f;
  }

  // Puts the cursor where a paragraph of the current group belongs: in the table's current cell, or after
  // a table that has ended.
  void placeParagraph() {
    // A non-table paragraph ends any open table. A table paragraph in a skipped or table
    // destination places nothing.
    if (!g().para.inTable || (g().dest != Dest::Text && g().dest != Dest::FieldResult)) {
      if (!g().para.inTable) leaveTable();
      return;
    }
    const int defined = std::max<int>(1, static_cast<int>(rowBoundaries_.size()));
    if (!table_) {
      // A current block that already holds text gets a new block first, so the table is not placed
      // inside it.
      if (cursor_.block().length() > 1) cursor_.insertBlock(blockFormat(), charFormat());
      table_ = cursor_.insertTable(1, std::min(defined, kMaxColumns), tableFormat(std::min(defined, kMaxColumns)));
      row_ = 0;
      column_ = 0;
      rowEnded_ = false;
      cursor_ = table_->cellAt(0, 0).firstCursorPosition();
      paragraphOpen_ = false;
    } else if (rowEnded_) {
      table_->appendRows(1);
      ++row_;
      column_ = 0;
      rowEnded_ = false;
      // A later row that defines more cells than the table has widens it, up to the 63-column cap.
      if (table_->columns() < std::min(defined, kMaxColumns)) {
        table_->appendColumns(std::min(defined, kMaxColumns) - table_->columns());
        table_->setFormat(tableFormat(table_->columns()));
      }
      cursor_ = table_->cellAt(row_, 0).firstCursorPosition();
      paragraphOpen_ = false;
    } else if (column_ >= table_->columns()) {
      // A cell past the last column adds a column. At the 63-column cap, the extra cells' text
      // runs on at the end of the last cell.
      if (table_->columns() < kMaxColumns) {
        table_->appendColumns(1);
        table_->setFormat(tableFormat(table_->columns()));
      }
      column_ = table_->columns() - 1;  // past the most a row holds, cells run on in the last
      cursor_ = table_->cellAt(row_, column_).lastCursorPosition();
      paragraphOpen_ = false;
    }
  }

  void endCell() {
    flushBytes();
    if (g().dest != Dest::Text && g().dest != Dest::FieldResult) return;
    // The first cell after a \row, or one with no table yet, is placed through placeParagraph.
    if (!table_ || rowEnded_) {
      // A cell outside any row definition still opens a table; without \intbl it is a tab, as it reads.
      if (!g().para.inTable) {
        addText(QStringLiteral("\t"));
        return;
      }
      placeParagraph();
    }
    // A cell that received no text still gets the paragraph format.
    if (!paragraphOpen_) cursor_.setBlockFormat(blockFormat());
    paragraphOpen_ = false;
    blockJustEnded_ = false;
    ++column_;
    // The row's cells may all be done; a further one (a row longer than its definition) opens a column.
    if (column_ < table_->columns()) cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
  }

  void leaveTable() {
    if (!table_) return;
    // The cursor moves to the block after the table, so later text goes after it.
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    paragraphOpen_ = false;
    blockJustEnded_ = false;
  }

  void insert(const QString& text) {
    if (text.isEmpty()) return;
    const Dest d = g().dest;
    if (d != Dest::Text && d != Dest::FieldResult) return;
    placeParagraph();
    // The block format is set once per paragraph, at its first text.
    if (!paragraphOpen_) {
      cursor_.setBlockFormat(blockFormat());
      paragraphOpen_ = true;
    }
    blockJustEnded_ = false;
    cursor_.insertText(text, charFormat());
  }

  // more is false only at the end of run(), where no new block is wanted.
  void finishParagraph(bool more) {
    if (more) placeParagraph();
    if (!paragraphOpen_) cursor_.setBlockFormat(blockFormat());
    // The character format of the break keeps an empty line at its own height.
    if (more) {
      // The ending paragraph and the new block both take the current character format, so an empty
      // line keeps the height of its font.
      cursor_.setBlockCharFormat(charFormat());
      cursor_.insertBlock(blockFormat(), charFormat());
      blockJustEnded_ = true;
    }
    paragraphOpen_ = false;
  }

  QByteArray in_;
  QTextDocument& doc_;
  QTextCursor cursor_;
  qsizetype pos_ = 0;
  std::vector<Group> groups_;
  QHash<int, Font> fonts_;
  std::vector<QColor> colors_;
  QByteArray fontName_;
  int currentFont_ = -1;
  int fontCodePage_ = 0;
  int red_ = -1, green_ = -1, blue_ = -1;
  // \ansicpg overrides this value for bytes whose font has no code page of its own.
  int docCodePage_ = 1252;
  int defaultFont_ = 0;
  bool ignorableNext_ = false;
  int skipPending_ = 0;
  char16_t highSurrogate_ = 0;
  QByteArray pendingBytes_;
  bool paragraphOpen_ = false;
  // This is set by a paragraph break and cleared by any text or cell, so run() knows whether a
  // trailing empty block came from a final \par.
  bool blockJustEnded_ = false;
  static constexpr int kMaxColumns = 63;  // as many as a word processor's row holds
  std::vector<int> rowBoundaries_;        // the right edge of each cell of the row being defined, twips
  int rowLeft_ = 0;
  // The table belongs to the document; this pointer only marks the table being filled until
  // leaveTable clears it.
  QTextTable* table_ = nullptr;
  int row_ = 0;
  int column_ = 0;
  bool rowEnded_ = false;
};

}  // namespace

// The result is false when the input is not RTF, and the document is then left as it was.
bool readRtf(const QByteArray& rtf, QTextDocument& document) { return Reader(rtf, document).run(); }

}  // namespace stelvan
