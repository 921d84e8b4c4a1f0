/*
 * Checks how TemplateFolders chooses between the shipped template folder and the user's own
 * folder: which copy of a template is read, where an edit is saved, what counts as the untouched
 * factory copy, and how a reset writes the factory text over the user's copy. Each test gets a
 * fresh app folder holding the shipped data and an empty user folder.
 */
#include "labels/TemplateFolders.h"

#include "support/TempFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace stelvan {
namespace {

// folders() builds the object from both paths. name is a template that ships in the app folder.
struct Folders : ::testing::Test {
  testing::TempFolder app;
  testing::TempFolder user;
  void SetUp() override { app.copyAppData(); }
  TemplateFolders folders() const { return {app.path(), user.path()}; }
  const QString name = u"RecallLabels.rtf"_s;
};

// The user's own copy, once there, is the one read and the one written; a factory copy is neither.
TEST_F(Folders, TheUsersCopyGoesBeforeTheShippedOneAndNoFactoryCopyIsWritten) {
  const TemplateFolders f = folders();
  // Before the user has a copy, both reading and saving go to the app folder's Template copy.
  EXPECT_EQ(f.current(name), app.file(u"Template/"_s + name));
  EXPECT_EQ(f.writableFor(f.factoryCopy(name)), app.file(u"Template/"_s + name));
  EXPECT_TRUE(f.isFactoryCopy(f.factoryCopy(name)));
  EXPECT_FALSE(f.isFactoryCopy(f.shipped(name)));

  // f was built before this file existed, yet it answers with the user's copy from now on.
  user.write(u"Template/"_s + name, "{\\rtf1 mine\\par}");
  EXPECT_EQ(f.current(name), user.file(u"Template/"_s + name));
  EXPECT_EQ(f.writableFor(f.factoryCopy(name)), user.file(u"Template/"_s + name));
  // A template chosen by hand elsewhere is saved where it is.
  const QString own = user.write(u"mine.rtf"_s, "{\\rtf1 mine\\par}");
  EXPECT_EQ(f.writableFor(own), own);
}

TEST_F(Folders, ResetPutsTheFactoryCopyWhereTheTemplateIsRead) {
  const TemplateFolders f = folders();
  const QByteArray factory = testing::TempFolder::read(f.factoryCopy(name));
  const QString mine = user.write(u"Template/"_s + name, "{\\rtf1 mine\\par}");
  // The reset returns the path it wrote, which is the user's copy, and that copy now holds the
  // factory bytes. A name with no factory copy fails with a reason naming it.
  const Result<QString> reset = f.resetToFactory(name);
  ASSERT_TRUE(reset) << reset.failure().reason.toStdString();
  EXPECT_EQ(*reset, mine);
  EXPECT_EQ(testing::TempFolder::read(mine), factory);

  const Result<QString> none = f.resetToFactory(u"NoSuchLabels.rtf"_s);
  ASSERT_FALSE(none);
  EXPECT_TRUE(none.failure().reason.contains(u"NoSuchLabels.rtf"_s)) << none.failure().reason.toStdString();
}

}  // namespace
}  // namespace stelvan
