// The catalogue that ships must describe sheets that exist: every label lies
// on the paper, and no pitch is smaller than the label it steps over.

#include "labels/LabelCatalogue.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <pugixml.hpp>

using namespace stelvan;

namespace {

// Every test in this file reads the catalogue from this app data folder, whose path is fixed when
// the tests are built.
const QString kAppData = QStringLiteral(STELVAN_APP_DATA);

// Reads the named child of a Label element as inches. A value that does not parse is a non-fatal
// failure naming the field and the stock's Id, and a default Length is returned so the stock's
// other checks still run.
Length inches(const pugi::xml_node& label, const char* name) {
  const auto l = Length::parseInches(QString::fromUtf8(label.child(name).text().get()));
  EXPECT_TRUE(l) << name << " of stock " << label.child("Id").text().get();
  return l.value_or(Length());
}

}  // namespace

// Each stock needs an Id of one or two characters with no surrounding blanks, unique within the
// file, and a non-empty Brand, Number and Type.
TEST(ShippedCatalogue, EveryStockFitsItsSheet) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((kAppData + QStringLiteral("/Labels.xml")).toLocal8Bit().constData()));
  // Letter paper is 8.5 by 11 inches. A4 is converted from millimetres, so 210 / 25.4 is about
  // 8.27 inches wide.
  const Length letterW = *Length::parseInches(u"8.5"), letterH = *Length::parseInches(u"11");
  const Length a4W = Length::inches(210 / 25.4), a4H = Length::inches(297 / 25.4);
  QSet<QString> ids;
  int stocks = 0, a4 = 0;
  for (const pugi::xml_node& label : doc.child("Data").children("Label")) {
    ++stocks;
    const QString id = QString::fromUtf8(label.child("Id").text().get());
    SCOPED_TRACE(id.toStdString());
    EXPECT_TRUE(id.size() >= 1 && id.size() <= 2 && id == id.trimmed());
    EXPECT_FALSE(ids.contains(id));
    ids.insert(id);
    for (const char* child : {"Brand", "Number", "Type"})
      EXPECT_FALSE(QString::fromUtf8(label.child(child).text().get()).isEmpty());
    // A stock is checked against A4 only when its Type starts with "A4"; every other stock is
    // checked against letter paper.
    const bool isA4 = QString::fromUtf8(label.child("Type").text().get()).startsWith(QStringLiteral("A4"));
    a4 += isA4;
    const int across = label.child("NumAcross").text().as_int();
    const int down = label.child("NumDown").text().as_int();
    // These are assertions, so the test stops at the first stock without a column or a row, before
    // the fit checks multiply by across - 1 and down - 1.
    ASSERT_GE(across, 1);
    ASSERT_GE(down, 1);
    const Length w = inches(label, "Width"), h = inches(label, "Height");
    const Length hp = inches(label, "HPitch"), vp = inches(label, "VPitch");
    const Length sm = inches(label, "SMargin"), tm = inches(label, "TMargin");
    EXPECT_GE(hp, w);
    EXPECT_GE(vp, h);
    // The last column ends at side margin plus (across - 1) pitches plus one width. For 5160 that
    // is 0.1875 + 2 × 2.75 + 2.625 = 8.3125 inches, inside the 8.5-inch sheet.
    EXPECT_LE(sm + hp * (across - 1) + w, isA4 ? a4W : letterW);
    // Down the sheet for 5160: 0.5 + 9 × 1 + 1 = 10.5 inches, inside the 11-inch sheet.
    EXPECT_LE(tm + vp * (down - 1) + h, isA4 ? a4H : letterH);
  }
  // Lower bounds, so that a truncated or emptied file fails instead of passing with few stocks
  // checked.
  EXPECT_GE(stocks, 40);
  EXPECT_GE(a4, 8);
}

TEST(ShippedCatalogue, TheCommonAddressStockIsExact) {
  const Result<LabelCatalogue> loaded = LabelCatalogue::load(kAppData);
  ASSERT_TRUE(loaded);
  const LabelCatalogue& cat = *loaded;
  const QStringList items = cat.listItems().items;
  // The stock number sits at characters 10 to 15 of a drop-down line. Requiring "5160" followed by
  // two blanks keeps a longer number that starts with 5160 from matching.
  const auto it = std::find_if(items.begin(), items.end(),
                               [](const QString& s) { return s.mid(10, 6) == QStringLiteral("5160  "); });
  ASSERT_NE(it, items.end());
  const std::optional<LabelGeometry> found = cat.geometry(*it);
  ASSERT_TRUE(found);
  const LabelGeometry& g = *found;
  // At 1440 twips to the inch: 2.625 by 1 inch labels, 2.75 and 1 inch pitches, margins of 0.1875
  // and 0.5 inch, three across and ten down.
  EXPECT_EQ(g.width.toTwips(), 3780);
  EXPECT_EQ(g.height.toTwips(), 1440);
  EXPECT_EQ(g.acrossPitch.toTwips(), 3960);
  EXPECT_EQ(g.downPitch.toTwips(), 1440);
  EXPECT_EQ(g.sideMargin.toTwips(), 270);
  EXPECT_EQ(g.topMargin.toTwips(), 720);
  EXPECT_EQ(g.across, 3);
  EXPECT_EQ(g.down, 10);
}

// The built command-line tool must print exactly the catalogue's drop-down lines, each 80
// characters long.
TEST(ListStocksTool, PrintsTheDropDownLines) {
  QProcess tool;
  tool.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
             {QStringLiteral("--list-stocks"), QStringLiteral("--app-path"), kAppData});
  // The 30-second limit makes a tool that hangs fail the test instead of blocking the run.
  ASSERT_TRUE(tool.waitForFinished(30000));
  EXPECT_EQ(tool.exitCode(), 0);
  const QStringList lines =
      QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(lines, LabelCatalogue::load(kAppData)->listItems().items);
  for (const QString& line : lines) EXPECT_EQ(line.size(), 80);
}

// Exit code 1 means the catalogue could not be read, and standard error names Labels.xml. Exit
// code 2 means the arguments were not understood. The same QProcess is started twice.
TEST(ListStocksTool, AMissingCatalogueFails) {
  QProcess tool;
  tool.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
             {QStringLiteral("--list-stocks"), QStringLiteral("--app-path"), QStringLiteral("/nonexistent")});
  ASSERT_TRUE(tool.waitForFinished(30000));
  EXPECT_EQ(tool.exitCode(), 1);
  EXPECT_TRUE(tool.readAllStandardError().contains("Labels.xml"));
  tool.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"), {QStringLiteral("--bogus")});
  ASSERT_TRUE(tool.waitForFinished(30000));
  EXPECT_EQ(tool.exitCode(), 2);
}
