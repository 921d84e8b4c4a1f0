// What word processors write reads with the right text and formatting; what
// we write reads back the same; nothing a file holds takes the reader down.

#include "richtext/RichTextDocument.h"

#include "support/TempFolder.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;

namespace {

// Folder holding the RTF files the tests read; every file name is appended to it directly, so it
// must end in a slash.
const QString kData = QStringLiteral(STELVAN_TEST_DATA "/rtf/");

// Splits the document's plain text at '\n' into its paragraphs; an empty document gives a list
// holding one empty string.
QStringList paragraphs(RichTextDocument& d) { return d.plainText().split(QLatin1Char('\n')); }

// The format of the character at a plain-text position.
QTextCharFormat formatAt(RichTextDocument& d, const QString& text) {
  // If the text is missing, at is -1 and the expectation fails, but the test goes on with the
  // cursor at position 0.
  const int at = static_cast<int>(d.plainText().indexOf(text));
  EXPECT_GE(at, 0) << text.toStdString();
  QTextCursor c(&d.document());
  // A cursor's charFormat is that of the character just before it, so position at + 1 gives the
  // format of the text's first character rather than of the one before it.
  c.setPosition(at + 1);
  return c.charFormat();
}

// A block format belongs to the whole paragraph, so the cursor can sit at the start of the text;
// unlike formatAt, nothing checks here that the text was found.
QTextBlockFormat blockOf(RichTextDocument& d, const QString& text) {
  QTextCursor c(&d.document());
  c.setPosition(static_cast<int>(d.plainText().indexOf(text)));
  return c.blockFormat();
}

}  // namespace

// WordPad writes four paragraphs of bracketed fields; the test expects the weight, family, size
// and colour on them to come through.
TEST(RtfReader, WordPad) {
  RichTextDocument d;
  ASSERT_TRUE(d.loadFile(kData + u"wordpad-patient.rtf"_s).ok());
  EXPECT_EQ(paragraphs(d), (QStringList{u"[FirstName ][MI. ][LastName]"_s, u"[Address]"_s, u"[City, ][State ][Zip]"_s,
                                        u"Balance due: [PatientDue]"_s}));
  EXPECT_EQ(formatAt(d, u"[FirstName"_s).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(d, u"[Address"_s).fontWeight(), QFont::Normal);
  const QTextCharFormat balance = formatAt(d, u"Balance"_s);
  EXPECT_EQ(balance.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
  EXPECT_EQ(balance.fontPointSize(), 10);
  EXPECT_EQ(balance.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatAt(d, u"[City"_s).fontFamilies().toStringList().value(0), QStringLiteral("Calibri"));
}

// This Word file holds a table, special characters, a header and superscript, and each must reach
// the right place.
TEST(RtfReader, WordWithEverythingAroundTheText) {
  RichTextDocument d;
  ASSERT_TRUE(d.loadFile(kData + u"word-patient.rtf"_s).ok());
  // The table's row reads as its cells with a tab between them.
  EXPECT_EQ(d.readableText().split(QLatin1Char('\n')),
            (QStringList{QStringLiteral("[Title ][FirstName ][LastName]"), QStringLiteral("Café € 5 “quoted” łódź 1"),
                         QStringLiteral("[Ins1Name]\t[Ins1Phone]"), QStringLiteral("1Due: [PatientDue]")}));
  // The alignment can also carry vertical flags, so only the horizontal part is compared.
  EXPECT_EQ(blockOf(d, u"[Title"_s).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(formatAt(d, u"[Title"_s).fontPointSize(), 14);
  EXPECT_EQ(formatAt(d, u"[Title"_s).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(d, u"Café"_s).foreground().color(), QColor(192, 0, 0));
  // At 15 twips a unit, \li720 reads as 48 and a first-line indent of -360 twips reads as -24.
  EXPECT_DOUBLE_EQ(blockOf(d, u"Café"_s).leftMargin(), 48);  // 720 twips
  EXPECT_DOUBLE_EQ(blockOf(d, u"Café"_s).textIndent(), -24);
  EXPECT_EQ(blockOf(d, u"Due:"_s).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // formatAt reads the character at the match's start, so this is the format of the '1' in front
  // of "Due", which the file raises as superscript.
  EXPECT_EQ(formatAt(d, u"1Due"_s).verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_FALSE(d.plainText().contains(QStringLiteral("Riverside")));  // the header is not body text
  EXPECT_FALSE(d.plainText().contains(QStringLiteral("Front Desk")));
}

TEST(RtfReader, LibreOfficeWriter) {
  RichTextDocument d;
  ASSERT_TRUE(d.loadFile(kData + u"libreoffice-patient.rtf"_s).ok());
  const QStringList p = paragraphs(d);
  ASSERT_GE(p.size(), 6);
  // "[Address2\n]" holds a backslash and an 'n' as text; it is not a line break. Only the first
  // six paragraphs are compared, since the file may hold more.
  EXPECT_EQ(p.mid(0, 6), (QStringList{u"[Title ][FirstName ][MI. ][LastName]"_s, u"[Address]"_s, u"[Address2\\n]"_s,
                                      u"[City, ][State ][Zip]"_s, u"Account [AccountRF8] Balance [TotalAging]"_s,
                                      QStringLiteral("Zoë Müller – “Dr.” ½")}));
  EXPECT_EQ(formatAt(d, u"[Title"_s).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatAt(d, u"[Title"_s).fontFamilies().toStringList().value(0), QStringLiteral("Liberation Serif"));
  EXPECT_TRUE(formatAt(d, u"Account"_s).fontItalic());
  EXPECT_EQ(formatAt(d, u"Account"_s).fontPointSize(), 9);
  EXPECT_EQ(formatAt(d, u"Balance"_s).foreground().color(), QColor(0xc0, 0, 0));
  EXPECT_EQ(blockOf(d, u"Account"_s).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(blockOf(d, u"Zoë"_s).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  RichTextDocument table;
  ASSERT_TRUE(table.loadFile(kData + u"libreoffice-insurance.rtf"_s).ok());
  const QString text = table.plainText();
  // Table cells land in the plain text, and the indexOf comparison below checks that they come in
  // the file's order.
  for (const char* cell : {"[Ins1Address1]", "[Ins1Phone]", "[Ins1City, ][Ins1State ][Ins1Zip]", "Näme"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(cell))) << cell;
  EXPECT_LT(text.indexOf(QStringLiteral("[Ins1Address1]")), text.indexOf(QStringLiteral("Näme")));  // cells in order
  EXPECT_TRUE(formatAt(table, u"underlined"_s).fontUnderline());
  EXPECT_TRUE(formatAt(table, u"struck"_s).fontStrikeOut());
}

// Each malformed input must still be read, with setTextRTF returning true and a length of zero or
// more, and none may bring the reader down.
TEST(RtfReader, MalformedInputReadsWhatItCan) {
  // The literal holds a zero byte; building the QByteArray with sizeof - 1 keeps that byte and
  // what follows it, where building from the pointer alone would stop at it.
  static const char kJunk[] = "{\\rtf1 junk \x01\x02\xff\xfe\x00 and more}";
  const QByteArray cases[] = {
      "{\\rtf1 unbalanced {\\b bold",
      "{\\rtf1 closes twice}}}} after",
      "{\\rtf1 \\fs999999999999999999 huge \\li-99999999999 \\u99999999 \\uc99999999 x}",
      "{\\rtf1 truncated \\'",
      "{\\rtf1 \\bin999999999 ",
      "{\\rtf1 {\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red999\\green-5\\blue;}\\cf7\\f99 text\\par}",
      QByteArray(kJunk, sizeof(kJunk) - 1),
      "{\\rtf1 " + QByteArray(5000, '{') + "deep" + QByteArray(5000, '}'),
      "{\\rtf1 \\" + QByteArray(100, 'a') + "1 long word}",
  };
  for (const QByteArray& rtf : cases) {
    RichTextDocument d;
    EXPECT_TRUE(d.setTextRTF(rtf));
    EXPECT_GE(d.length(), 0);
  }
  // Two of the cases are also checked for their text: an unclosed group still yields its words,
  // and a colour index and font number beyond their tables still leave the text itself.
  RichTextDocument d;
  d.setTextRTF("{\\rtf1 unbalanced {\\b bold");
  EXPECT_EQ(d.plainText(), QStringLiteral("unbalanced bold"));
  d.setTextRTF("{\\rtf1 {\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red999\\green-5\\blue;}\\cf7\\f99 text\\par}");
  EXPECT_EQ(d.plainText(), QStringLiteral("text"));
  // Input that does not open as RTF is refused outright.
  EXPECT_FALSE(d.setTextRTF("plain text, not rtf"));
}

// Each file is read, written and read again, and then the two documents are compared block by
// block and fragment by fragment.
TEST(RtfWriter, RoundTripKeepsTextAndFormatting) {
  for (const char* file :
       {"wordpad-patient.rtf", "word-patient.rtf", "libreoffice-patient.rtf", "libreoffice-insurance.rtf"}) {
    RichTextDocument original;
    ASSERT_TRUE(original.loadFile(kData + QLatin1String(file)).ok());
    RichTextDocument again;
    ASSERT_TRUE(again.setTextRTF(original.textRTF()));
    EXPECT_EQ(again.plainText(), original.plainText()) << file;
    QTextBlock a = original.document().begin(), b = again.document().begin();
    // Both loops stop at the shorter side, so a different count of blocks or fragments shows up
    // only in the plain-text comparison above.
    for (; a.isValid() && b.isValid(); a = a.next(), b = b.next()) {
      EXPECT_EQ(a.blockFormat().alignment(), b.blockFormat().alignment()) << file;
      EXPECT_DOUBLE_EQ(a.blockFormat().leftMargin(), b.blockFormat().leftMargin()) << file;
      for (auto fa = a.begin(), fb = b.begin(); !fa.atEnd() && !fb.atEnd(); ++fa, ++fb) {
        const QTextCharFormat x = fa.fragment().charFormat(), y = fb.fragment().charFormat();
        EXPECT_EQ(fa.fragment().text(), fb.fragment().text()) << file;
        EXPECT_EQ(x.fontWeight(), y.fontWeight()) << file;
        EXPECT_EQ(x.fontItalic(), y.fontItalic()) << file;
        EXPECT_EQ(x.fontUnderline(), y.fontUnderline()) << file;
        EXPECT_EQ(x.fontStrikeOut(), y.fontStrikeOut()) << file;
        EXPECT_EQ(x.fontPointSize(), y.fontPointSize()) << file;
        EXPECT_EQ(x.fontFamilies(), y.fontFamilies()) << file;
        EXPECT_EQ(x.foreground().color(), y.foreground().color()) << file;
        EXPECT_EQ(x.verticalAlignment(), y.verticalAlignment()) << file;
      }
    }
    // The comparison is between the first and the second write, not against the file's own bytes:
    // once written, the output must not drift.
    EXPECT_EQ(again.textRTF(), original.textRTF()) << file;  // stable from the first write on
  }
}

TEST(RtfTables, CellsKeepTheirTextAndWidthsThroughReadMergeAndWrite) {
  RichTextDocument d;
  ASSERT_TRUE(d.loadFile(kData + u"libreoffice-insurance.rtf"_s).ok());
  auto tableOf = [](RichTextDocument& doc) -> QTextTable* {
    for (QTextBlock b = doc.document().begin(); b.isValid(); b = b.next())
      if (auto* t = QTextCursor(b).currentTable()) return t;
    return nullptr;
  };
  QTextTable* table = tableOf(d);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  // \cellx gives each cell's right edge in twips: the first cell is 3166 wide, and the second is
  // 4472 - 3166 = 1306, which at 15 twips a unit is about 87.1.
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 3166 / 15.0);  // \cellx3166
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), (4472 - 3166) / 15.0);
  const QString firstCell = table->cellAt(0, 0).firstCursorPosition().block().text();

  // A field in a cell is replaced in its cell; the table is still there, written and read back.
  const int at = d.find(QStringLiteral("[Ins1Phone]"));
  ASSERT_GE(at, 0);
  // find leaves its match selected, and setSelText replaces that selection, so the new number goes
  // into the cell where the field was.
  d.setSelText(QStringLiteral("(775) 555-0100"));
  RichTextDocument back;
  ASSERT_TRUE(back.setTextRTF(d.textRTF()));
  QTextTable* again = tableOf(back);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->rows(), 2);
  EXPECT_EQ(again->columns(), 2);
  EXPECT_DOUBLE_EQ(again->format().columnWidthConstraints().value(1).rawValue(), (4472 - 3166) / 15.0);
  EXPECT_EQ(again->cellAt(0, 0).firstCursorPosition().block().text(), firstCell);
  EXPECT_EQ(back.readableText(), d.readableText());
  EXPECT_TRUE(back.readableText().contains(QStringLiteral("(775) 555-0100")));
  EXPECT_FALSE(back.readableText().contains(QStringLiteral("[Ins1Phone]")));
}

// Replacement values with CR LF, LF, a paragraph separator, a lone CR, a tab and an empty string
// test whether the kept plain text stays in step with the document.
TEST(RichTextDocument, ThePlainTextFollowsEveryReplacement) {
  RichTextDocument d;
  ASSERT_TRUE(d.setTextRTF("{\\rtf1\\ansi [A] and [B]\\par [C] [D] [E]\\par}"));
  const struct {
    const char* keyword;
    QString value;
  } replacements[] = {{"[A]", QStringLiteral("one\r\ntwo")},
                      {"[B]", QStringLiteral("x\ny")},
                      {"[C]", QStringLiteral("p\u2029q\rr")},
                      {"[D]", QStringLiteral("tab\there")},
                      {"[E]", QString()}};
  for (const auto& r : replacements) {
    ASSERT_GE(d.find(QLatin1String(r.keyword)), 0) << r.keyword;
    d.setSelText(r.value);
  }
  const QString followed = d.plainText();
  // toRawText keeps both separator characters, so each is turned into '\n' here to match how
  // plainText shows breaks.
  QString fresh = d.document().toRawText();
  for (QChar& c : fresh)
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
  EXPECT_EQ(followed, fresh);
  // Each break, "\r\n" included, becomes a single '\n'; the empty value leaves only the space
  // before it, and the closing \par adds no empty line.
  EXPECT_EQ(followed, QStringLiteral("one\ntwo and x\ny\np\nq\nr tab\there "));
}

TEST(RtfWriter, NonAsciiHasAnAnsiFallback) {
  RichTextDocument d;
  d.document().setPlainText(QStringLiteral("Zoë € 日"));
  const QByteArray rtf = d.textRTF();
  EXPECT_TRUE(rtf.contains("Zo\\u235\\'eb \\u8364\\'80 \\u26085?"));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
}

// Every label starts from a copy of the template: an empty first line keeps its alignment, spacing and
// type, and so its height, as every other line does.
TEST(RichTextDocument, ACopyKeepsTheFormatsOfAnEmptyFirstParagraph) {
  RichTextDocument pristine;
  ASSERT_TRUE(
      pristine.setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc\\sb240\\f0\\fs40\\par\\pard B\\par}"));
  RichTextDocument copy;
  copy.copyFrom(pristine);
  const QTextBlock before = pristine.document().firstBlock(), after = copy.document().firstBlock();
  ASSERT_TRUE(after.text().isEmpty());
  EXPECT_EQ(after.blockFormat().alignment(), before.blockFormat().alignment());
  EXPECT_EQ(after.blockFormat().topMargin(), before.blockFormat().topMargin());
  EXPECT_EQ(after.charFormat().fontPointSize(), 20);
  EXPECT_EQ(copy.document().toPlainText(), pristine.document().toPlainText());
}
