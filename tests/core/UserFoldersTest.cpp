// The user's own files are private to the user wherever the program runs from, and the application folder
// shipped with the component is never written.

#include "core/AtomicFile.h"
#include "core/UserFolders.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;
using stelvan::testing::TempFolder;

namespace {

// Owner read and write only: the mode a private file must end with.
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
// A private folder also needs the owner's execute bit to be entered.
constexpr QFile::Permissions kOwnerFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// The owner, group and others bits; Qt also reports the running user's bits, which repeat one of them.
constexpr QFile::Permissions kModeBits = QFile::Permissions::fromInt(0x7077);

// Masks out the running user's repeated bits, so only the owner, group and others bits are
// compared.
QFile::Permissions mode(const QString& path) { return QFile::permissions(path) & kModeBits; }

// The desktop's folders of a test, under one scratch folder.
struct DesktopFolders : ::testing::Test {
  TempFolder home;
  // Saved when the fixture is built, before SetUp overrides them, and restored in TearDown so
  // later tests see the real desktop folders.
  QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
  QByteArray savedData = qgetenv("XDG_DATA_HOME");
  void SetUp() override {
    // QStandardPaths reads these XDG variables, so every user folder resolves under the scratch
    // home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.file(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.file(QStringLiteral("data"))));
    QDir().mkpath(home.file(QStringLiteral("config")));
    // The config parent is left open to others so the test shows that the program's folder inside
    // it is still made private.
    QFile::setPermissions(home.file(QStringLiteral("config")), kOwnerFolder | QFile::ReadOther | QFile::ExeOther);
  }
  void TearDown() override {
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DATA_HOME", savedData);
  }
};

}  // namespace

TEST_F(DesktopFolders, TheUsersFoldersArePrivateAndWhatIsWrittenThereToo) {
  const QString config = UserFolders::configFolder();
  const QString data = UserFolders::dataFolder();
  // The program's folder is a lowercase "stelvan" under each desktop folder.
  EXPECT_EQ(config, home.file(QStringLiteral("config/stelvan")));
  EXPECT_EQ(data, home.file(QStringLiteral("data/stelvan")));
  // Both are owner-only even though their parent is not.
  for (const QString& folder : {config, data}) EXPECT_EQ(mode(folder), kOwnerFolder) << folder.toStdString();

  // A file that was open to everyone is closed when it is written again; folders made inside stay private.
  const QString settings = config + QStringLiteral("/root.xml");
  // The file is made first so its loose mode exists before the atomic write replaces it.
  ASSERT_TRUE(QFile(settings).open(QIODevice::WriteOnly));
  QFile::setPermissions(settings, kOwnerFile | QFile::ReadGroup | QFile::ReadOther);
  ASSERT_TRUE(writeFileAtomically(settings, QByteArray("<Data/>")));
  // The replacement drops the group and others read bits.
  EXPECT_EQ(mode(settings), kOwnerFile);
  // Every level made inside the private data folder is owner-only too.
  ASSERT_TRUE(UserFolders::makeFolders(data + QStringLiteral("/Template/more")));
  EXPECT_EQ(mode(data + QStringLiteral("/Template")), kOwnerFolder);
  EXPECT_EQ(mode(data + QStringLiteral("/Template/more")), kOwnerFolder);
  ASSERT_TRUE(writeFileAtomically(data + QStringLiteral("/Template/more/x.rtf"), QByteArray("{\\rtf1}")));
  EXPECT_EQ(mode(data + QStringLiteral("/Template/more/x.rtf")), kOwnerFile);
}

TEST_F(DesktopFolders, AnEarlierConfigurationFolderMovesWithWhatItHolds) {
  // A folder with the capitalized name is the earlier location; asking for the config folder must
  // move it with its contents to the new name, remove the old one and leave the new one private.
  const QString earlier = home.file(QStringLiteral("config/Stelvan"));
  ASSERT_TRUE(QDir().mkpath(earlier));
  home.write(QStringLiteral("config/Stelvan/RecallJournal.json"), "[]");
  const QString config = UserFolders::configFolder();
  EXPECT_EQ(TempFolder::read(config + QStringLiteral("/RecallJournal.json")), QByteArray("[]"));
  EXPECT_FALSE(QFileInfo::exists(earlier));
  EXPECT_EQ(mode(config), kOwnerFolder);
}

TEST(UserFolders, FilesInASharedFolderKeepTheSystemsPermissions) {
  TempFolder suite;
  // The parent is group-writable, so a folder made there is not counted as private.
  QFile::setPermissions(suite.path(), kOwnerFolder | QFile::ReadGroup | QFile::ExeGroup | QFile::WriteGroup);
  ASSERT_TRUE(UserFolders::makeFolders(suite.file(QStringLiteral("etc"))));
  EXPECT_FALSE(UserFolders::isPrivateFolder(suite.file(QStringLiteral("etc"))));
  const QString shared = suite.file(QStringLiteral("etc/UserLabels.xml"));
  ASSERT_TRUE(QFile(shared).open(QIODevice::WriteOnly));
  QFile::setPermissions(shared, kOwnerFile | QFile::ReadGroup | QFile::WriteGroup);
  ASSERT_TRUE(writeFileAtomically(shared, QByteArray("<Labels/>")));
  // In a shared folder the atomic write keeps the file's group bits instead of closing them.
  EXPECT_EQ(mode(shared), kOwnerFile | QFile::ReadGroup | QFile::WriteGroup);
}

TEST(UserFolders, TheShippedApplicationFolderAndReadOnlyFilesAreNeverReplaced) {
  // The shipped folder must be found and must hold Labels.xml.
  const QString shipped = UserFolders::shippedApplicationFolder();
  ASSERT_FALSE(shipped.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(shipped + QStringLiteral("/Labels.xml")));
  EXPECT_TRUE(UserFolders::isShippedApplicationData(shipped + QStringLiteral("/Template/PatientLabels.rtf")));
  // A path under it counts as shipped data even when nothing exists there yet.
  EXPECT_TRUE(UserFolders::isShippedApplicationData(shipped + QStringLiteral("/etc/not-yet/new.lyt")));
  // Shipped files are never to be replaced.
  EXPECT_FALSE(mayReplaceFile(shipped + QStringLiteral("/Labels.xml")));

  TempFolder suite;
  const QString layout = suite.write(QStringLiteral("TPatientLabels.lyt"), "<GridLayout/>");
  EXPECT_FALSE(UserFolders::isShippedApplicationData(layout));
  // An ordinary writable file outside the shipped folder may be replaced.
  EXPECT_TRUE(mayReplaceFile(layout));
  // Read-only for everyone, the administrator included, though the system would let them write it.
  QFile::setPermissions(layout, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_FALSE(mayReplaceFile(layout));
}
