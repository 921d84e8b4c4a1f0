// The preview keeps pages small and lays each out again when it is shown:
// what it lays out must be exactly what the run laid out.

#include "report/PageStore.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;

namespace {

// Labels on a 2 x 3 sheet: every fifth position passed over, a font that changes part-way, rich labels
// whose copies share one text, and passed-over positions after the last label; each with its data-file
// fields, an empty one among them.
class Mixed final : public Report {
 public:
  explicit Mixed(int positions) : positions_(positions) {
    columnCount = 2;
    printWidth = Length::inches(8);
    columnSpacing = Length::inches(0.125);
    detailHeight = Length::inches(3);
    marginLeft = Length::inches(0.25);
    marginTop = Length::inches(0.5);
    maxRowsPerPage = 3;
    mainLabel.left = Length::twips(90);
    mainLabel.top = Length::twips(90);
    mainLabel.width = Length::inches(3.5);
    mainLabel.height = Length::inches(2.5);
    mainLabel.font.name = QStringLiteral("Liberation Sans");
  }
  void fetchData(bool& eof) override { eof = ++n_ > positions_; }
  LayoutAction detailFormat() override {
    if (n_ % 5 == 0 || n_ > positions_ - 8) return LayoutAction::SkipPosition;
    mainLabel.font.points = n_ < 9 ? 10 : 12;
    mainLabel.isRtf = n_ % 3 == 0;
    if (mainLabel.isRtf && (n_ / 3) % 2 == 1)  // a new merged label, then its copy
      mainLabel.rtf = QByteArray("{\\rtf1 Label ") + QByteArray::number(n_) + "}";
    mainLabel.text = QStringLiteral("L%1\nsecond line é\n").arg(n_);
    mainLabel.fields = {QStringLiteral("L%1").arg(n_), QString(), QStringLiteral("é, \x1f")};
    return LayoutAction::PrintAndMoveOn;
  }
  QStringList fieldNames() const override { return {u"Name"_s, u"Address 2"_s, u"City"_s}; }

 private:
  int positions_;
  int n_ = 0;
};

void expectSameItem(const ReportItem& a, const ReportItem& b, int page, size_t i) {
  SCOPED_TRACE(::testing::Message() << "page " << page << " label " << i);
  EXPECT_EQ(a.cellX, b.cellX);
  EXPECT_EQ(a.cellY, b.cellY);
  EXPECT_EQ(a.cellWidth, b.cellWidth);
  EXPECT_EQ(a.cellHeight, b.cellHeight);
  EXPECT_EQ(a.textX, b.textX);
  EXPECT_EQ(a.textY, b.textY);
  EXPECT_EQ(a.textWidth, b.textWidth);
  EXPECT_EQ(a.textHeight, b.textHeight);
  EXPECT_EQ(a.row, b.row);
  EXPECT_EQ(a.column, b.column);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.fields.size(), 3);
  EXPECT_EQ(a.fields.value(0), b.fields.value(0));
  EXPECT_EQ(a.fields.value(1), b.fields.value(1));
  EXPECT_EQ(a.fields.value(2), QStringLiteral("é,  "));  // the separator a field cannot hold is a blank
  EXPECT_EQ(a.isRtf, b.isRtf);
  EXPECT_EQ(a.rtf, b.rtf);
  EXPECT_EQ(a.font, b.font);
}

}  // namespace

TEST(PageStore, LaysEveryPageOutAgainAsTheRunDid) {
  Mixed heldRun(40);
  const ReportDocument held = runReport(heldRun);
  Mixed keptRun(40);
  PageStore store;
  store.finish(runReport(keptRun, {}, store));

  ASSERT_EQ(held.pages.size(), 6u);  // 32 positions on sheets of 6; the 8 passed over after the last make none
  ASSERT_EQ(store.pageCount(), 6);
  EXPECT_EQ(store.layout().fonts.size(), 2u);
  EXPECT_EQ(store.layout().labelCount, held.labelCount);
  for (int p = 0; p < store.pageCount(); ++p) {
    const ReportPage again = store.pageAt(p);
    const ReportPage& original = held.pages[static_cast<size_t>(p)];
    ASSERT_EQ(again.items.size(), original.items.size()) << "page " << p;
    for (size_t i = 0; i < again.items.size(); ++i) expectSameItem(again.items[i], original.items[i], p, i);
  }
  EXPECT_TRUE(store.pageAt(6).items.empty());

  // Replayed into another sink, the pages are the same again.
  struct Hold final : PageSink {
    std::vector<ReportPage> pages;
    bool page(const ReportDocument&, int index, const ReportPage& page) override {
      EXPECT_EQ(index, static_cast<int>(pages.size()));
      pages.push_back(page);
      return true;
    }
  } replayed;
  ASSERT_TRUE(store.replay(replayed));
  ASSERT_EQ(replayed.pages.size(), 6u);
  EXPECT_EQ(replayed.pages[5].items.back().text, held.pages[5].items.back().text);
}

TEST(PageStore, ASinkThatCanTakeNoMoreEndsTheRun) {
  struct TwoPages final : PageSink {
    int taken = 0;
    bool page(const ReportDocument&, int, const ReportPage&) override { return ++taken <= 2; }
  } sink;
  Mixed report(100000);
  const ReportDocument laidOut = runReport(report, {}, sink);
  EXPECT_TRUE(laidOut.sinkRefused);
  EXPECT_EQ(sink.taken, 3);  // the third page was refused, and the run went no further
  EXPECT_EQ(laidOut.pageCount, 2);
}
