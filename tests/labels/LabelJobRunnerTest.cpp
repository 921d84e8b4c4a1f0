// The one road every label job takes: the stock and start checked alike for the view and the batch tool, and
// a printer's unprintable strips told, never used to move a label.

#include "core/ErrorReporter.h"
#include "labels/LabelJobRunner.h"
#include "labels/LabelSource.h"
#include "report/PageStore.h"
#include "support/PracticeDb.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;
using namespace stelvan;

namespace {

LabelGeometry avery5160() {
  LabelGeometry g;
  g.width = Length::inches(2.625);
  g.height = Length::inches(1);
  g.acrossPitch = Length::inches(2.75);
  g.downPitch = Length::inches(1);
  g.sideMargin = Length::inches(0.1875);
  g.topMargin = Length::inches(0.5);
  g.across = 3;
  g.down = 10;
  return g;
}

}  // namespace

TEST(LabelJobRunner, SaysWhatAPrintersStripsTakeOffTheOuterLabels) {
  struct Case {
    const char* what;
    PrinterMargins margins;
    const char* said;
  };
  const Case cases[] = {
      {"no margins", {0, 0, 0, 0, 8.5}, ""},
      {"within the stock's own margins", {0.15, 0.4, 0.15, 0.4, 8.2}, ""},
      {"1/4 inch all round",
       {0.25, 0.25, 0.25, 0.25, 8.0},
       "The outer 0.06 in of the left column and the outer 0.06 in of the right column are outside what Q prints."},
      {"a deep bottom strip", {0, 0, 0, 0.75, 8.5}, "The outer 0.25 in of the bottom row is outside what Q prints."},
      {"every side",
       {0.25, 0.6, 0.25, 0.75, 8.0},
       "The outer 0.06 in of the left column, the outer 0.06 in of the right column, the outer 0.10 in of the top "
       "row and the outer 0.25 in of the bottom row are outside what Q prints."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outsidePrintableText(avery5160(), letterPaper(), c.margins, u"Q"_s), QString::fromUtf8(c.said)) << c.what;
}

TEST(LabelJobRunner, ChecksTheStockAndStartAsEveryRoadDoes) {
  stelvan::testing::TempFolder app;
  app.copyAppData();
  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(app.path());
  ASSERT_TRUE(catalogue);
  LabelJob job;
  job.appPath = app.path();
  job.stock = catalogue->listItems().items.value(0);  // 5160: 3 across, 10 down
  struct Case {
    int row, column;
    const char* refused;
  };
  for (const Case c : {Case{1, 1, ""}, Case{10, 3, ""}, Case{11, 1, "Invalid row selection!"},
                       Case{1, 4, "Invalid column selection!"}}) {
    job.startRow = c.row;
    job.startColumn = c.column;
    const Result<PreparedJob> prepared = prepareJob(job);
    EXPECT_EQ(prepared ? QString() : prepared.failure().reason, QString::fromUtf8(c.refused))
        << c.row << "," << c.column;
    if (prepared) {
      // Laid out on the stock's own sheet, the whole of it.
      EXPECT_EQ(prepared->runOptions().pageWidth, Length::inches(8.5));
      EXPECT_EQ(prepared->job.printer.printableWidth, 8.5 * 1440);
    }
  }
  job.startColumn = 1;
  job.stock = u"u9  no such stock"_s;  // a user's key, and this user has no stocks
  const Result<PreparedJob> unknown = prepareJob(job);
  ASSERT_FALSE(unknown);
  EXPECT_TRUE(unknown.failure().reason.startsWith(u"No label stock u9 in the catalogue"_s))
      << unknown.failure().reason.toStdString();
}

// On every shipped stock a three-patient job prints every name inside its own label, or is refused with the
// reason: no label prints blank and is counted as printed.
TEST(LabelJobRunner, EveryShippedStockPrintsItsNamesOrSaysWhyNot) {
  stelvan::testing::PracticeDb practice("sqlite");
  ASSERT_TRUE(practice.ok()) << practice.error().toStdString();
  const QStringList columns = {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"Address1"_s, u"City"_s};
  for (int n = 1; n <= 3; ++n)
    practice.insert(u"Identfil"_s, columns, {n, u"Name%1"_s.arg(n), u"Ann"_s, u"%1 Elm St"_s.arg(n), u"Reno"_s});
  stelvan::testing::TempFolder app;
  app.copyAppData();
  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(app.path());
  ASSERT_TRUE(catalogue);
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter(ui);
  int printed = 0;
  QStringList refused;
  for (const QString& stock : catalogue->listItems().items) {
    LabelJob job;
    job.appPath = app.path();
    job.stock = stock;
    const Result<PreparedJob> prepared = prepareJob(job);
    if (!prepared) {
      refused << prepared.failure().reason;
      continue;
    }
    KeyListSource three({1, 2, 3});
    PageStore pages;
    const JobOutcome outcome = runJob(*prepared, practice.db(), &three, reporter, pages);
    pages.finish(outcome.layout);
    ASSERT_EQ(outcome.layout.labelCount, 3) << stock.toStdString();
    ++printed;
    for (int page = 0; page < pages.pageCount(); ++page)
      for (const ReportItem& label : pages.pageAt(page).items) {
        EXPECT_TRUE(label.text.contains(u"Ann Name"_s)) << stock.toStdString();
        // The text starts inside the label it belongs to.
        EXPECT_LT(label.textX - label.cellX, prepared->geometry.width) << stock.toStdString();
      }
  }
  EXPECT_GT(printed, 100);
  // Only labels too small for a short name in the smallest type are refused: spine labels 0.14 and
  // 0.22 in across, divider tabs 0.51 in and mini labels 0.70 in. A label set far from the sheet's edge
  // is no reason.
  EXPECT_LE(refused.size(), 7) << refused.join(u"\n"_s).toStdString();
  for (const QString& why : refused)
    EXPECT_TRUE(why.contains(u"fits across them in 6 pt type"_s) || why.contains(u"not even one line of 6 pt type"_s))
        << why.toStdString();
}
