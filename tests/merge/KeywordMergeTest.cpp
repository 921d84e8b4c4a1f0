#include "merge/FieldDictionary.h"
#include "merge/KeywordMerge.h"

#include "core/ErrorReporter.h"
#include "richtext/RichTextDocument.h"
#include "support/ScriptedUserInterface.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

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
    const char* templ;
    QList<std::pair<QString, QString>> fields;
    const char* expected;
  };
  const Case cases[] = {
      {"[FirstName ][MI. ][LastName]", {{"FirstName", "Ann"}, {"MI", ""}, {"LastName", "Lee"}}, "Ann Lee"},
      {"[FirstName ][MI. ][LastName]", {{"FirstName", "Ann"}, {"MI", "Q"}, {"LastName", "Lee"}}, "Ann Q. Lee"},
      {"[City, ][State ][Zip]", {{"City", ""}, {"State", "IL"}, {"Zip", "62701"}}, "IL 62701"},
      {"[City, ][State ][Zip]", {{"City", "Springfield"}, {"State", "IL"}, {"Zip", "62701"}}, "Springfield, IL 62701"},
      {"Name\n[Ins2Name\\n]\nNext", {{"Ins2Name", ""}}, "Name\nNext"},
      {"Name\n[Ins2Name\\n]\nNext", {{"Ins2Name", "Acme"}}, "Name\nAcme\nNext"},
      {"Name\n[Ins2Name\\n]", {{"Ins2Name", ""}}, "Name"},
      {"[Age] [age]", {{"Age", "42"}}, "42 [age]"},
      {"[AccountRF8]|[AccountR2]|[AccountLF6]|[AccountL2]", {{"Account", "1234"}}, "    1234|34|1234  |12"},
      {"[LastNameRF5]|[LastNameR5]|", {{"LastName", ""}}, "     ||"},
      {"[LastNameRF3]|[LastNameLF3]", {{"LastName", "Johnson"}}, "son|Joh"},
      {"[TotalCharges]", {{"TotalCharges", "   12.50"}}, "12.50"},
      {"[State][State]", {{"State", "IL"}}, "ILIL"},
      {"[AccountRF3][AccountRF5]", {{"Account", "1234"}}, "234 1234"},
      {"[AccountLF2]-[AccountL3]-[AccountLF5]", {{"Account", "1234"}}, "12-123-1234 "},
      {"[\\n]x", {{"\\n", "\r\n"}}, "\nx"},
      {"[Unknown] [Name", {{"Name", "x"}}, "[Unknown] [Name"},
      {"[NameR", {{"Name", "x"}}, "[NameR"},
      {"[Note]", {{"Note", "[Note]"}}, "[Note]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(merge(QString::fromUtf8(c.templ), c.fields), QString::fromUtf8(c.expected)) << c.templ;
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Merge, ABadWidthIsNamedAndTheFieldsOtherKeywordsStillMerge) {
  reporter.setDebugLogFile(QString());
  struct Case {
    const char* templ;
    const char* field;
    const char* value;
    const char* expected;
    QStringList leftAsTyped;
  };
  const Case cases[] = {
      {"[LastNameRF] [LastNameL2] [LastName]", "LastName", "Lee", "[LastNameRF] Le Lee", {"[LastNameRF]"}},
      {"[AccountR2] [AccountRx] [AccountL-1] [AccountLF5]",
       "Account",
       "1234",
       "34 [AccountRx] [AccountL-1] 1234 ",
       {"[AccountRx]", "[AccountL-1]"}},
      {"[AccountR99999]", "Account", "1234", "[AccountR99999]", {"[AccountR99999]"}},
  };
  for (const Case& c : cases) {
    RichTextDocument d;
    d.document().setPlainText(QString::fromUtf8(c.templ));
    EXPECT_EQ(processKeyword(d, QString::fromUtf8(c.field), QString::fromUtf8(c.value), reporter), c.leftAsTyped);
    EXPECT_EQ(d.plainText(), QString::fromUtf8(c.expected));
  }
  EXPECT_TRUE(ui.messages.isEmpty());  // reported to the log only
}

TEST_F(Merge, AValueIsNeverReadForKeywords) {
  FieldDictionary d;
  d.buildDictionary();
  d.item(QStringLiteral("FirstName")).Data = QStringLiteral("[SSN]");
  d.item(QStringLiteral("LastName")).Data = QStringLiteral("[LastName");
  d.item(QStringLiteral("SSN")).Data = QStringLiteral("123-45-6789");
  RichTextDocument doc;
  doc.document().setPlainText(QStringLiteral("[FirstName ][LastName]]"));
  EXPECT_TRUE(d.processDictionary(doc, reporter).isEmpty());
  EXPECT_EQ(doc.plainText(), QStringLiteral("[SSN] [LastName]"));
}

TEST_F(Merge, ManyKeywordsAndOpenBrackets) {
  // Many keywords, unknown ones and brackets never closed, all in one template.
  FieldDictionary d;
  d.buildDictionary();
  d.item(QStringLiteral("LastName")).Data = QStringLiteral("Lee");
  QString templ;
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
  auto formatAt = [&](int at) {
    QTextCursor c(&d.document());
    c.setPosition(at + 1);
    return c.charFormat();
  };
  EXPECT_EQ(formatAt(5).fontWeight(), QFont::Bold);     // O
  EXPECT_EQ(formatAt(11).fontWeight(), QFont::Bold);    // n
  EXPECT_EQ(formatAt(12).fontWeight(), QFont::Normal);  // ,
  EXPECT_TRUE(formatAt(14).fontItalic());               // B
  EXPECT_FALSE(formatAt(21).fontItalic());              // I
}

TEST_F(Merge, SetSelTextTurnsCrLfIntoAParagraph) {
  RichTextDocument d;
  d.document().setPlainText(QStringLiteral("a[X]b"));
  ASSERT_EQ(d.find(QStringLiteral("[X]")), 1);
  EXPECT_EQ(d.selText(), QStringLiteral("[X]"));
  d.setSelText(QStringLiteral("1\r\n2"));
  EXPECT_EQ(d.document().blockCount(), 2);
  EXPECT_EQ(d.plainText(), QStringLiteral("a1\n2b"));
  EXPECT_EQ(d.find(QStringLiteral("A"), 0, true), -1);
  EXPECT_EQ(d.find(QStringLiteral("A"), 0, false), 0);
}

TEST(Dictionary, DeclaresTheFieldsOnce) {
  FieldDictionary d;
  d.buildDictionary();
  ASSERT_EQ(d.count(), 140);
  EXPECT_EQ(d.entries().front().FieldName, QStringLiteral("\\n"));
  EXPECT_EQ(d.entries().back().FieldName, QStringLiteral("UnpostedDebits"));
  EXPECT_EQ(d.item(8).FieldName, QStringLiteral("LastName"));
  EXPECT_EQ(d.item(137).FieldName, QStringLiteral("UnpostedCharges"));
  d.buildDictionary();
  EXPECT_EQ(d.count(), 140);
  EXPECT_EQ(&d.item(QStringLiteral("lastname")), &d.item(8));  // keys ignore case
  EXPECT_EQ(d.find(QStringLiteral("Nope")), nullptr);
  EXPECT_THROW(d.item(QStringLiteral("Nope")), DictionaryError);
  EXPECT_THROW(d.item(141), DictionaryError);
  EXPECT_THROW(d.add(QStringLiteral("LASTNAME")), DictionaryError);
  EXPECT_EQ(d.count(), 140);

  d.item(QStringLiteral("City")).Data = QStringLiteral("Reno");
  d.clearData();
  EXPECT_EQ(d.item(QStringLiteral("City")).Data, QString());
  EXPECT_EQ(d.count(), 140);
}

TEST(Dictionary, UnkeyedEntriesAndRemoval) {
  FieldDictionary d;
  EXPECT_EQ(d.add(QStringLiteral("A"), 5).Data, QStringLiteral("5"));
  d.add(QString(), QStringLiteral("unkeyed"));
  EXPECT_EQ(d.add(QStringLiteral("B"), QVariant()).Data, QString());
  EXPECT_EQ(d.item(2).Data, QStringLiteral("unkeyed"));
  EXPECT_EQ(d.find(QString()), nullptr);
  d.remove(QStringLiteral("a"));
  EXPECT_EQ(d.count(), 2);
  EXPECT_EQ(d.item(1).Data, QStringLiteral("unkeyed"));
  EXPECT_EQ(d.item(QStringLiteral("b")).FieldName, QStringLiteral("B"));  // found at its new place
  EXPECT_EQ(d.find(QStringLiteral("A")), nullptr);
  d.remove(2);
  EXPECT_EQ(d.find(QStringLiteral("B")), nullptr);
  EXPECT_THROW(d.remove(QStringLiteral("B")), DictionaryError);
}

TEST(Dictionary, MergesInItsOwnOrder) {
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter(ui);
  FieldDictionary d;
  d.buildDictionary();
  d.item(QStringLiteral("FirstName")).Data = QStringLiteral("[LastName]");  // inserted as it stands
  d.item(QStringLiteral("LastName")).Data = QStringLiteral("Lee");
  RichTextDocument doc;
  doc.document().setPlainText(QStringLiteral("[FirstName ][MI. ][LastName][\\n]"));
  d.processDictionary(doc, reporter);
  EXPECT_EQ(doc.plainText(), QStringLiteral("[LastName] Lee"));
}
