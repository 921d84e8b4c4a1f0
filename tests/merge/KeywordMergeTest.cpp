/*
 * Tests the merge of field values into bracketed keywords in rich-text templates. processKeyword
 * replaces every keyword of one field and returns the ones it must leave as typed. FieldDictionary
 * holds the named fields with their data and merges all of them into a document, or into a
 * template held as paragraphs through a KeywordPlan made once from the template's text. The tests
 * load plain or RTF templates, set the data, merge, and compare the text, character formats, RTF
 * and the keywords left behind. Messages reaching ScriptedUserInterface are checked so that bad
 * keywords go to the log only.
 */
#include "merge/FieldDictionary.h"
#include "merge/KeywordMerge.h"

#include "core/ErrorReporter.h"
#include "richtext/RichLines.h"
#include "richtext/RichTextDocument.h"
#include "richtext/RtfWriter.h"
#include "support/ScriptedUserInterface.h"

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;

namespace {

struct Merge : ::testing::Test {
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
  QString logFile;
  QStringList logged;

  // Merges the fields in the given order into a plain-text template.
  QString merge(const QString& templ, const QList<std::pair<QString, QString>>& fields) {
    RichTextDocument d;
    d.document().setPlainText(templ);
    for (const auto& [name, value] : fields) processKeyword(d, name, value, reporter);
    return d.plainText();
  }
};

}  // namespace

TEST_F(Merge, KeywordForms) {
  struct Case {
    QString templ;
    QList<std::pair<QString, QString>> fields;
    QString expected;
  };
  // Text after the name inside the brackets is kept only when the value is non-empty: an empty MI
  // removes "[MI. ]", and an empty Ins2Name removes its line break too. R or L with a number keeps
  // that many characters from the right or left. F pads to that width: 1234 gives "    1234" for
  // RF8 and "1234  " for LF6, while RF3 on "Johnson" gives "son". Names match case, leading blanks
  // of a value are dropped, and a CRLF value becomes a paragraph break. Unknown names and unclosed
  // brackets stay as typed, and a value is never merged again.
  const Case cases[] = {
      {u"[FirstName ][MI. ][LastName]"_s,
       {{u"FirstName"_s, u"Ann"_s}, {u"MI"_s, u""_s}, {u"LastName"_s, u"Lee"_s}},
       u"Ann Lee"_s},
      {u"[FirstName ][MI. ][LastName]"_s,
       {{u"FirstName"_s, u"Ann"_s}, {u"MI"_s, u"Q"_s}, {u"LastName"_s, u"Lee"_s}},
       u"Ann Q. Lee"_s},
      {u"[City, ][State ][Zip]"_s, {{u"City"_s, u""_s}, {u"State"_s, u"IL"_s}, {u"Zip"_s, u"62701"_s}}, u"IL 62701"_s},
      {u"[City, ][State ][Zip]"_s,
       {{u"City"_s, u"Springfield"_s}, {u"State"_s, u"IL"_s}, {u"Zip"_s, u"62701"_s}},
       u"Springfield, IL 62701"_s},
      {u"Name\n[Ins2Name\\n]\nNext"_s, {{u"Ins2Name"_s, u""_s}}, u"Name\nNext"_s},
      {u"Name\n[Ins2Name\\n]\nNext"_s, {{u"Ins2Name"_s, u"Acme"_s}}, u"Name\nAcme\nNext"_s},
      {u"Name\n[Ins2Name\\n]"_s, {{u"Ins2Name"_s, u""_s}}, u"Name"_s},
      {u"[Age] [age]"_s, {{u"Age"_s, u"42"_s}}, u"42 [age]"_s},
      {u"[AccountRF8]|[AccountR2]|[AccountLF6]|[AccountL2]"_s, {{u"Account"_s, u"1234"_s}}, u"    1234|34|1234  |12"_s},
      {u"[LastNameRF5]|[LastNameR5]|"_s, {{u"LastName"_s, u""_s}}, u"     ||"_s},
      {u"[LastNameRF3]|[LastNameLF3]"_s, {{u"LastName"_s, u"Johnson"_s}}, u"son|Joh"_s},
      {u"[TotalCharges]"_s, {{u"TotalCharges"_s, u"   12.50"_s}}, u"12.50"_s},
      {u"[State][State]"_s, {{u"State"_s, u"IL"_s}}, u"ILIL"_s},
      {u"[AccountRF3][AccountRF5]"_s, {{u"Account"_s, u"1234"_s}}, u"234 1234"_s},
      {u"[AccountLF2]-[AccountL3]-[AccountLF5]"_s, {{u"Account"_s, u"1234"_s}}, u"12-123-1234 "_s},
      {u"[\\n]x"_s, {{u"\\n"_s, u"\r\n"_s}}, u"\nx"_s},
      // Widths count characters: one outside the basic plane is kept whole, never half of it.
      {u"[LastNameLF3]|[LastNameRF3]|[LastNameL1]|[LastNameR4]"_s,
       {{u"LastName"_s, u"Ab\U0001D49Ede"_s}},
       u"Ab\U0001D49E|\U0001D49Ede|A|b\U0001D49Ede"_s},
      {u"[LastNameLF3]|[LastNameRF3]"_s, {{u"LastName"_s, u"\U0002000B"_s}}, u"\U0002000B  |  \U0002000B"_s},
      {u"[Unknown] [Name"_s, {{u"Name"_s, u"x"_s}}, u"[Unknown] [Name"_s},
      {u"[NameR"_s, {{u"Name"_s, u"x"_s}}, u"[NameR"_s},
      {u"[Note]"_s, {{u"Note"_s, u"[Note]"_s}}, u"[Note]"_s},
  };
  for (const Case& c : cases) EXPECT_EQ(merge(c.templ, c.fields), c.expected) << c.templ.toStdString();
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Merge, ABadWidthIsNamedAndTheFieldsOtherKeywordsStillMerge) {
  // An empty log file name is passed before these cases, which expect nothing to reach the user's
  // messages.
  reporter.setDebugLogFile(QString());
  struct Case {
    QString templ;
    QString field;
    QString value;
    QString expected;
    QStringList leftAsTyped;
  };
  // A width with no number, a letter, a negative number or one too large leaves only that keyword
  // as typed, while the same field's valid keywords still merge. For example, L2 on "Lee" gives
  // "Le".
  const Case cases[] = {
      {u"[LastNameRF] [LastNameL2] [LastName]"_s,
       u"LastName"_s,
       u"Lee"_s,
       u"[LastNameRF] Le Lee"_s,
       {u"[LastNameRF]"_s}},
      {u"[AccountR2] [AccountRx] [AccountL-1] [AccountLF5]"_s,
       u"Account"_s,
       u"1234"_s,
       u"34 [AccountRx] [AccountL-1] 1234 "_s,
       {u"[AccountRx]"_s, u"[AccountL-1]"_s}},
      {u"[AccountR99999]"_s, u"Account"_s, u"1234"_s, u"[AccountR99999]"_s, {u"[AccountR99999]"_s}},
  };
  for (const Case& c : cases) {
    RichTextDocument d;
    d.document().setPlainText(c.templ);
    // processKeyword returns exactly the keywords it could not merge, in template order.
    EXPECT_EQ(processKeyword(d, c.field, c.value, reporter), c.leftAsTyped);
    EXPECT_EQ(d.plainText(), c.expected);
  }
  EXPECT_TRUE(ui.messages.isEmpty());  // reported to the log only
}

// Values are inserted as text and never searched for keywords. FirstName's "[SSN]" stays as
// written and SSN's number never appears. LastName's "[LastName" joined to the template's stray
// "]" reads like a keyword but is not merged.
TEST_F(Merge, AValueIsNeverReadForKeywords) {
  FieldDictionary d;
  d.buildDictionary();
  d.item(QStringLiteral("FirstName")).data = QStringLiteral("[SSN]");
  d.item(QStringLiteral("LastName")).data = QStringLiteral("[LastName");
  d.item(QStringLiteral("SSN")).data = QStringLiteral("123-45-6789");
  RichTextDocument doc;
  doc.document().setPlainText(QStringLiteral("[FirstName ][LastName]]"));
  EXPECT_TRUE(d.processDictionary(doc, reporter).isEmpty());
  EXPECT_EQ(doc.plainText(), QStringLiteral("[SSN] [LastName]"));
}

TEST_F(Merge, ManyKeywordsAndOpenBrackets) {
  // Many keywords, unknown ones and brackets never closed, all in one template.
  FieldDictionary d;
  d.buildDictionary();
  d.item(QStringLiteral("LastName")).data = QStringLiteral("Lee");
  QString templ;
  // Each repeat ends in an open bracket that runs into the next "[LastName]". The keyword after it
  // still merges, so every repeat becomes "Lee [Nothing] [", over a template of about 440,000
  // characters.
  for (int i = 0; i < 20000; ++i) templ += QStringLiteral("[LastName] [Nothing] [");
  RichTextDocument doc;
  doc.document().setPlainText(templ);
  d.processDictionary(doc, reporter);
  EXPECT_EQ(doc.plainText().count(QStringLiteral("Lee [Nothing] [")), 20000);
}

TEST_F(Merge, AValueTakesTheFormatOfItsKeyword) {
  RichTextDocument d;
  ASSERT_TRUE(d.setTextRTF("{\\rtf1 Dear {\\b [LastName]}, {\\i [City, ]}[State]\\par}"));
  processKeyword(d, QStringLiteral("LastName"), QStringLiteral("O'Brien"), reporter);
  processKeyword(d, QStringLiteral("City"), QStringLiteral("Boise"), reporter);
  processKeyword(d, QStringLiteral("State"), QStringLiteral("ID"), reporter);
  EXPECT_EQ(d.plainText(), QStringLiteral("Dear O'Brien, Boise, ID"));
  // A cursor's character format belongs to the character before it, so the cursor is placed one
  // past the index being checked.
  auto formatAt = [&](int at) {
    QTextCursor c(&d.document());
    c.setPosition(at + 1);
    return c.charFormat();
  };
  // In "Dear O'Brien, Boise, ID" the name takes positions 5 to 11 and keeps the bold of its
  // keyword. The comma at 12 is outside the bold group. "Boise, " starts at 14 and keeps its
  // keyword's italics, and the state at 21 does not.
  EXPECT_EQ(formatAt(5).fontWeight(), QFont::Bold);     // O
  EXPECT_EQ(formatAt(11).fontWeight(), QFont::Bold);    // n
  EXPECT_EQ(formatAt(12).fontWeight(), QFont::Normal);  // ,
  EXPECT_TRUE(formatAt(14).fontItalic());               // B
  EXPECT_FALSE(formatAt(21).fontItalic());              // I
}

TEST_F(Merge, SetSelTextTurnsCrLfIntoAParagraph) {
  RichTextDocument d;
  d.document().setPlainText(QStringLiteral("a[X]b"));
  // find returns the match's position and selects it, which is what selText and setSelText then
  // act on.
  ASSERT_EQ(d.find(QStringLiteral("[X]")), 1);
  EXPECT_EQ(d.selText(), QStringLiteral("[X]"));
  d.setSelText(QStringLiteral("1\r\n2"));
  EXPECT_EQ(d.document().blockCount(), 2);
  EXPECT_EQ(d.plainText(), QStringLiteral("a1\n2b"));
  // "A" is not found in "a1" with the flag set, and is found at 0 without it, so the flag makes
  // case count.
  EXPECT_EQ(d.find(QStringLiteral("A"), 0, true), -1);
  EXPECT_EQ(d.find(QStringLiteral("A"), 0, false), 0);
}

TEST(Dictionary, DeclaresTheFieldsOnce) {
  FieldDictionary d;
  d.buildDictionary();
  // Positions count from 1: item(8) is LastName, 141 is AccountBarcode, and 142 throws.
  ASSERT_EQ(d.count(), 141);
  EXPECT_EQ(d.entries().front().name, QStringLiteral("\\n"));
  // The suite's 140 fields, then the account number as a barcode.
  EXPECT_EQ(d.entries().back().name, QStringLiteral("AccountBarcode"));
  EXPECT_EQ(d.item(8).name, QStringLiteral("LastName"));
  EXPECT_EQ(d.item(137).name, QStringLiteral("UnpostedCharges"));
  // Building a second time rebuilds the same 141 entries instead of adding more.
  d.buildDictionary();
  EXPECT_EQ(d.count(), 141);
  EXPECT_EQ(&d.item(QStringLiteral("lastname")), &d.item(8));  // keys ignore case
  EXPECT_EQ(d.find(QStringLiteral("Nope")), nullptr);
  EXPECT_THROW(d.item(QStringLiteral("Nope")), DictionaryError);
  EXPECT_THROW(d.item(142), DictionaryError);
  // Names are unique regardless of case, so "LASTNAME" clashes with LastName, throws, and adds
  // nothing.
  EXPECT_THROW(d.add(QStringLiteral("LASTNAME")), DictionaryError);
  EXPECT_EQ(d.count(), 141);

  d.item(QStringLiteral("City")).data = QStringLiteral("Reno");
  // clearData empties every value but keeps every entry.
  d.clearData();
  EXPECT_EQ(d.item(QStringLiteral("City")).data, QString());
  EXPECT_EQ(d.count(), 141);
}

TEST(Dictionary, UnkeyedEntriesAndRemoval) {
  FieldDictionary d;
  // A number is stored as its text, and a null QVariant as an empty string.
  EXPECT_EQ(d.add(QStringLiteral("A"), 5).data, QStringLiteral("5"));
  d.add(QString(), QStringLiteral("unkeyed"));
  EXPECT_EQ(d.add(QStringLiteral("B"), QVariant()).data, QString());
  EXPECT_EQ(d.item(2).data, QStringLiteral("unkeyed"));
  // An entry added with an empty name is kept by position but can never be found by name.
  EXPECT_EQ(d.find(QString()), nullptr);
  // Removal by name ignores case and moves the later entries down one place, and name lookup
  // follows them to their new positions.
  d.remove(QStringLiteral("a"));
  EXPECT_EQ(d.count(), 2);
  EXPECT_EQ(d.item(1).data, QStringLiteral("unkeyed"));
  EXPECT_EQ(d.item(QStringLiteral("b")).name, QStringLiteral("B"));  // found at its new place
  EXPECT_EQ(d.find(QStringLiteral("A")), nullptr);
  d.remove(2);
  EXPECT_EQ(d.find(QStringLiteral("B")), nullptr);
  // Removing a name that is not there throws.
  EXPECT_THROW(d.remove(QStringLiteral("B")), DictionaryError);
}

TEST(Dictionary, MergesInItsOwnOrder) {
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter(ui);
  FieldDictionary d;
  d.buildDictionary();
  // FirstName is merged before LastName, and its data "[LastName]" is inserted as plain text that
  // the later LastName pass leaves alone. The empty MI and the empty line break vanish, giving
  // "[LastName] Lee".
  d.item(QStringLiteral("FirstName")).data = QStringLiteral("[LastName]");  // inserted as it stands
  d.item(QStringLiteral("LastName")).data = QStringLiteral("Lee");
  RichTextDocument doc;
  doc.document().setPlainText(QStringLiteral("[FirstName ][MI. ][LastName][\\n]"));
  d.processDictionary(doc, reporter);
  EXPECT_EQ(doc.plainText(), QStringLiteral("[LastName] Lee"));
}

// A template held as paragraphs merges to the very paragraphs, formats and RTF the document merge gives.
TEST_F(Merge, ParagraphsMergeAsTheDocumentDoes) {
  // RTF shared by the hand-written templates: one Arial font and one dark red colour for \cf1.
  const QString header =
      QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red160\\green32\\blue48;}\n");
  QStringList templates;
  for (const QString& file : {QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf"),
                              QStringLiteral(STELVAN_APP_DATA "/Template/RecallLabels.rtf"),
                              QStringLiteral(STELVAN_APP_DATA "/Template/ReferralLabels.rtf"),
                              QStringLiteral(STELVAN_TEST_DATA "/rtf/libreoffice-patient.rtf"),  // paragraph spacing
                              QStringLiteral(STELVAN_TEST_DATA "/rtf/wordpad-patient.rtf")}) {   // and line heights
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(file);
    templates << QString::fromLatin1(f.readAll());
  }
  // A template built for edge cases: formatting switched on inside a keyword's brackets, a padded
  // width, a bad name and a bad width, a doubled opening bracket, a coloured keyword, and keywords
  // that end in a line break. "\\\\n" in this literal is an escaped backslash in the RTF, so the
  // template text reads \n.
  templates << header + QStringLiteral(
                            "\\pard\\b [Title ]\\b0[First\\i Name]\\i0  [LastNameRF12]|[LastNameX]|[LastNameRx]\\par\n"
                            "\\pard\\qc [Address2\\\\n] tail\\par\n[[Address2\\\\n]\\par\n"
                            "\\cf1 [Address]\\cf0\\par\n[RecallDate\\\\n]\\par\n}");
  templates << header + QStringLiteral("\\pard [Address]\\par\n[Address2\\\\n]\\par\n}");
  templates << header + QStringLiteral("\\pard Before\\par\n[Address2\\\\n]\\par\n}");
  // Three records: every field empty, a full one, and one whose value reads like a keyword, with
  // an address that mixes CRLF, LF, CR and a Unicode paragraph separator, and an Address2 that is
  // only blanks.
  const QList<QHash<QString, QString>> records = {
      {},  // every field empty
      {{u"Title"_s, u"Dr."_s},
       {u"FirstName"_s, u"Ann"_s},
       {u"LastName"_s, u"Lee"_s},
       {u"Address"_s, u"1 Main St"_s},
       {u"Address2"_s, u"Apt 4"_s},
       {u"RecallDate"_s, u"3/4/2026"_s}},
      {{u"FirstName"_s, u"[LastName]"_s},  // a value that reads like a keyword stays as it is
       {u"LastName"_s, u"Featherstonehaugh"_s},
       {u"Address"_s, u"Line one\r\nLine two\nsame paragraph\rthird\u2029fourth"_s},
       {u"Address2"_s, u"  "_s}},
  };
  for (const QString& rtf : templates) {
    RichTextDocument pristine;
    ASSERT_TRUE(pristine.setTextRTF(rtf.toLatin1())) << qPrintable(rtf);
    ASSERT_TRUE(holdsAsRichLines(pristine.document())) << qPrintable(rtf);
    const RichLines paragraphs = richLinesOf(pristine.document());
    // As a job merges: the template's keywords read once, every record merged into a copy of it.
    FieldDictionary fields;
    fields.buildDictionary();
    // The plan is made once from the unmerged template's text and reused for every record, as a
    // job does.
    const KeywordPlan plan = fields.planFor(pristine.plainText());
    for (const auto& record : records) {
      // A name missing from the record gives an empty string, so every field is overwritten and
      // nothing carries over from the previous record.
      for (MergeField& field : fields.entries()) field.data = record.value(field.name);
      RichTextDocument merged;
      // Each record starts from a fresh copy of the unmerged template, since merging changes the
      // document.
      merged.copyFrom(pristine);
      const QStringList leftByDocument = fields.processDictionary(merged, reporter);
      RichLines lines = paragraphs;
      // The same data merged into a copy of the paragraphs must leave the same keywords as typed
      // as the document merge did.
      const QStringList leftByParagraphs = fields.processDictionary(lines, plan, reporter);
      EXPECT_EQ(leftByParagraphs, leftByDocument);
      // A document merged through the job's plan is the one merged afresh.
      RichTextDocument planned;
      planned.copyFrom(pristine);
      EXPECT_EQ(fields.processDictionary(planned, plan, reporter), leftByDocument);
      EXPECT_EQ(planned.textRTF(), merged.textRTF());
      const RichLines expected = richLinesOf(merged.document());
      EXPECT_EQ(plainTextOf(lines), plainTextOf(expected)) << qPrintable(rtf);
      ASSERT_EQ(lines.paragraphs.size(), expected.paragraphs.size()) << qPrintable(rtf);
      // Paragraph by paragraph, the text, block format, character format and every format range's
      // start, length and format must match the document merge's result.
      for (size_t p = 0; p < lines.paragraphs.size(); ++p) {
        const RichParagraph &got = lines.paragraphs[p], &want = expected.paragraphs[p];
        EXPECT_EQ(got.text, want.text);
        EXPECT_TRUE(got.format == want.format) << p;
        EXPECT_TRUE(got.charFormat == want.charFormat) << p;
        ASSERT_EQ(got.formats.size(), want.formats.size()) << qPrintable(got.text);
        for (qsizetype r = 0; r < got.formats.size(); ++r) {
          EXPECT_EQ(got.formats[r].start, want.formats[r].start) << qPrintable(got.text);
          EXPECT_EQ(got.formats[r].length, want.formats[r].length) << qPrintable(got.text);
          EXPECT_TRUE(got.formats[r].format == want.formats[r].format) << qPrintable(got.text) << " " << r;
        }
      }
      // RTF written from the merged paragraphs must equal the document merge's RTF byte for byte.
      EXPECT_EQ(writeRtf(*documentOf(lines)), merged.textRTF());
    }
  }
}
