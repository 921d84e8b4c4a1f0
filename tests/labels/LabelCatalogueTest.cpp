/*
 * Tests the label stock catalogue that is loaded from Labels.xml in a folder, plus an optional
 * user file. It covers the fixed-column item lines the catalogue lists and the geometry and
 * sheet-count lookups made by the key at the start of such a line. It also covers how a malformed
 * label or an XML parse error is reported, and checkStock's refusal of stock a sheet cannot hold.
 * Each fixture test writes its XML into a temporary folder, loads the catalogue from that folder's
 * path and queries the result.
 */
#include "labels/LabelCatalogue.h"

#include "core/ErrorReporter.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <functional>

using namespace stelvan;
using stelvan::testing::TempFolder;

namespace {

// Builds one Label element with every child a listing needs, describing 3 across by 10 down labels
// of 2.625 by 1 inch; extra is placed just before the closing tag.
QByteArray label(const char* id, const char* brand = "Avery", const char* number = "5160", const char* extra = "") {
  return QByteArray("<Label><Id>") + id + "</Id><Brand>" + brand + "</Brand><Number>" + number +
         "</Number><Width>2.625</Width><Height>1</Height><NumAcross>3</NumAcross><NumDown>10</NumDown>"
         "<HPitch>2.75</HPitch><VPitch>1</VPitch><SMargin>0.1875</SMargin><TMargin>0.5</TMargin>"
         "<Type>Address</Type>" +
         extra + "</Label>\n";
}

struct Catalogue : ::testing::Test {
  TempFolder dir;
  void write(const QByteArray& labels) {
    // Wraps the labels in a Data root and saves them as Labels.xml, the name load looks for in the
    // folder it is given.
    dir.write(QStringLiteral("Labels.xml"), "<?xml version=\"1.0\"?>\n<Data>\n" + labels + "</Data>\n");
  }
};

}  // namespace

TEST_F(Catalogue, ItemLinesHaveFixedColumns) {
  // The second stock has a two-character key and an eight-character brand, to show both padding
  // and truncation.
  write(label("1") + label("12", "Avery US", "5161"));
  const CatalogueList list = LabelCatalogue::load(dir.path())->listItems();
  ASSERT_EQ(list.items.size(), 2);
  const QString first = list.items[0];
  EXPECT_EQ(first.size(), 80);
  // The key takes the first four columns, padded with blanks; keyOf reads it back without the
  // padding.
  EXPECT_EQ(first.left(4), QStringLiteral("1   "));
  EXPECT_EQ(LabelCatalogue::keyOf(first), QStringLiteral("1"));
  // mid is zero-based, so index 16 is column 17; the width is written with an inch mark.
  EXPECT_EQ(first.mid(16, 6), QStringLiteral("2.625\""));  // columns 17 to 22
  EXPECT_EQ(first.mid(22, 1), QStringLiteral("x"));        // column 23
  EXPECT_EQ(first.mid(23, 1), QStringLiteral(" "));        // column 24
  EXPECT_EQ(first.mid(24, 2), QStringLiteral("1\""));      // columns 25, 26
  EXPECT_EQ(first.mid(30, 1), QStringLiteral("x"));        // column 31
  EXPECT_EQ(first.mid(32, 1), QStringLiteral("3"));        // column 33
  EXPECT_EQ(first.mid(34, 7), QStringLiteral("Address"));  // column 35

  const QString second = list.items[1];
  EXPECT_EQ(LabelCatalogue::keyOf(second), QStringLiteral("12"));
  EXPECT_EQ(second.mid(4, 6), QStringLiteral("Avery "));  // an eight-character brand shows six
  EXPECT_EQ(second.mid(10, 4), QStringLiteral("5161"));
}

TEST(CatalogueItem, TheTypeIsCutAtColumnEighty) {
  const QString line =
      formatLabelItem(QStringLiteral("7"), QStringLiteral("B"), QStringLiteral("N"), QStringLiteral("1"),
                      QStringLiteral("1"), QStringLiteral("1"), QString(60, QLatin1Char('T')));
  EXPECT_EQ(line.size(), 80);
  // The type starts at column 35, so only 80 − 34 = 46 of its 60 characters remain.
  EXPECT_TRUE(line.endsWith(QString(46, QLatin1Char('T'))));
}

TEST_F(Catalogue, LookupsByKey) {
  // Items come out in file order: " 5", "1" (Avery), "1" (Other), then "2", which has no HPitch.
  write(label(" 5") + label("1") + label("1", "Other") +
        "<Label><Id>2</Id><Brand>A</Brand><Number>L7160</Number><Width>2.5</Width><Height>1.5</Height>"
        "<NumAcross>3</NumAcross><NumDown>7</NumDown><VPitch>1.5</VPitch><SMargin>0.2835</SMargin>"
        "<TMargin>0.5965</TMargin><Type>A4</Type></Label>\n");
  const Result<LabelCatalogue> cat = LabelCatalogue::load(dir.path());
  ASSERT_TRUE(cat);
  const QStringList items = cat->listItems().items;
  ASSERT_EQ(items.size(), 4);

  // geometry takes a whole item line and finds the stock by the key that line starts with.
  const std::optional<LabelGeometry> found = cat->geometry(items[1]);
  ASSERT_TRUE(found);
  const LabelGeometry& g = *found;
  EXPECT_EQ(g.across, 3);
  EXPECT_EQ(g.down, 10);
  // Inches become twips at 1440 each: 0.1875 × 1440 = 270, 2.625 × 1440 = 3780, 2.75 × 1440 =
  // 3960, 0.5 × 1440 = 720.
  EXPECT_DOUBLE_EQ(g.sideMargin.toTwips(), 270);
  EXPECT_DOUBLE_EQ(g.width.toTwips(), 3780);
  EXPECT_DOUBLE_EQ(g.acrossPitch.toTwips(), 3960);
  EXPECT_DOUBLE_EQ(g.topMargin.toTwips(), 720);

  const std::optional<LabelGeometry> found3 = cat->geometry(items[3]);
  ASSERT_TRUE(found3);
  const LabelGeometry& noPitch = *found3;
  EXPECT_EQ(noPitch.acrossPitch.toTwips(), 0);  // no HPitch element: 0
  // 1.5 inches × 1440 = 2160 twips.
  EXPECT_DOUBLE_EQ(noPitch.height.toTwips(), 2160);
  EXPECT_EQ(noPitch.down, 7);

  // A line whose key names no stock gives no counts.
  EXPECT_FALSE(cat->sheetCounts(QStringLiteral("Select...")));
  EXPECT_FALSE(cat->sheetCounts(items[0]));                             // " 5" is stored with a space: never found
  const std::optional<SheetCounts> first = cat->sheetCounts(items[2]);  // the first stock with Id 1 wins
  ASSERT_TRUE(first);
  EXPECT_EQ(first->across, 3);
  EXPECT_EQ(first->down, 10);
}

TEST_F(Catalogue, AMissingCountIsNone) {
  write("<Label><Id>9</Id><NumAcross>4</NumAcross></Label>\n");
  // The key is read from the start of the line, so "9 rest" finds stock 9; its absent NumDown
  // reads as 0 rather than failing the lookup.
  const std::optional<SheetCounts> counts = LabelCatalogue::load(dir.path())->sheetCounts(QStringLiteral("9 rest"));
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->across, 4);
  EXPECT_EQ(counts->down, 0);
}

TEST_F(Catalogue, ALabelMissingAChildStopsTheListThere) {
  // The middle label lacks NumAcross, so the valid third label is never listed either.
  write(
      label("1") +
      "<Label><Id>2</Id><Brand>A</Brand><Number>1</Number><Width>1</Width><Height>1</Height><Type>T</Type></Label>\n" +
      label("3"));
  const CatalogueList list = LabelCatalogue::load(dir.path())->listItems();
  EXPECT_EQ(list.items.size(), 1);
  EXPECT_EQ(list.stoppedAt, QStringLiteral("Label 2 has no NumAcross element"));
  EXPECT_EQ(list.stoppedIn, LabelCatalogue::fileName(dir.path()));

  // In the user's own stocks, it is their file and their label that are named.
  write(label("1"));
  const QString own = dir.file(QStringLiteral("UserLabels.xml"));
  dir.write(QStringLiteral("UserLabels.xml"),
            "<Data>" + label("u1") + "<Label><Id>u2</Id><Brand>A</Brand></Label></Data>");
  // Two items are listed before the user file's second label stops the list; that label is
  // numbered by its place in its own file, since its Id is u2.
  const CatalogueList mine = LabelCatalogue::load(dir.path(), own)->listItems();
  EXPECT_EQ(mine.items.size(), 2);
  EXPECT_EQ(mine.stoppedAt, QStringLiteral("Label 2 has no Number element"));
  EXPECT_EQ(mine.stoppedIn, own);
}

TEST_F(Catalogue, NoLabelsIsToldApartFromAnError) {
  // A file with no Label elements still loads, and noLabels tells that case apart from a failure.
  write("<Other/>\n");
  const Result<LabelCatalogue> cat = LabelCatalogue::load(dir.path());
  ASSERT_TRUE(cat);
  EXPECT_TRUE(cat->listItems().noLabels);
}

TEST_F(Catalogue, ParseErrorsSayWhereAndWhy) {
  dir.write(QStringLiteral("Labels.xml"), "<?xml version=\"1.0\"?>\n<Data>\n<Label><Id>1</Id></Labl>\n</Data>\n");
  const Result<LabelCatalogue> cat = LabelCatalogue::load(dir.path());
  ASSERT_FALSE(cat);
  EXPECT_EQ(cat.failure().line, 3);
  EXPECT_EQ(cat.failure().lineText, QStringLiteral("<Label><Id>1</Id></Labl>"));
  // The message joins four parts with CRLF: a heading, the parser's reason, the line number and
  // the text of that line.
  const QStringList parts = cat.failure().message().split(QStringLiteral("\r\n"));
  ASSERT_EQ(parts.size(), 4);
  EXPECT_FALSE(parts[1].isEmpty());  // the parser's reason
  EXPECT_EQ(parts[2], QStringLiteral("3"));
  EXPECT_EQ(parts[3], QStringLiteral("<Label><Id>1</Id></Labl>"));
}

TEST_F(Catalogue, GeometryReaderReportsAnUnreadableFileAndReturnsZero) {
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter(ui);
  // The folder has no Labels.xml yet, so the call reports once with its prefix and returns zeroed
  // geometry.
  const LabelGeometry g = getLabelGeometry(dir.path(), QStringLiteral("1   Avery"), reporter);
  EXPECT_EQ(g.across, 0);
  EXPECT_EQ(g.width.units(), 0);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("arLabels/GetLabelGeometry:  ")));

  write(label("1"));
  const LabelGeometry found = getLabelGeometry(dir.path(), QStringLiteral("1   Avery"), reporter);
  EXPECT_EQ(found.across, 3);
  // Once the file exists, the same call finds stock 1 and reports nothing more.
  EXPECT_EQ(ui.messages.size(), 1);
}

TEST(Stock, OnlyAStockASheetCanHoldIsPrinted) {
  // Fields in order: height, width, across pitch, down pitch, side margin, top margin, across,
  // down; three columns span 0.1875 + 2 × 2.75 + 2.625 = 8.3125 inches and ten rows span 0.5 + 9 ×
  // 1 + 1 = 10.5.
  const LabelGeometry good{Length::inches(1),
                           Length::inches(2.625),
                           Length::inches(2.75),
                           Length::inches(1),
                           Length::inches(0.1875),
                           Length::inches(0.5),
                           3,
                           10};
  const QString item = QStringLiteral("4   Avery 5160");
  EXPECT_TRUE(checkStock(good, item).ok());
  struct Case {
    const char* what;
    std::function<void(LabelGeometry&)> spoil;
  };
  // Each case spoils one field of a copy of the good stock; four columns would need 11.0625
  // inches, twelve rows 12.5.
  const Case cases[] = {
      {"zero width", [](LabelGeometry& g) { g.width = Length(); }},
      {"negative height", [](LabelGeometry& g) { g.height = Length::inches(-1); }},
      {"zero pitch", [](LabelGeometry& g) { g.downPitch = Length(); }},
      {"absurd pitch", [](LabelGeometry& g) { g.acrossPitch = Length::inches(1e9); }},
      {"negative margin", [](LabelGeometry& g) { g.sideMargin = Length::inches(-0.1); }},
      {"no columns", [](LabelGeometry& g) { g.across = 0; }},
      {"65536 x 65536", [](LabelGeometry& g) { g.across = g.down = 65536; }},
      {"a column off the sheet", [](LabelGeometry& g) { g.across = 4; }},
      {"a row off the sheet", [](LabelGeometry& g) { g.down = 12; }},
      {"columns that overlap", [](LabelGeometry& g) { g.width = g.acrossPitch + Length::inches(0.1); }},
      {"rows that overlap", [](LabelGeometry& g) { g.height = g.downPitch + Length::inches(0.01); }},
  };
  for (const Case& c : cases) {
    LabelGeometry g = good;
    c.spoil(g);
    const Outcome refused = checkStock(g, item);
    ASSERT_FALSE(refused.ok()) << c.what;
    // The reason names the stock by the key taken from the item line.
    EXPECT_TRUE(refused->reason.startsWith(QStringLiteral("The label stock 4 cannot be printed: "))) << c.what;
  }
  // Ten rows of 1.1 inches fit on A4 only: the sheet asked for decides.
  LabelGeometry tall = good;
  tall.downPitch = tall.height = Length::inches(1.1);
  // The narrower margin makes three columns 8.225 inches wide, and ten rows of 1.1 inches need 0.5
  // + 9 × 1.1 + 1.1 = 11.5 inches, more than letter paper's 11.
  tall.sideMargin = Length::inches(0.1);
  EXPECT_TRUE(checkStock(tall, item).ok());
  EXPECT_FALSE(checkStock(tall, item, letterPaper()).ok());
}

TEST_F(Catalogue, CountsNoNumberCanHoldReadAsNone) {
  // Neither 1e20 nor nan fits an int count; the stock is still found, and both counts read as 0.
  dir.write(QStringLiteral("Labels.xml"),
            "<Data><Label><Id>9</Id><NumAcross>1e20</NumAcross><NumDown>nan</NumDown></Label></Data>");
  const Result<LabelCatalogue> loaded = LabelCatalogue::load(dir.path());
  ASSERT_TRUE(loaded);
  const LabelCatalogue& c = *loaded;
  const std::optional<SheetCounts> counts = c.sheetCounts(QStringLiteral("9"));
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->across, 0);
  EXPECT_EQ(counts->down, 0);
}
