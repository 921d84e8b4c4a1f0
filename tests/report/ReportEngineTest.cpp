#include "report/ReportEngine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;

namespace {

// Records the events it receives; supplies `total` labels, skipping every third position.
class Recording final : public Report {
 public:
  explicit Recording(int total) : total_(total) {
    columnCount = 2;
    printWidth = Length::inches(5);
    columnSpacing = Length::inches(1);
    detailHeight = Length::inches(2);
    marginTop = Length::inches(1);
    mainLabel.height = Length::inches(1);
    mainLabel.width = Length::inches(2);
  }
  QStringList events;
  void initialize() override { events << u"init"_s; }
  void dataInitialize() override { events << u"data"_s; }
  void fetchData(bool& eof) override {
    eof = ++n_ > total_;
    if (events.size() < 8) events << (eof ? u"eof"_s : u"fetch"_s);
  }
  LayoutAction detailFormat() override {
    if (events.size() < 8) events << u"format"_s;
    mainLabel.text = QStringLiteral("L%1").arg(n_);
    return n_ % 3 == 0 ? LayoutAction::SkipPosition : LayoutAction::PrintAndMoveOn;
  }
  void terminate() override { events << u"end"_s; }

 private:
  int total_;
  int n_ = 0;
};

}  // namespace

TEST(ReportEngine, EventsInOrderAndPositionsAcrossThenDown) {
  Recording r(5);
  const ReportDocument doc = runReport(r);
  EXPECT_EQ(r.events, (QStringList{u"init"_s, u"data"_s, u"fetch"_s, u"format"_s, u"fetch"_s, u"format"_s, u"fetch"_s,
                                   u"format"_s, u"end"_s}));
  // 11 inches hold rows at 1, 3, 5, 7 and 9 inches: five rows of two.
  EXPECT_EQ(doc.rowsPerPage, 5);
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto& items = doc.pages[0].items;
  ASSERT_EQ(items.size(), 4u);       // the third position is used up without printing
  EXPECT_EQ(doc.skippedAtStart, 0);  // a position passed over after the first label is no used sheet
  EXPECT_EQ(items[1].text, QStringLiteral("L2"));
  EXPECT_EQ(items[1].column, 1);
  EXPECT_EQ(items[1].cellX, Length::inches(3));  // column width (5 - 1) / 2 plus the spacing
  EXPECT_EQ(items[2].text, QStringLiteral("L4"));
  EXPECT_EQ(items[2].row, 1);
  EXPECT_EQ(items[2].column, 1);
  EXPECT_EQ(items[2].cellY, Length::inches(3));
}

TEST(ReportEngine, StopEndsALongRunCleanly) {
  Recording r(1000000);
  std::atomic<bool> stop{false};
  ReportRunOptions o;
  o.stop = &stop;
  o.progress = [&stop](int labels, int) {
    if (labels >= 1000) stop = true;
  };
  const ReportDocument doc = runReport(r, o);
  EXPECT_TRUE(doc.stopped);
  EXPECT_EQ(r.events.back(), QStringLiteral("end"));
  size_t printed = 0;
  for (const ReportPage& p : doc.pages) printed += p.items.size();
  // Stopped within the page it was on: every label laid out up to there is kept, and no more.
  EXPECT_GE(printed, 1000u);
  EXPECT_LT(printed, 1010u);
  EXPECT_EQ(doc.labelCount, static_cast<int>(printed));
}
