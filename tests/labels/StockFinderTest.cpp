// Finding stocks by what people call them, and the shipped catalogue's answers.

#include "labels/LabelCatalogue.h"
#include "labels/StockFinder.h"

#include <QProcess>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;

TEST(StockFinder, NumberSizeOrCount) {
  // Each stock is given as its number, its width and height in inches, and its labels per sheet.
  // L7160 is converted from millimetres: 63.5 / 25.4 = 2.5 by 38.1 / 25.4 = 1.5 inches.
  const StockFacts avery5160{QStringLiteral("5160"), 2.625, 1.0, 30};
  const StockFacts l7160{QStringLiteral("L7160"), 63.5 / 25.4, 38.1 / 25.4, 21};
  struct Case {
    const char* query;
    bool first, second;
  };
  // A query matches a stock by the start of its number in any case, by its size in either order
  // with or without inch marks or millimetres, or by its count per sheet. "66.7x25.4mm" finds 5160
  // because 66.7 / 25.4 ≈ 2.626 inches. "2.5 x 1" finds neither stock: 5160 is 2.625 wide and
  // L7160 is 1.5 tall.
  const Case cases[] = {
      {"5160", true, false},
      {"l716", false, true},
      {"2.625 x 1", true, false},
      {"1 x 2.625", true, false},
      {"2.625\" x 1\"", true, false},
      {"63.5x38.1mm", false, true},
      {"63.5 x 38.1 mm", false, true},
      {"66.7x25.4mm", true, false},
      {"30", true, false},
      {"21", false, true},
      {"2.5 x 1", false, false},
      {"9999", false, false},
      {"", false, false},
      {"x", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stockMatches(QString::fromUtf8(c.query), avery5160), c.first) << c.query;
    EXPECT_EQ(stockMatches(QString::fromUtf8(c.query), l7160), c.second) << c.query;
  }
}

TEST(StockFinder, TheShippedCatalogueAnswersFromTheCommandLine) {
  // Runs the tool's --find-stock search and returns its exit code with its non-empty output lines.
  // The exit code is 0 when something matches and 1 when nothing does.
  auto find = [](const QString& text) {
    QProcess p;
    p.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
            {u"--find-stock"_s, text, u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA)});
    p.waitForFinished(60000);
    return std::make_pair(p.exitCode(),
                          QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
  };
  const auto [code, lines] = find(QStringLiteral("5160"));
  EXPECT_EQ(code, 0);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1   Avery 5160"))) << lines[0].toStdString();
  // A bare count lists every stock holding that many per sheet, here at least three, and each line
  // says so.
  const auto [perSheet, thirty] = find(QStringLiteral("30"));
  EXPECT_EQ(perSheet, 0);
  EXPECT_GE(thirty.size(), 3);
  for (const QString& line : thirty) EXPECT_TRUE(line.contains(QStringLiteral("30 per sheet"))) << line.toStdString();
  EXPECT_EQ(find(QStringLiteral("66.7x25.4mm")).first, 0);
  EXPECT_EQ(find(QStringLiteral("no such stock")).first, 1);
}

TEST(StockFinder, EveryCommonStockShipsAndTheFirstKeepTheirKeys) {
  const Result<LabelCatalogue> loaded = LabelCatalogue::load(QStringLiteral(STELVAN_APP_DATA));
  ASSERT_TRUE(loaded);
  const LabelCatalogue& catalogue = *loaded;
  const QStringList items = catalogue.listItems().items;
  EXPECT_GE(items.size(), 450);
  // The first 43 drop-down lines keep the keys 1 to 43 in order, so a stock saved by key before
  // still names the same sheet.
  for (int i = 0; i < 43; ++i) EXPECT_EQ(LabelCatalogue::keyOf(items[i]), QString::number(i + 1));
  EXPECT_TRUE(items[0].startsWith(QStringLiteral("1   Avery 5160")));
}
