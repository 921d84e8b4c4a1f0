// Grid layouts through the life of the view: loaded once per connection,
// written back only when changed, never created, restored from the factory;
// a suite's read-only copy is left alone and the change becomes the user's.

#include <stelvan/Stelvan.h>

#include "core/Tools.h"
#include "grid/RecordGrid.h"
#include "practice/PracticeSchema.h"
#include "support/TempFolder.h"
#include "support/ViewFixture.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::ScriptedUserInterface;
using stelvan::testing::TempFolder;

namespace {

// Opens practice.sqlite in the temporary application folder before each test. It names the patient
// grid's layout file in three places: the working copy under the application's etc, the factory
// copy under defaults, and the user's own copy under the data folder's etc.
struct Layouts : stelvan::testing::ViewFixture {
  void SetUp() override { openPractice(appDir.file(QStringLiteral("practice.sqlite"))); }
  std::unique_ptr<Stelvan> make() { return makeView(); }
  QString working() const { return appDir.file(QStringLiteral("etc/TPatientLabels.lyt")); }
  QString factory() const { return appDir.file(QStringLiteral("defaults/TPatientLabels.lyt")); }
  QString own() const { return dataDir.file(QStringLiteral("etc/TPatientLabels.lyt")); }
  // Finds the patient grid by object name; the tests dereference the result without checking it.
  RecordGrid* patients(Stelvan& c) { return c.findChild<RecordGrid*>(QStringLiteral("grdPatient")); }
};

}  // namespace

// The view must be destroyed before the bytes are compared, because teardown is where a changed
// layout would be written. Switching to kind 3 and back runs the layout path without touching the
// grid, so the file must stay byte for byte the same.
TEST_F(Layouts, AnUnchangedLayoutIsNotWritten) {
  const QByteArray before = TempFolder::read(working());
  {
    auto c = make();
    c->Display(db, QStringLiteral("Corvane"), &host);
    c->setLabelType(3);
    c->setLabelType(0);
  }
  EXPECT_EQ(TempFolder::read(working()), before);
}

// A sort change on a writable working copy lands in that same file at teardown, and no per-user
// copy appears.
TEST_F(Layouts, AChangedLayoutOverwritesAWritableWorkingCopy) {
  {
    auto c = make();
    c->Display(db, QStringLiteral("Corvane"), &host);
    patients(*c)->setSortKeys({{QStringLiteral("City"), -1}});
  }
  // Read back once the view is gone; a false result stops the test before sortKeys is used.
  const auto saved = readGridLayout(working());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->sortKeys, (std::vector<GridKey>{{u"City"_s, -1}}));
  EXPECT_FALSE(QFileInfo::exists(own()));
}

// With the working copy read-only, its bytes and its read-only state must survive, and the change
// goes to the user's own copy instead. A new view then reads that own copy.
TEST_F(Layouts, AChangeToAReadOnlyCopyBecomesTheUsersOwnAndIsReadFromThen) {
  const QByteArray before = TempFolder::read(working());
  ASSERT_TRUE(Tools::setAttributes(working(), Tools::kAttrReadOnly));
  {
    auto c = make();
    c->Display(db, QStringLiteral("Corvane"), &host);
    patients(*c)->setSortKeys({{QStringLiteral("City"), -1}});
  }
  EXPECT_EQ(TempFolder::read(working()), before);
  EXPECT_FALSE(QFile::permissions(working()) & QFile::WriteOwner);
  const auto saved = readGridLayout(own());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->sortKeys, (std::vector<GridKey>{{u"City"_s, -1}}));
  // The mask keeps Qt's owner, group and other bits and drops the ReadUser/WriteUser/ExeUser bits,
  // so this demands owner read and write with nothing for group or other.
  EXPECT_EQ(QFile::permissions(own()) & QFile::Permissions::fromInt(0x7077), QFile::ReadOwner | QFile::WriteOwner);
  // The folder additionally needs ExeOwner so that its owner can enter it.
  EXPECT_EQ(QFile::permissions(QFileInfo(own()).absolutePath()) & QFile::Permissions::fromInt(0x7077),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  // Built after the first view is destroyed, so its load must prefer the user's copy over the
  // unchanged read-only working copy.
  auto again = make();
  again->Display(db, QStringLiteral("Corvane"), &host);
  EXPECT_EQ(patients(*again)->layout().sortKeys, (std::vector<GridKey>{{u"City"_s, -1}}));
}

TEST_F(Layouts, AMissingWorkingCopyIsNeverCreated) {
  {
    auto c = make();
    c->Display(db, QStringLiteral("Corvane"), &host);
    // The load is shown to be clean first, so the file deleted next is the only difference in this
    // test.
    ASSERT_EQ(ui->messages.size(), 0);
    QFile::remove(working());
    patients(*c)->setSortKeys({{QStringLiteral("City"), 1}});
  }
  EXPECT_FALSE(QFileInfo::exists(working()));
}

TEST_F(Layouts, AnUnreadableLayoutShowsTheFactoryOneAndSaysSoOnce) {
  // Unclosed elements make the file fail to parse.
  appDir.write(QStringLiteral("etc/TPatientLabels.lyt"), "<GridLayout><Columns>");
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_TRUE(ui->messages[0].text.startsWith(
      QStringLiteral("The grid layout could not be read, so the standard layout is shown instead.")));
  // The whole layout is compared, not only the sort keys.
  EXPECT_EQ(patients(*c)->layout(), *readGridLayout(factory()));
  c->setReasonForUpdate(3);  // loaded again: still unreadable, not told again
  EXPECT_EQ(ui->messages.size(), 1);
}

// A sort change survives switching kinds. Reason 3 reads the working copy again and drops the
// unsaved sort, and a Display on a second connection loads the layout once more.
TEST_F(Layouts, ReasonThreeReloadsAndANewConnectionLoadsAgain) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  RecordGrid* grid = patients(*c);
  grid->setSortKeys({{QStringLiteral("City"), 1}});
  c->setLabelType(3);
  c->setLabelType(0);
  EXPECT_EQ(grid->layout().sortKeys, (std::vector<GridKey>{{u"City"_s, 1}}));  // not loaded again on a switch
  c->setReasonForUpdate(3);
  EXPECT_EQ(grid->layout(), *readGridLayout(working()));

  // The sort is changed again so that the last check follows a load under the second connection,
  // not the reason-3 load.
  grid->setSortKeys({{QStringLiteral("City"), 1}});
  // A named connection, so the fixture's db stays open beside it; createPracticeSchema gives the
  // new file the tables the view reads.
  QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-practice"));
  other.setDatabaseName(appDir.file(QStringLiteral("other.sqlite")));
  ASSERT_TRUE(other.open());
  createPracticeSchema(other);
  c->Display(other, QStringLiteral("Corvane"), &host);
  EXPECT_EQ(grid->layout(), *readGridLayout(working()));
}

// The working copy holds the user's State sort and is read-only, so a restore cannot write there.
TEST_F(Layouts, RestoreDefaultLayoutPutsTheFactoryCopyBack) {
  GridLayout mine = *readGridLayout(working());
  mine.sortKeys = {{QStringLiteral("State"), 1}};
  ASSERT_TRUE(writeGridLayout(working(), mine));
  ASSERT_TRUE(Tools::setAttributes(working(), Tools::kAttrReadOnly));
  {
    auto c = make();
    c->Display(db, QStringLiteral("Corvane"), &host);
    c->setLabelType(1);  // Birthday has no grid: nothing happens
    // Triggered while kind 1 is shown, the patient grid keeps its State sort.
    c->findChild<QAction*>(QStringLiteral("mnuRestoreDefaultLayout"))->trigger();
    EXPECT_EQ(patients(*c)->layout().sortKeys, (std::vector<GridKey>{{u"State"_s, 1}}));
    c->setLabelType(0);
    // On kind 0 the grid takes the factory layout, and since the working copy is read-only, that
    // layout is written to the user's own copy.
    c->findChild<QAction*>(QStringLiteral("mnuRestoreDefaultLayout"))->trigger();
    EXPECT_EQ(patients(*c)->layout(), *readGridLayout(factory()));
  }
  // The suite's read-only copy keeps the user's sort; the user's own copy is the factory's.
  EXPECT_EQ(readGridLayout(working())->sortKeys, (std::vector<GridKey>{{u"State"_s, 1}}));
  EXPECT_EQ(*readGridLayout(own()), *readGridLayout(factory()));
}
