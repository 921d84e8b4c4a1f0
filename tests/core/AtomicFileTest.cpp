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
