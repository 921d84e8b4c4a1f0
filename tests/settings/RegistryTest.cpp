/*
 * Tests RegistryKey over a FileRegistry that keeps each root in an XML file in a temporary folder.
 * The tests cover how stored types are chosen, case-insensitive value names, key deletion, and
 * error messages that reach the scripted UI only when asked for. They also cover unreadable or
 * over-nested files and two forked processes writing the same root. Keys are built through the
 * fixture's key(), which sets the path and then the options, and storedType reads types straight
 * from the file layer, past RegistryKey.
 */
#include "settings/Registry.h"

#include "core/ErrorReporter.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QFile>

#include <QDir>

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::ScriptedUserInterface;
using stelvan::testing::TempFolder;

namespace {

// The value root() is expected to report after setRoot is given a root that is not predefined.
constexpr quint32 kCurrentUser = 0x80000001u;

// dir and ui are declared before files, which is built from both, so the declaration order has to
// stay as it is.
struct Registry : ::testing::Test {
  TempFolder dir;
  ScriptedUserInterface ui;
  FileRegistry files{dir.path(), &ui};

  // Each call returns a new key, so options set on one key do not carry over to another, as the
  // reads with different options below rely on.
  std::unique_ptr<RegistryKey> key(const QString& path, int options = 0) {
    auto k = std::make_unique<RegistryKey>(files, ui);
    k->setKey(path);
    k->setOptions(options);
    return k;
  }
  // The stored type of a value, as the registry file holds it.
  std::optional<RegistryType> storedType(const QString& path, const QString& name) {
    // Matches names case-insensitively, as the key's own lookups do, and gives nullopt when the
    // value is absent.
    for (const RegistryValue& v : files.values(RegistryRoot::CurrentUser, path))
      if (v.name.compare(name, Qt::CaseInsensitive) == 0) return v.type;
    return std::nullopt;
  }
};

}  // namespace

TEST_F(Registry, ReadingAMissingKeyCreatesItAndGivesEmpty) {
  auto k = key(QStringLiteral("Software\\Stelvan\\Fresh"));
  // No kShowErrors is set, so the read of the missing key must create it quietly; the empty
  // message list checks this.
  EXPECT_FALSE(k->value(QStringLiteral("Anything")).isValid());
  EXPECT_EQ(files.subkeys(RegistryRoot::CurrentUser, QStringLiteral("Software\\Stelvan")), QStringList{u"Fresh"_s});
  EXPECT_EQ(k->valueCount(), 0);
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Registry, TextNamingAnExistingVariableBetweenPercentSignsIsExpandable) {
  qputenv("STELVAN_REG_TEST", "/srv/practice");
  qunsetenv("STELVAN_NO_SUCH_VARIABLE");
  struct Case {
    const char* text;
    RegistryType type;
  };
  // Text is stored as expandable only when it holds a whole %NAME% of a variable that exists,
  // matched without regard to case; an unpaired percent sign or an unset variable leaves plain
  // text.
  const Case cases[] = {{"%STELVAN_REG_TEST%\\data", RegistryType::ExpandableText},
                        {"%stelvan_reg_test%", RegistryType::ExpandableText},
                        {"50% off", RegistryType::Text},
                        {"%STELVAN_REG_TEST", RegistryType::Text},
                        {"%STELVAN_NO_SUCH_VARIABLE%", RegistryType::Text}};
  auto k = key(QStringLiteral("Software\\Env"));
  for (const Case& c : cases) {
    k->setValue(QStringLiteral("v"), QString::fromLatin1(c.text));
    EXPECT_EQ(storedType(QStringLiteral("Software\\Env"), QStringLiteral("v")), c.type) << c.text;
    // The value is deleted after each case so that every case starts with no existing value whose
    // type could carry over.
    EXPECT_TRUE(k->deleteValue(QStringLiteral("v")));
  }
  k->setValue(QStringLiteral("path"), QStringLiteral("%STELVAN_REG_TEST%\\data"));
  // Without kExpandReferences the stored text is returned as written; with it, the variable is
  // substituted on read.
  EXPECT_EQ(k->value(QStringLiteral("path")).toString(), QStringLiteral("%STELVAN_REG_TEST%\\data"));
  auto expanding = key(QStringLiteral("Software\\Env"), RegistryKey::kExpandReferences);
  EXPECT_EQ(expanding->value(QStringLiteral("path")).toString(), QStringLiteral("/srv/practice\\data"));
}

TEST_F(Registry, ANumberTakesTheTypeOfTheValueItReplaces) {
  const QString path = QStringLiteral("Software\\Numbers");
  auto k = key(path);
  k->setValue(QStringLiteral("Text"), QStringLiteral("old"));
  // A number written over text keeps the text type and reads back as "5", while a number under a
  // new name is stored as a number.
  k->setValue(QStringLiteral("Text"), 5);
  EXPECT_EQ(storedType(path, QStringLiteral("Text")), RegistryType::Text);
  EXPECT_EQ(k->value(QStringLiteral("Text")), QVariant(QStringLiteral("5")));
  k->setValue(QStringLiteral("New"), 5);
  EXPECT_EQ(storedType(path, QStringLiteral("New")), RegistryType::Number);
  EXPECT_EQ(k->value(QStringLiteral("New")), QVariant(5));
  // Text written over a number is turned into that number; text that does not parse, such as
  // "seven", throws instead.
  k->setValue(QStringLiteral("New"), QStringLiteral("7"));  // text over a number becomes the number 7
  EXPECT_EQ(k->value(QStringLiteral("New")), QVariant(7));
  EXPECT_THROW(k->setValue(QStringLiteral("New"), QStringLiteral("seven")), NumberedError);
  k->setValue(QString(), 9);  // the default value is always text
  EXPECT_EQ(storedType(path, QString()), RegistryType::Text);

  // With kNumbersAsText, even a new value given a number is stored as text.
  auto asText = key(path, RegistryKey::kNumbersAsText);
  asText->setValue(QStringLiteral("Other"), 5);
  EXPECT_EQ(storedType(path, QStringLiteral("Other")), RegistryType::Text);
}

TEST_F(Registry, MultiTextReadsAsOneTextOrAsAList) {
  const QStringList three = {u"alpha"_s, u"beta"_s, u"gamma"_s};
  key(QStringLiteral("Software\\Multi"))->setValue(QStringLiteral("List"), three);
  EXPECT_EQ(storedType(QStringLiteral("Software\\Multi"), QStringLiteral("List")), RegistryType::MultiText);
  // A multi-text value reads as one string joined with NUL characters unless kMultiTextAsList is
  // set, in which case it reads as the list.
  EXPECT_EQ(key(QStringLiteral("Software\\Multi"))->value(QStringLiteral("List")).toString(), three.join(QChar(0)));
  EXPECT_EQ(key(QStringLiteral("Software\\Multi"), RegistryKey::kMultiTextAsList)
                ->value(QStringLiteral("List"))
                .toStringList(),
            three);
}

TEST_F(Registry, AnUnsupportedTypeReadsAsSuchAndIsNeverOverwritten) {
  const QString path = QStringLiteral("Software\\Binary");
  RegistryValue blob;
  blob.name = QStringLiteral("Blob");
  blob.type = RegistryType::Binary;
  blob.bytes = QByteArray("\x01\x02\x03", 3);
  // The binary value is written through the file layer, since RegistryKey is expected to leave
  // such a type untouched.
  ASSERT_TRUE(files.setValue(RegistryRoot::CurrentUser, path, blob));
  auto k = key(path, RegistryKey::kShowErrors);
  // Looked up in lower case, it still matches, and it reads as a placeholder text rather than as
  // its bytes.
  EXPECT_EQ(k->value(QStringLiteral("blob")).toString(), QStringLiteral("(unsupported data format)"));
  k->setValue(QStringLiteral("Blob"), QStringLiteral("text"));
  EXPECT_EQ(files.values(RegistryRoot::CurrentUser, path).at(0).bytes, blob.bytes);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text,
            QStringLiteral("Existing value has unsupported data type and will not be overwritten"));
  EXPECT_EQ(ui.messages[0].title, QStringLiteral("Registry Error"));
}

TEST_F(Registry, DeleteKeyRemovesTheLastLevelWithItsSubkeys) {
  key(QStringLiteral("Software\\Vendor\\Product\\Deep"))->setValue(QStringLiteral("x"), 1);
  auto k = key(QStringLiteral("Software\\Vendor\\Product"));
  // Deleting Software\Vendor\Product takes Deep with it and moves the key up to Software\Vendor,
  // which is then left with no subkeys.
  EXPECT_TRUE(k->deleteKey());
  EXPECT_EQ(k->key(), QStringLiteral("Software\\Vendor"));
  EXPECT_TRUE(k->allKeys().isEmpty());
  EXPECT_EQ(k->keyCount(), 0);
  auto one = key(QStringLiteral("Software"));
  // A key of one level is refused, and Software stays at the root.
  EXPECT_FALSE(one->deleteKey());
  EXPECT_EQ(files.subkeys(RegistryRoot::CurrentUser, QString()), QStringList{u"Software"_s});
}

TEST_F(Registry, ValueNamesIgnoreCaseAndKeepTheirSpelling) {
  auto k = key(QStringLiteral("Software\\Case"));
  k->setValue(QStringLiteral("WindowTop"), 120);
  // The second write differs only in case, so it replaces the first value but keeps the first
  // spelling of the name.
  k->setValue(QStringLiteral("windowtop"), 240);
  EXPECT_EQ(k->value(QStringLiteral("WINDOWTOP")), QVariant(240));
  const auto all = k->allValues();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].first, QStringLiteral("WindowTop"));
  EXPECT_EQ(k->valueCount(), 1);
}

TEST_F(Registry, ErrorsAreShownOnlyWhenAskedFor) {
  // A key with no path set fails on reads and deletes; without kShowErrors, it must not show a
  // message.
  RegistryKey silent(files, ui);
  EXPECT_FALSE(silent.value(QStringLiteral("x")).isValid());
  EXPECT_FALSE(silent.deleteKey());
  EXPECT_TRUE(ui.messages.isEmpty());
  RegistryKey loud(files, ui);
  loud.setOptions(RegistryKey::kShowErrors);
  loud.value(QStringLiteral("x"));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("No Key name specified!"));
  // 99 is outside the accepted options, so the kShowErrors set before must remain.
  loud.setOptions(99);  // out of range: ignored
  EXPECT_EQ(loud.options(), RegistryKey::kShowErrors);
  loud.setRoot(12345);  // not a predefined root: the current user's
  EXPECT_EQ(loud.root(), kCurrentUser);
}

TEST_F(Registry, AnUnreadableFileIsReportedOnceAndLeftAsItIs) {
  const QByteArray broken = "<registry><key name=\"Software\">";
  // The XML is cut off partway through, so the file cannot be parsed.
  dir.write(QStringLiteral("HKEY_CURRENT_USER.xml"), broken);
  auto k = key(QStringLiteral("Software\\X"), RegistryKey::kShowErrors);
  k->setValue(QStringLiteral("v"), QStringLiteral("lost?"));
  k->value(QStringLiteral("v"));
  // Both the write and the read must leave the broken file byte for byte as it was, and only one
  // report of it may be shown.
  EXPECT_EQ(TempFolder::read(files.fileOf(RegistryRoot::CurrentUser)), broken);
  int fileReports = 0;
  for (const MessageRequest& m : ui.messages) fileReports += m.text.contains(QStringLiteral("cannot be read")) ? 1 : 0;
  EXPECT_EQ(fileReports, 1);
}

TEST_F(Registry, FilesNestedPastAnyUseOrNoFileAtAllAreNotRead) {
  QByteArray deep;
  for (int i = 0; i < 100; ++i) deep += "<key name=\"k\">";
  for (int i = 0; i < 100; ++i) deep += "</key>";
  // Laid in a folder of its own: a registry file nested past any use, and a folder where the file goes.
  dir.write(QStringLiteral("deep/HKEY_CURRENT_USER.xml"), "<registry>" + deep + "</registry>");
  // mkpath makes a folder under the very name the registry file should have.
  QDir(dir.path()).mkpath(QStringLiteral("folder/HKEY_CURRENT_USER.xml"));
  struct Case {
    const char* name;
    const char* why;
  };
  const Case cases[] = {{"deep", "nested more than 64 levels"}, {"folder", "it is a folder"}};
  for (const Case& c : cases) {
    const QString folder = dir.file(QString::fromLatin1(c.name));
    // Each case gets its own UI, so exactly one message can be counted per case.
    ScriptedUserInterface told;
    FileRegistry registry(folder, &told);
    EXPECT_FALSE(registry.openKey(RegistryRoot::CurrentUser, QStringLiteral("Software"))) << c.name;
    ASSERT_EQ(told.messages.size(), 1) << c.name;
    EXPECT_TRUE(told.messages[0].text.contains(QString::fromLatin1(c.why))) << told.messages[0].text.toStdString();
  }
}

TEST_F(Registry, TwoProcessesWritingTheSameRootKeepEveryValue) {
  constexpr int kEach = 60;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    // Each child writes 60 values under the same key through its own FileRegistry; the parent then
    // expects all 120 to be there, so neither process's writes may be lost.
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      FileRegistry own(dir.path());
      ScriptedUserInterface quiet;
      RegistryKey k(own, quiet);
      k.setKey(QStringLiteral("Software\\Shared"));
      for (int i = 0; i < kEach; ++i) k.setValue(QStringLiteral("p%1-%2").arg(c).arg(i), i);
      // _exit ends the child without running atexit handlers or static destructors, so the child's
      // forked copy of the test framework does not go on to run or report.
      _exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(key(QStringLiteral("Software\\Shared"))->valueCount(), 2 * kEach);
}
