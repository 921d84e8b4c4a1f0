/*
 * Tests a settings store that keeps named values in an XML file inside an application folder, with
 * one element per section under a Data root and one element per key inside it. Each test builds
 * stores through the Store fixture, which points them at a fresh temporary folder and a scripted
 * user interface that records every message the error reporter shows. Results are checked by
 * reading the file itself, either as raw bytes or through pugixml XPath queries. The tests cover
 * mapping names to elements, saving, replacing and deleting values, and seeing another store's
 * writes. They also cover setting aside broken or foreign files with a backup, deferred and
 * batched saving, and reporting a folder that can no longer be written.
 */
#include "settings/SettingsStore.h"

#include "core/ErrorReporter.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <pugixml.hpp>

using namespace stelvan;
using stelvan::testing::TempFolder;

namespace {

// Fixture shared by the store tests. reporter is built from ui, so ui must stay declared before
// it, and every message the reporter shows lands in ui.messages for the tests to count and read.
struct Store : ::testing::Test {
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
  TempFolder dir;
  // Each call gives a separate store on the same file, so two calls act as two independent users
  // of one options file. The name and folder are set here before a test reads or writes anything.
  std::unique_ptr<SettingsStore> make() {
    auto s = std::make_unique<SettingsStore>(reporter);
    s->setAppName(QStringLiteral("jdoe"));
    s->setAppPath(dir.path());
    return s;
  }
  // The path the tests expect the store to use: the application name with ".xml" added, inside the
  // temporary folder.
  QString file() const { return dir.file(QStringLiteral("jdoe.xml")); }
  // Element names along a path, read straight from the file.
  std::string textAt(const char* path) const {
    pugi::xml_document doc;
    doc.load_file(file().toLocal8Bit().constData());
    return doc.select_node(path).node().text().get();
  }
  // Same fresh load as textAt; true when the XPath matches a node.
  bool existsAt(const char* path) const {
    pugi::xml_document doc;
    doc.load_file(file().toLocal8Bit().constData());
    return static_cast<bool>(doc.select_node(path).node());
  }
  // Moves a file's modification time so that a store's remembered stamp either differs from it or
  // matches it. An ASSERT failure here returns only from this helper, but gtest still marks the
  // test as failed.
  void setFileTime(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
};

}  // namespace

// Expected element names for the flat form (elementName) and the nested form (nestedElementPath).
// For example, "1stLine" gains a leading "n", while "-x" and the empty name gain "F". Spaces,
// commas and backslashes become "-", and "?", "'" and "#" are dropped. "/" becomes "-" in the flat
// form but stays a separator in the nested form, so "/a" maps to "F-a" flat and stays "/a" nested.
TEST(SettingsStoreNames, PlainAndNestedMapping) {
  struct Case {
    const char* name;
    const char* plain;
    const char* nested;
  };
  const Case cases[] = {
      {"1stLine", "n1stLine", "n1stLine"},
      {"Last Label", "Last-Label", "Last-Label"},
      {"(Default)", "FDefault", "FDefault"},
      {"-x", "F-x", "F-x"},
      {"a/b", "a-b", "a/b"},
      {"/a", "F-a", "/a"},
      {"", "F", "F"},
      {"Print DOB", "Print-DOB", "Print-DOB"},
      {"what?it's#1", "whatits1", "whatits1"},
      {"a,b\\c", "a-b-c", "a-b-c"},
      {"x.y_z", "x.y_z", "x.y_z"},
      {"Data", "Data", "Data"},
  };
  // The input name is streamed with each check so that a failure shows which case broke.
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsStore::elementName(QString::fromUtf8(c.name)), QString::fromUtf8(c.plain)) << c.name;
    EXPECT_EQ(SettingsStore::nestedElementPath(QString::fromUtf8(c.name)), QString::fromUtf8(c.nested)) << c.name;
  }
}

// The first read of a missing file creates it with just the declaration and an empty Data root,
// using CRLF line ends, and returns the default without showing a message.
TEST_F(Store, FirstReadCreatesTheThreeLineFileAndReturnsTheDefault) {
  auto s = make();
  EXPECT_EQ(s->getSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelType"), 0).toInt(), 0);
  EXPECT_EQ(TempFolder::read(file()), QByteArray("<?xml version=\"1.0\"?>\r\n<Data>\r\n</Data>\r\n"));
  EXPECT_TRUE(ui.messages.isEmpty());  // a missing file is simply created
}

// An empty section or key returns the default before any file access, so no file appears. Once
// setSectionName has run, an empty section is no longer refused, and a value saved with it reads
// back.
TEST_F(Store, EmptyKeyOrSectionReturnsTheDefaultWithoutTouchingTheFile) {
  auto s = make();
  EXPECT_EQ(s->getSetting(QStringLiteral("Stelvans"), QString(), QStringLiteral("d")).toString(), QStringLiteral("d"));
  EXPECT_EQ(s->getSetting(QString(), QStringLiteral("k"), QStringLiteral("d")).toString(), QStringLiteral("d"));
  EXPECT_FALSE(QFileInfo::exists(file()));
  s->setSectionName(QStringLiteral("Stelvans"));
  s->saveSetting(QString(), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(s->getSetting(QString(), QStringLiteral("k")).toString(), QStringLiteral("v"));
}

// The opening read creates the file. Values are stored as element text: markup characters come
// back intact, ints as digits, true as "True" and 10.5 as "10.5". A second store reads its value
// from disk, and section names differ by letter case.
TEST_F(Store, SavesAndReadsBackWithTheirElementNames) {
  auto s = make();
  s->getSetting(QStringLiteral("Stelvans"), QStringLiteral("x"));
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("1stLine"), QStringLiteral("a & <b>"));
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("Print DOB"), 1);
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("Bold"), true);
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("Size"), 10.5);
  EXPECT_EQ(textAt("/Data/Stelvans/n1stLine"), "a & <b>");
  EXPECT_EQ(textAt("/Data/Stelvans/Print-DOB"), "1");
  EXPECT_EQ(textAt("/Data/Stelvans/Bold"), "True");
  EXPECT_EQ(textAt("/Data/Stelvans/Size"), "10.5");

  auto other = make();
  EXPECT_EQ(other->getSetting(QStringLiteral("Stelvans"), QStringLiteral("1stLine")).toString(),
            QStringLiteral("a & <b>"));
  // Names differing only in letter case are different settings.
  EXPECT_EQ(other->getSetting(QStringLiteral("stelvans"), QStringLiteral("Bold"), QStringLiteral("none")).toString(),
            QStringLiteral("none"));
}

// Saving a key again rewrites its single element rather than adding a second one, so the opening
// tag appears exactly once. A value saved as an empty string reads back as missing, so the default
// "dflt" is returned.
TEST_F(Store, SavingTwiceReplacesTheTextAndAnEmptyElementReadsAsMissing) {
  auto s = make();
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelSize"), 3);
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelSize"), 7);
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("Empty"), QString());
  EXPECT_EQ(QString::fromUtf8(TempFolder::read(file())).count(QStringLiteral("<LabelSize>")), 1);
  EXPECT_EQ(s->getSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelSize")).toInt(), 7);
  EXPECT_EQ(s->getSetting(QStringLiteral("Stelvans"), QStringLiteral("Empty"), QStringLiteral("dflt")).toString(),
            QStringLiteral("dflt"));
}

// The flat form turns "A/B" into one element, A-B, while the nested form builds B inside A, and
// both can exist side by side. deleteSetting removes only the flat one, so the nested value is
// left in place.
TEST_F(Store, NestedNamesBecomeNestedElements) {
  auto s = make();
  s->saveSetting(QStringLiteral("A/B"), QStringLiteral("K"), QStringLiteral("plain"));
  s->saveNestedSetting(QStringLiteral("A/B"), QStringLiteral("K"), QStringLiteral("nested"));
  EXPECT_EQ(textAt("/Data/A-B/K"), "plain");
  EXPECT_EQ(textAt("/Data/A/B/K"), "nested");
  EXPECT_EQ(s->getNestedSetting(QStringLiteral("A/B"), QStringLiteral("K")).toString(), QStringLiteral("nested"));
  s->deleteSetting(QStringLiteral("A/B"), QStringLiteral("K"));
  EXPECT_FALSE(existsAt("/Data/A-B/K"));
  EXPECT_EQ(textAt("/Data/A/B/K"), "nested");
}

// With a key, deleteSetting removes only that element; without one, it removes the whole section
// element and its children. Other sections stay untouched.
TEST_F(Store, DeleteRemovesAKeyOrAWholeSection) {
  auto s = make();
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("a"), 1);
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("b"), 2);
  s->saveSetting(QStringLiteral("Layout"), QStringLiteral("c"), 3);
  s->deleteSetting(QStringLiteral("Stelvans"), QStringLiteral("a"));
  EXPECT_FALSE(existsAt("/Data/Stelvans/a"));
  EXPECT_TRUE(existsAt("/Data/Stelvans/b"));
  s->deleteSetting(QStringLiteral("Stelvans"));
  EXPECT_FALSE(existsAt("/Data/Stelvans"));
  EXPECT_TRUE(existsAt("/Data/Layout/c"));
}

// A value that begins with the CDATA opener is written as a CDATA section with its closer added,
// and it reads back without the wrapper.
TEST_F(Store, CDataValuesKeepTheirMarkup) {
  auto s = make();
  s->saveSetting(QStringLiteral("T"), QStringLiteral("rtf"), QStringLiteral("<![CDATA[{\\rtf1 <b>}"));
  EXPECT_TRUE(QString::fromUtf8(TempFolder::read(file())).contains(QStringLiteral("<![CDATA[{\\rtf1 <b>}]]>")));
  EXPECT_EQ(s->getSetting(QStringLiteral("T"), QStringLiteral("rtf")).toString(), QStringLiteral("{\\rtf1 <b>}"));
}

// Names with "&" or "=" pass name mapping but form no usable path. Reading one gives the default,
// and saving one throws SettingsPathError.
TEST_F(Store, NamesThatFormNoPathFailOnSaveAndDefaultOnRead) {
  auto s = make();
  EXPECT_EQ(s->getSetting(QStringLiteral("S"), QStringLiteral("a&b"), QStringLiteral("d")).toString(),
            QStringLiteral("d"));
  EXPECT_THROW(s->saveSetting(QStringLiteral("S"), QStringLiteral("a&b"), 1), SettingsPathError);
  EXPECT_THROW(s->saveSetting(QStringLiteral("S"), QStringLiteral("a=b"), 1), SettingsPathError);
}

// Brackets and "|" are refused by both save forms, whether in the key or the section. Afterwards a
// new store still reads the earlier value, no ".bak" appears (so the file was never treated as
// broken), and pugixml still parses it.
TEST_F(Store, NamesTheFileCannotHoldAreRefusedAndTheFileStillReads) {
  auto s = make();
  s->saveSetting(QStringLiteral("S"), QStringLiteral("kept"), QStringLiteral("yes"));
  const char* names[][2] = {{"S", "a[1]"}, {"S", "a]"}, {"S", "[a"}, {"S", "a|b"}, {"S[1]", "k"}, {"S|T", "k"}};
  for (const auto& n : names) {
    EXPECT_THROW(s->saveSetting(QString::fromLatin1(n[0]), QString::fromLatin1(n[1]), 1), SettingsPathError)
        << n[0] << " / " << n[1];
    EXPECT_THROW(s->saveNestedSetting(QString::fromLatin1(n[0]), QString::fromLatin1(n[1]), 1), SettingsPathError)
        << n[0] << " / " << n[1];
  }
  auto fresh = make();
  EXPECT_EQ(fresh->getSetting(QStringLiteral("S"), QStringLiteral("kept")).toString(), QStringLiteral("yes"));
  EXPECT_FALSE(QFileInfo::exists(file() + QStringLiteral(".bak")));
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(file().toLocal8Bit().constData()));
}

// The file time is set 30 seconds back and both stores read again, so both hold the same older
// stamp. first's next save then gives the file a newer time, which second compares on its next
// read, so it loads "two" instead of its cached "one".
TEST_F(Store, AnotherWriterIsSeenOnTheNextRead) {
  auto first = make();
  auto second = make();
  first->saveSetting(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("one"));
  EXPECT_EQ(second->getSetting(QStringLiteral("S"), QStringLiteral("k")).toString(), QStringLiteral("one"));
  setFileTime(file(), QDateTime::currentDateTime().addSecs(-30));  // both now remember an older time
  first->clearReadFlags();
  first->getSetting(QStringLiteral("S"), QStringLiteral("k"));
  second->getSetting(QStringLiteral("S"), QStringLiteral("k"));

  first->saveSetting(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("two"));
  EXPECT_EQ(second->getSetting(QStringLiteral("S"), QStringLiteral("k")).toString(), QStringLiteral("two"));
}

// Another writer changes the text but puts back the original modification time, so the store keeps
// its cached "mine": it judges a change by time and permissions, not by content. Adding the
// owner-execute permission alone makes the next read load "theirs".
TEST_F(Store, AChangeWithinTheSameSecondGoesUnseen) {
  auto s = make();
  s->saveSetting(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("mine"));
  const QDateTime stamp = QFileInfo(file()).lastModified();
  QByteArray content = TempFolder::read(file());
  content.replace("mine", "theirs");
  dir.write(QStringLiteral("jdoe.xml"), content);
  setFileTime(file(), stamp);  // same second, same permissions
  EXPECT_EQ(s->getSetting(QStringLiteral("S"), QStringLiteral("k")).toString(), QStringLiteral("mine"));
  // A permission change alone is a change.
  QFile::setPermissions(file(), QFile::permissions(file()) | QFile::ExeOwner);
  EXPECT_EQ(s->getSetting(QStringLiteral("S"), QStringLiteral("k")).toString(), QStringLiteral("theirs"));
}

TEST_F(Store, AnUnparsableFileIsBackedUpReportedOnceAndReplaced) {
  dir.write(QStringLiteral("jdoe.xml.bak"), "an older backup");
  dir.write(QStringLiteral("jdoe.xml"), "<?xml version=\"1.0\"?>\r\n<Data>\r\n  <Stelvans><a>1</b>\r\n</Data>\r\n");
  auto s = make();
  EXPECT_EQ(s->getSetting(QStringLiteral("Stelvans"), QStringLiteral("a"), QStringLiteral("d")).toString(),
            QStringLiteral("d"));
  EXPECT_EQ(TempFolder::read(file() + QStringLiteral(".bak")).left(21), QByteArray("<?xml version=\"1.0\"?>"));
  EXPECT_EQ(TempFolder::read(file()), QByteArray("<?xml version=\"1.0\"?>\r\n<Data>\r\n</Data>\r\n"));
  // ASSERT so that messages[0] is never read from an empty list.
  ASSERT_EQ(ui.messages.size(), 1);
  const QString text = ui.messages[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("CXMLReg/ReadFileAsRequired:  \r\n\r\nXML error in file:  \r\n") + file() +
                              QStringLiteral("\r\nLine:  3\r\nLine Pos: ")));
  EXPECT_TRUE(text.contains(QStringLiteral("\r\nReason:  ")));
  EXPECT_TRUE(
      text.endsWith(QStringLiteral("A copy of the file has been renamed as:\r\n") + file() + QStringLiteral(".bak")));

  // The file is usable again after the rewrite, and the reporter shows nothing more.
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("a"), 2);
  EXPECT_EQ(s->getSetting(QStringLiteral("Stelvans"), QStringLiteral("a")).toInt(), 2);
  EXPECT_EQ(ui.messages.size(), 1);
}

// With saving off, saves and deletes change only the store's memory; reads see them, but the file
// bytes stay the same. Turning saving back on writes nothing by itself. saveFile then writes the
// state held in memory, including the delete.
TEST_F(Store, WithSavingOffOnlyMemoryChangesUntilSaveFile) {
  auto s = make();
  // This read creates the file, so that before holds its real bytes.
  s->getSetting(QStringLiteral("S"), QStringLiteral("k"));
  const QByteArray before = TempFolder::read(file());
  s->setEnableSave(false);
  s->saveSetting(QStringLiteral("S"), QStringLiteral("a"), 1);
  s->saveSetting(QStringLiteral("S"), QStringLiteral("b"), 2);
  s->deleteSetting(QStringLiteral("S"), QStringLiteral("a"));
  EXPECT_EQ(s->getSetting(QStringLiteral("S"), QStringLiteral("b")).toInt(), 2);
  EXPECT_EQ(TempFolder::read(file()), before);
  s->setEnableSave(true);
  s->saveFile();
  EXPECT_EQ(textAt("/Data/S/b"), "2");
  EXPECT_FALSE(existsAt("/Data/S/a"));
}

// A SettingsBatch turns saving off for as long as it lives, and the file stays unchanged inside
// its scope. When the scope ends normally, it writes once and turns saving back on. When an
// exception ends the scope, saving is turned back on without a write, so the value 3 saved before
// the throw stays out of the file.
TEST_F(Store, ABatchWritesOnceWhenItEndsAndNotWhenAFailureEndsIt) {
  auto s = make();
  s->getSetting(QStringLiteral("S"), QStringLiteral("k"));
  const QByteArray before = TempFolder::read(file());
  {
    const SettingsBatch batch(*s);
    s->saveSetting(QStringLiteral("S"), QStringLiteral("a"), 1);
    s->saveSetting(QStringLiteral("S"), QStringLiteral("b"), 2);
    EXPECT_EQ(TempFolder::read(file()), before);
  }
  EXPECT_EQ(textAt("/Data/S/a"), "1");
  EXPECT_EQ(textAt("/Data/S/b"), "2");
  EXPECT_TRUE(s->enableSave());

  const QByteArray written = TempFolder::read(file());
  try {
    const SettingsBatch batch(*s);
    s->saveSetting(QStringLiteral("S"), QStringLiteral("a"), 3);
    s->saveSetting(QStringLiteral("S"), QStringLiteral("a&b"), 4);  // no element can hold this name: throws
  } catch (const SettingsPathError&) {
  }
  EXPECT_EQ(TempFolder::read(file()), written);  // half a batch never reaches the file
  EXPECT_TRUE(s->enableSave());                  // and saving is on again
}

// New elements are appended in the order they were created, so their text positions in the file
// rise in that same order.
TEST_F(Store, ElementsKeepTheOrderOfCreation) {
  auto s = make();
  for (const char* key : {"LabelType", "LabelSize", "PrintPhone"})
    s->saveSetting(QStringLiteral("Stelvans"), QLatin1String(key), 0);
  const QString text = QString::fromUtf8(TempFolder::read(file()));
  EXPECT_LT(text.indexOf(QStringLiteral("LabelType")), text.indexOf(QStringLiteral("LabelSize")));
  EXPECT_LT(text.indexOf(QStringLiteral("LabelSize")), text.indexOf(QStringLiteral("PrintPhone")));
}

// Two files the store cannot use: one nested 20,000 levels deep (40,000 tags) and one with a root
// other than Data. Each case writes its own file, removes the old backup and clears the messages
// first, so its checks see only its own results. A save copies the original bytes to ".bak" and
// shows a message. It then writes a file with a single Data root, under 1000 bytes, so the old
// content is not carried over.
TEST_F(Store, FilesOfAnotherShapeAreSetAsideLikeBrokenOnes) {
  QByteArray deep;
  for (int i = 0; i < 20000; ++i) deep += "<a>";
  for (int i = 0; i < 20000; ++i) deep += "</a>";
  struct Case {
    const char* what;
    QByteArray text;
  };
  const Case cases[] = {{"nested 20,000 deep", "<Data><S>" + deep + "</S></Data>"},
                        {"another root", "<Settings><S><k>1</k></S></Settings>"}};
  for (const Case& c : cases) {
    dir.write(QStringLiteral("jdoe.xml"), c.text);
    QFile::remove(file() + QStringLiteral(".bak"));
    ui.messages.clear();
    auto s = make();
    s->saveSetting(QStringLiteral("S"), QStringLiteral("k"), 7);
    EXPECT_EQ(TempFolder::read(file() + QStringLiteral(".bak")), c.text) << c.what;
    EXPECT_FALSE(ui.messages.isEmpty()) << c.what;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file().toLocal8Bit().constData())) << c.what;
    EXPECT_STREQ(doc.document_element().name(), "Data") << c.what;
    EXPECT_FALSE(doc.document_element().next_sibling()) << c.what;  // one root, never a second
    EXPECT_LT(QFileInfo(file()).size(), 1000) << c.what;
  }
}

// A file declared and encoded as UTF-16 reads correctly. After a save, it is declared as UTF-8 and
// holds the accented value in UTF-8, and a new store reads that value back unchanged.
TEST_F(Store, AFileReadAsUtf16IsWrittenAndDeclaredAsUtf8) {
  const QString text =
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Data><S><k>Zoë</k></S></Data>\r\n");
  QByteArray utf16("\xFF\xFE");
  // Appends the string's raw code units, two bytes each, in host byte order, after the two-byte
  // prefix.
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  dir.write(QStringLiteral("jdoe.xml"), utf16);
  auto s = make();
  EXPECT_EQ(s->getSetting(QStringLiteral("S"), QStringLiteral("k")).toString(), QStringLiteral("Zoë"));
  s->saveSetting(QStringLiteral("S"), QStringLiteral("j"), 1);
  const QByteArray saved = TempFolder::read(file());
  EXPECT_TRUE(saved.contains("encoding=\"UTF-8\"")) << saved.left(80).toStdString();
  EXPECT_TRUE(saved.contains("Zo\xC3\xAB"));
  EXPECT_EQ(make()->getSetting(QStringLiteral("S"), QStringLiteral("k")).toString(), QStringLiteral("Zoë"));
}

// Both stores read the same file and then take turns saving. Each save has to keep the other
// store's earlier writes, or one side's keys would be lost. A deferred save by second then follows
// a direct save by first, and saveFile still keeps "meanwhile". The final check shows that no
// ".lock" file is left behind.
TEST_F(Store, TwoWritersKeepEachOthersChanges) {
  auto first = make();
  auto second = make();
  first->getSetting(QStringLiteral("S"), QStringLiteral("a"));
  second->getSetting(QStringLiteral("S"), QStringLiteral("a"));  // both have read the same file
  for (int i = 0; i < 20; ++i) {
    first->saveSetting(QStringLiteral("S"), QStringLiteral("first%1").arg(i), i);
    second->saveSetting(QStringLiteral("S"), QStringLiteral("second%1").arg(i), i);
  }
  // A batch of changes written at once goes over what the other wrote meanwhile.
  second->setEnableSave(false);
  second->saveSetting(QStringLiteral("S"), QStringLiteral("batched"), 1);
  first->saveSetting(QStringLiteral("S"), QStringLiteral("meanwhile"), 1);
  second->setEnableSave(true);
  second->saveFile();
  // first's delete must reach the file even though second wrote after first's last save.
  first->deleteSetting(QStringLiteral("S"), QStringLiteral("first0"));

  auto reader = make();
  for (int i = 1; i < 20; ++i) {
    EXPECT_EQ(reader->getSetting(QStringLiteral("S"), QStringLiteral("first%1").arg(i)).toInt(), i) << i;
    EXPECT_EQ(reader->getSetting(QStringLiteral("S"), QStringLiteral("second%1").arg(i)).toInt(), i) << i;
  }
  EXPECT_EQ(reader->getSetting(QStringLiteral("S"), QStringLiteral("batched")).toInt(), 1);
  EXPECT_EQ(reader->getSetting(QStringLiteral("S"), QStringLiteral("meanwhile")).toInt(), 1);
  EXPECT_FALSE(existsAt("/Data/S/first0"));
  EXPECT_FALSE(QFileInfo::exists(file() + QStringLiteral(".lock")));
}

// With kShowBox set on the reporter, a save that fails because the folder has gone is reported
// once, not once per save. The value stays in memory, so reads in the same run still see it.
TEST_F(Store, OptionsThatCannotBeSavedAreSaidOnce) {
  reporter.setDebugFlag(ErrorReporter::kShowBox);
  auto s = make();
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("a"), 1);
  ASSERT_TRUE(ui.messages.isEmpty());
  // The folder goes (a network share dropped, a profile removed) while the options are in use.
  ASSERT_TRUE(QDir(dir.path()).removeRecursively());
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("a"), 2);
  s->saveSetting(QStringLiteral("Stelvans"), QStringLiteral("b"), 3);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("Options cannot be saved to ") + file()))
      << ui.messages[0].text.toStdString();
  EXPECT_EQ(s->getSetting(QStringLiteral("Stelvans"), QStringLiteral("b")).toInt(), 3);  // kept for the session
}
