#include "core/AtomicFile.h"

#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace stelvan;
using stelvan::testing::TempFolder;

TEST(AtomicFile, ReplacesTheContent) {
  TempFolder dir;
  const QString path = dir.write(QStringLiteral("s.xml"), "old");
  ASSERT_TRUE(writeFileAtomically(path, QByteArray("new content")));
  EXPECT_EQ(TempFolder::read(path), QByteArray("new content"));
}

TEST(AtomicFile, AnInterruptedWriteLeavesThePreviousFile) {
  TempFolder dir;
  const QString path = dir.write(QStringLiteral("s.xml"), "<Data><a>1</a></Data>");
  const bool ok = writeFileAtomically(path, [](QIODevice& out) {
    out.write("<Data><a>2</a>");  // half a document, then the writer gives up
    return false;
  });
  EXPECT_FALSE(ok);
  EXPECT_THROW(writeFileAtomically(path,
                                   [](QIODevice& out) -> bool {
                                     out.write("<Da");
                                     throw std::runtime_error("disk gone");
                                   }),
               std::runtime_error);
  EXPECT_EQ(TempFolder::read(path), QByteArray("<Data><a>1</a></Data>"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("s.xml")});  // no temporary left behind
}

TEST(AtomicFile, APipeIsNeverReplacedByAFile) {
  stelvan::testing::TempFolder dir;
  const QString pipe = dir.file(QStringLiteral("pipe"));
  ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_FALSE(stelvan::writeFileAtomically(pipe, QByteArray("labels")));
  EXPECT_FALSE(QFileInfo(pipe).isFile());
}

// A disk that fills while the last, buffered bytes go out, as a file-size limit makes any disk: the good
// file stays byte for byte, nothing is said to be written, and no temporary file is left beside it.
TEST(AtomicFile, AFullDiskLeavesThePreviousFileAndSaysWhy) {
  TempFolder dir;
  const QByteArray good(3000, 'g');
  const QString path = dir.write(QStringLiteral("journal.json"), good);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto sigxfsz = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, as on a full disk
  rlimit full = before;
  full.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  const QString small = replaceFileContent(path, QByteArray(4000, 'n'));  // under the save file's buffer
  const QString large = replaceFileContent(path, QByteArray(100000, 'n'));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, sigxfsz);
  EXPECT_FALSE(small.isEmpty());
  EXPECT_FALSE(large.isEmpty());
  EXPECT_EQ(TempFolder::read(path), good);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("journal.json")});
}

// A link in place of the file is followed only where nobody else could have planted it.
TEST(AtomicFile, ALinkIsFollowedOnlyInAPrivateFolder) {
  struct Case {
    const char* what;
    QFile::Permissions folder;
    Links links;
    bool dangling;
    bool written;  // through the link, into the file it points to
  };
  const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  const QFile::Permissions shared = owner | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
  for (const Case& c :
       {Case{"a private folder", owner, Links::FollowedInPrivateFolders, false, true},
        Case{"a folder others write to", shared, Links::FollowedInPrivateFolders, false, false},
        Case{"a dangling link others could plant", shared, Links::FollowedInPrivateFolders, true, false},
        Case{"a file whose links are refused", owner, Links::Refused, false, false}}) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const QString pointed = dir.write(QStringLiteral("elsewhere.txt"), "kept");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    const QString folder = dir.file(QStringLiteral("out"));
    const QString link = folder + QStringLiteral("/labels.txt");
    const QString target = c.dangling ? dir.file(QStringLiteral("nothing-yet.txt")) : pointed;
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(QFile::setPermissions(folder, c.folder));
    const QString why = replaceFileContent(link, QByteArray("new"), c.links);
    QFile::setPermissions(folder, owner);
    EXPECT_EQ(why.isEmpty(), c.written) << why.toStdString();
    EXPECT_EQ(TempFolder::read(pointed), c.written ? QByteArray("new") : QByteArray("kept"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("nothing-yet.txt"))));
    EXPECT_TRUE(QFileInfo(link).isSymLink());  // never replaced by a file
  }
}
