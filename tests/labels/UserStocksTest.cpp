// Stocks of the user's own: kept beside the settings, never in the shipped catalogue, with keys no shipped
// stock has, refused with the reason when the sheet cannot hold them.

#include "labels/LabelCatalogue.h"
#include "labels/StockFinder.h"
#include "labels/UserStocks.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>

#include <QSet>

#include <gtest/gtest.h>

#include <thread>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::TempFolder;

namespace {

// A stock that fits a letter sheet. Across: 0.5 + 3.75 + 3.5 = 7.75 inches of 8.5. Down: 0.75 + 2
// × 3.25 + 3 = 10.25 inches of 11. Both pitches are larger than the label.
UserStock twoByThree() {
  UserStock s;
  s.brand = u"Clinic"_s;
  s.number = u"X-6"_s;
  s.description = u"Vial labels"_s;
  LabelGeometry& g = s.geometry;
  g.width = Length::inches(3.5);
  g.height = Length::inches(3);
  g.across = 2;
  g.down = 3;
  g.acrossPitch = Length::inches(3.75);
  g.downPitch = Length::inches(3.25);
  g.sideMargin = Length::inches(0.5);
  g.topMargin = Length::inches(0.75);
  return s;
}

// SHA-256 of the file's bytes, compared before and after to show a file was left unchanged.
QByteArray digest(const QString& file) {
  return QCryptographicHash::hash(TempFolder::read(file), QCryptographicHash::Sha256);
}

}  // namespace

TEST(UserStocks, SavedBesideTheSettingsFoundAndPrintedLikeShippedOnes) {
  TempFolder app, settings;
  app.copyAppData();
  const QString shipped = LabelCatalogue::fileName(app.path());
  const QByteArray before = digest(shipped);
  // The user's stocks live in their own file in the settings folder, apart from the shipped
  // Labels.xml.
  const QString own = LabelCatalogue::userFileIn(settings.path());

  // Saving to a file that does not exist yet creates it, and the first stock gets key u1.
  const Result<QString> first = saveUserStock(own, twoByThree());
  ASSERT_TRUE(first) << first.failure().reason.toStdString();
  EXPECT_EQ(*first, u"u1"_s);
  UserStock second = twoByThree();
  second.number = u"X-7"_s;
  second.a4 = true;
  EXPECT_EQ(*saveUserStock(own, second), u"u2"_s);

  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(app.path(), own);
  ASSERT_TRUE(catalogue);
  const QStringList items = catalogue->listItems().items;
  ASSERT_GE(items.size(), 3);
  // User stocks follow the shipped ones at the end of the drop-down list in key order, so u1 is
  // second to last and u2 is last.
  EXPECT_EQ(LabelCatalogue::keyOf(items[items.size() - 2]), u"u1"_s);
  const QString item = items[items.size() - 2];
  const std::optional<LabelGeometry> found = catalogue->geometry(item);
  ASSERT_TRUE(found);
  const LabelGeometry& g = *found;
  EXPECT_EQ(g.width, Length::inches(3.5));
  EXPECT_EQ(g.acrossPitch, Length::inches(3.75));
  EXPECT_EQ(g.down, 3);
  // The stock saved with a4 set is laid out on A4 paper.
  EXPECT_EQ(paperFor(g, items.last()).width, a4Paper().width);
  // User stocks are found by number and by size in the same way as shipped ones.
  EXPECT_TRUE(findStocks(*catalogue, u"X-6"_s).contains(item));
  EXPECT_TRUE(findStocks(*catalogue, u"3.5 x 3"_s).contains(item));
  EXPECT_EQ(digest(shipped), before);  // the shipped catalogue is never written

  // Edited in place, then deleted.
  UserStock edited = twoByThree();
  // Saving with an existing key replaces that stock in its place, keeping the key and the count of
  // stocks.
  edited.key = u"u1"_s;
  edited.description = u"Vials, 6 per sheet"_s;
  EXPECT_EQ(*saveUserStock(own, edited), u"u1"_s);
  Result<QList<UserStock>> read = readUserStocks(own);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2);
  EXPECT_EQ(read->first().description, u"Vials, 6 per sheet"_s);
  EXPECT_TRUE(deleteUserStock(own, u"u1"_s).ok());
  read = readUserStocks(own);
  ASSERT_EQ(read->size(), 1);
  EXPECT_EQ(read->first().key, u"u2"_s);
  // Once u1 is deleted, the next new stock takes u1 again, while u2 keeps its key.
  EXPECT_EQ(*saveUserStock(own, twoByThree()), u"u1"_s);  // the freed key is taken again
}

TEST(UserStocks, AStockTheSheetCannotHoldIsRefusedWithTheReason) {
  TempFolder settings;
  const QString own = LabelCatalogue::userFileIn(settings.path());
  // Each case changes one thing in a fitting stock. With four rows the labels run to 0.75 + 3 ×
  // 3.25 + 3 = 13.5 inches, past 11. A 3-inch pitch is narrower than the 3.5-inch label. The stock
  // has neither maker nor number. Key 1 belongs to a shipped stock.
  const struct Case {
    const char* what;
    std::function<void(UserStock&)> change;
    const char* said;
  } cases[] = {
      {"labels past the sheet", [](UserStock& s) { s.geometry.down = 4; }, "past the 8.50 x 11.00 inch sheet"},
      {"labels wider than their pitch", [](UserStock& s) { s.geometry.acrossPitch = Length::inches(3); }, "pitch"},
      {"no name", [](UserStock& s) { s.brand.clear(), s.number.clear(); }, "maker or a number"},
      {"a shipped key", [](UserStock& s) { s.key = u"1"_s; }, "shipped stock's key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserStock s = twoByThree();
    c.change(s);
    const Result<QString> saved = saveUserStock(own, s);
    ASSERT_FALSE(saved);
    // The reason quotes what is wrong, such as the sheet size in inches to two decimals.
    EXPECT_TRUE(saved.failure().reason.contains(QLatin1String(c.said))) << saved.failure().reason.toStdString();
  }
  // A refused stock is never written, so the file was not even created.
  EXPECT_FALSE(QFile::exists(own));
}

// Two programs saving a stock at once each keep the other's, under keys of their own.
TEST(UserStocks, TwoSavingAtOnceKeepBoth) {
  stelvan::testing::TempFolder dir;
  const QString own = LabelCatalogue::userFileIn(dir.path());
  constexpr int kEach = 8;
  // Each thread saves eight stocks and keeps either the key it was given or the failure reason.
  auto save = [&own](const QString& maker) {
    QStringList keys;
    for (int n = 0; n < kEach; ++n) {
      UserStock s = twoByThree();
      s.brand = maker;
      const Result<QString> saved = saveUserStock(own, s);
      keys << (saved ? *saved : saved.failure().reason);
    }
    return keys;
  };
  QStringList first, second;
  std::thread one([&] { first = save(u"One"_s); });
  std::thread two([&] { second = save(u"Two"_s); });
  one.join();
  two.join();
  const QStringList all = first + second;
  // Sixteen distinct results, and sixteen stocks read back, mean that neither writer lost or
  // overwrote the other's stocks.
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * kEach) << all.join(u' ').toStdString();
  const Result<QList<UserStock>> read = readUserStocks(own);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 2 * kEach);
}
