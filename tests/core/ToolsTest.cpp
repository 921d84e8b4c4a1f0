/*
 * Exercises the Tools helpers: path strings, character lists, folder creation, copying default
 * files over the user's copies, file attributes, the shell launcher and locale-aware short dates.
 * File tests work in a TempFolder, which gives a scratch path plus write, file and read helpers.
 * The shell tests pass a RecordingLauncher in place of a real launcher, so each launch becomes one
 * pipe-joined line and its success is set by two flags. Tools::shell first asks to open the text
 * as a document and starts it as a program only when that fails.
 */
#include "core/Tools.h"

#include "core/ErrorReporter.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;
using stelvan::testing::TempFolder;

TEST(Tools, PathPieces) {
  EXPECT_EQ(Tools::withTrailingSlash(QStringLiteral("/data")), QStringLiteral("/data/"));
  EXPECT_EQ(Tools::withTrailingSlash(QStringLiteral("/data/")), QStringLiteral("/data/"));
  // An empty path gives the root, and stripping the root gives empty text, so at the root the two
  // helpers do not undo each other.
  EXPECT_EQ(Tools::withTrailingSlash(QString()), QStringLiteral("/"));
  EXPECT_EQ(Tools::withoutTrailingSlash(QStringLiteral("/")), QString());
  EXPECT_EQ(Tools::withoutTrailingSlash(QStringLiteral("/data")), QStringLiteral("/data"));
  // getPath keeps the trailing slash and is empty when there is no folder part; getExtension keeps
  // the case and ignores a dot in a folder name.
  EXPECT_EQ(Tools::getPath(QStringLiteral("y.rtf")), QString());
  EXPECT_EQ(Tools::getPath(QStringLiteral("/x/y.rtf")), QStringLiteral("/x/"));
  EXPECT_EQ(Tools::getExtension(QStringLiteral("/t/PatientLabels.RTF")), QStringLiteral("RTF"));
  EXPECT_EQ(Tools::getExtension(QStringLiteral("/t.d/README")), QString());
  EXPECT_EQ(Tools::filesystemRoot(), QStringLiteral("/"));
}

TEST(Tools, CharacterLists) {
  // Every listed character is dropped wherever it occurs, and the match is case-sensitive: "aAa"
  // minus "a" leaves "A".
  EXPECT_EQ(Tools::removeChars(QStringLiteral("(800) 555-1234"), QStringLiteral("()- ")), QStringLiteral("8005551234"));
  EXPECT_EQ(Tools::removeChars(QStringLiteral("aAa"), QStringLiteral("a")), QStringLiteral("A"));
  // Each listed character, here both space and comma, is replaced by the replacement text.
  EXPECT_EQ(Tools::replaceChars(QStringLiteral("a b,c"), QStringLiteral(" ,"), QStringLiteral("-")),
            QStringLiteral("a-b-c"));
  EXPECT_EQ(Tools::replaceChars(QString(), QStringLiteral(" "), QStringLiteral("-")), QString());
}

TEST(Tools, MakePathCreatesEachLevelOnce) {
  TempFolder dir;
  const QString deep = dir.path() + QStringLiteral("/exports/2026/december/");
  // Each missing level is made in turn.
  EXPECT_TRUE(Tools::makePath(deep));
  EXPECT_TRUE(QFileInfo(deep).isDir());
  // A second call where every level exists still returns true.
  EXPECT_TRUE(Tools::makePath(deep));  // everything exists: still fine
  // A bare name with no separator returns false.
  EXPECT_FALSE(Tools::makePath(QStringLiteral("single")));
  dir.write(QStringLiteral("blocker"), "x");
  // A file standing where a folder must go makes the call fail.
  EXPECT_FALSE(Tools::makePath(dir.path() + QStringLiteral("/blocker/below")));
}

TEST(Tools, CreateSubFolderNamesAnUnnamedFolder) {
  TempFolder dir;
  // An empty name makes a folder called "New Folder"; a name that already exists is passed over
  // with no error.
  Tools::createSubFolder(dir.path(), QString());
  Tools::createSubFolder(dir.path(), QStringLiteral("etc"));
  Tools::createSubFolder(dir.path(), QStringLiteral("etc"));  // exists: ignored
  EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("New Folder"))).isDir());
  EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("etc"))).isDir());
}

TEST(Tools, CopyFileListOverwritesReadOnlyTargets) {
  TempFolder dir;
  dir.write(QStringLiteral("defaults/a.lyt"), "new a");
  dir.write(QStringLiteral("defaults/b.lyt"), "new b");
  const QString target = dir.write(QStringLiteral("etc/a.lyt"), "old a");
  // The target is made read-only first, so the copy must get past that to overwrite it.
  ASSERT_TRUE(Tools::setAttributes(target, Tools::kAttrReadOnly));
  // Names are separated by semicolons, and both folders end in a slash.
  Tools::copyFileList(dir.file(QStringLiteral("defaults/")), dir.file(QStringLiteral("etc/")),
                      QStringLiteral("a.lyt;b.lyt"));
  EXPECT_EQ(TempFolder::read(target), QByteArray("new a"));
  EXPECT_EQ(TempFolder::read(dir.file(QStringLiteral("etc/b.lyt"))), QByteArray("new b"));
  // The overwritten file is writable by its owner again afterwards.
  EXPECT_TRUE(QFile::permissions(target) & QFile::WriteOwner);
  // A missing source name throws ToolsError rather than being skipped.
  EXPECT_THROW(Tools::copyFileList(dir.file(QStringLiteral("defaults/")), dir.file(QStringLiteral("etc/")),
                                   QStringLiteral("missing.lyt")),
               ToolsError);
}

TEST(Tools, AFailedCopyLeavesTheTargetAsItWas) {
  TempFolder dir;
  const QString userTemplate = dir.write(QStringLiteral("Template/PatientLabels.rtf"), "the user's own template");
  // The defaults folder was never made, so the copy throws and the user's template must stay byte
  // for byte as it was.
  EXPECT_THROW(Tools::copyFileList(dir.file(QStringLiteral("Template/defaults/")),
                                   dir.file(QStringLiteral("Template/")), QStringLiteral("PatientLabels.rtf")),
               ToolsError);
  EXPECT_EQ(TempFolder::read(userTemplate), QByteArray("the user's own template"));
}

TEST(Tools, SetAttributesOnAMissingFileFails) {
  TempFolder dir;
  // A missing file gives false rather than an exception.
  EXPECT_FALSE(Tools::setAttributes(dir.file(QStringLiteral("nope")), 0));
}

namespace {
// Records each launch as kind|name|parameters|folder; the two flags choose whether each kind
// succeeds.
struct RecordingLauncher : Launcher {
  bool documentOpens = true;
  bool programStarts = true;
  QStringList calls;
  bool openDocument(const QString& file, const QString& parameters, const QString& folder) override {
    calls << QStringLiteral("open|") + file + QLatin1Char('|') + parameters + QLatin1Char('|') + folder;
    return documentOpens;
  }
  bool startProgram(const QString& program, const QStringList& arguments, const QString& folder) override {
    calls << QStringLiteral("start|") + program + QLatin1Char('|') + arguments.join(QLatin1Char(',')) +
                 QLatin1Char('|') + folder;
    return programStarts;
  }
};
}  // namespace

TEST(Tools, ShellSplitsTheCommandLine) {
  struct Case {
    const char* commandLine;
    const char* expected;
  };
  // A bare file name is expected to open in the current folder.
  const QString cwd = QDir::currentPath();
  // A quoted path keeps its spaces, and whatever follows the closing quote, trimmed, becomes the
  // parameters. The folder is the document's own folder, the root for a top-level file and the
  // current folder for a bare name.
  const Case cases[] = {
      {"\"/home/doc/My Templates/Patient Labels.rtf\"",
       "open|/home/doc/My Templates/Patient Labels.rtf||/home/doc/My Templates"},
      {"\"/opt/x.rtf\"  -p 2", "open|/opt/x.rtf|-p 2|/opt"},
      {"/x.rtf", "open|/x.rtf||/"},
      {"notes.txt", "open|notes.txt||CWD"},
  };
  for (const Case& c : cases) {
    RecordingLauncher launcher;
    // 33 is what shell returns when the document opens; each line must lead to exactly one launch.
    EXPECT_EQ(Tools::shell(QString::fromUtf8(c.commandLine), 1, QString(), launcher), 33);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0], QString::fromUtf8(c.expected).replace(QStringLiteral("CWD"), cwd)) << c.commandLine;
  }
}

TEST(Tools, ShellStartsAProgramWithAnArgumentListWhenNoDocumentOpens) {
  RecordingLauncher launcher;
  launcher.documentOpens = false;
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter trace(ui);
  // The first word is the program and the rest is split on spaces, with quotes grouping "a b.rtf".
  // The semicolon stays inside an argument instead of separating commands, and 42 is what shell
  // returns after falling back.
  EXPECT_EQ(Tools::shell(QStringLiteral("/usr/bin/editor \"a b.rtf\"; rm -rf x"), 1, QStringLiteral("/tmp"), launcher,
                         &trace),
            42);
  // Two calls: the refused open, then the start.
  ASSERT_EQ(launcher.calls.size(), 2);
  EXPECT_EQ(launcher.calls[1], QStringLiteral("start|/usr/bin/editor|a b.rtf;,rm,-rf,x|/tmp"));
  // With both kinds failing, shell throws a ToolsError numbered 500.
  launcher.programStarts = false;
  try {
    Tools::shell(QStringLiteral("nothing"), 1, QString(), launcher);
    FAIL() << "Shell must pass the failure on";
  } catch (const ToolsError& e) {
    EXPECT_EQ(e.number(), 500);
  }
}

TEST(Tools, CurrentUserNameIsTheLoginName) {
  const QString name = Tools::currentUserName();
  // Only checks that a name is found; its value depends on the host.
  EXPECT_FALSE(name.isEmpty());
}

// Dates read as the host's short form, with the whole year whatever that form gives: a birth date in 1925
// must not print as 25. Without a language they read as the suite always wrote them.
TEST(Tools, ShortDatesFollowTheHostsLocaleWithTheWholeYear) {
  const struct {
    const char* locale;
    const char* shown;
  } cases[] = {{"en_US", "3/5/1925"},   {"es_US", "5/3/1925"},   {"es_ES", "5/3/1925"},
               {"de_DE", "05.03.1925"}, {"fr_FR", "05/03/1925"}, {"C", "3/5/1925"}};
  for (const auto& c : cases) {
    // setDefault changes the process-wide locale; the line after the loop puts a US English
    // default back.
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(Tools::shortDate(QDate(1925, 3, 5)), QString::fromLatin1(c.shown)) << c.locale;
    // An invalid date gives empty text in every locale.
    EXPECT_EQ(Tools::shortDate(QDate()), QString()) << c.locale;
  }
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
