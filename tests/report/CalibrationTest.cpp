// A printer's correction moves every label's cell and text together, from the
// sheet's top-left corner, and leaves their sizes alone.

#include "report/Calibration.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;

namespace {

ReportItem labelAt(double x, double y) {
  ReportItem item;
  item.cellX = Length::inches(x);
  item.cellY = Length::inches(y);
  item.cellWidth = Length::inches(2.625);
  item.cellHeight = Length::inches(1);
  item.textX = item.cellX + Length::twips(90);
  item.textY = item.cellY + Length::twips(90);
  item.textWidth = Length::inches(2.5);
  item.textHeight = Length::inches(0.9);
  item.text = QStringLiteral("Label");
  return item;
}

}  // namespace

TEST(Calibration, MovesEveryLabelsOriginByTheOffsetAndScale) {
  const struct {
    PrinterCalibration calibration;
    double x, y;            // a label's origin, inches
    double movedX, movedY;  // where it goes, inches
  } cases[] = {
      {{}, 0.1875, 0.5, 0.1875, 0.5},
      {{25.4, -12.7, 1, 1}, 0.1875, 0.5, 1.1875, 0},  // one inch right, half an inch up
      {{0, 0, 1.01, 0.99}, 5.6875, 9.5, 5.744375, 9.405},
      {{2.54, 2.54, 1.02, 1.02}, 2.9375, 4.5, 3.09625, 4.69},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calibration.toText().toStdString());
    ReportPage page;
    page.items = {labelAt(c.x, c.y), labelAt(0, 0)};
    const ReportPage moved = c.calibration.apply(page);
    const ReportItem& a = moved.items[0];
    EXPECT_NEAR(a.cellX.toInches(), c.movedX, 1e-6);
    EXPECT_NEAR(a.cellY.toInches(), c.movedY, 1e-6);
    EXPECT_EQ(a.textX - a.cellX, Length::twips(90));  // the text keeps its place in the label
    EXPECT_EQ(a.textY - a.cellY, Length::twips(90));
    EXPECT_EQ(a.cellWidth, page.items[0].cellWidth);
    EXPECT_EQ(a.textHeight, page.items[0].textHeight);
    EXPECT_EQ(a.text, QStringLiteral("Label"));
    // The sheet's corner moves by the offset alone.
    EXPECT_NEAR(moved.items[1].cellX.toInches(), c.calibration.offsetXmm / 25.4, 1e-6);
  }
}

TEST(Calibration, KeptAsTextAndRefusedWhenImplausible) {
  const PrinterCalibration c{-1.5, 0.75, 1.0025, 0.998};
  const auto back = PrinterCalibration::fromText(c.toText());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->toText(), c.toText());
  for (const char* bad : {"", "1;2;3", "x;0;1;1", "0;0;1.5;1", "30;0;1;1", "nan;0;1;1"})
    EXPECT_FALSE(PrinterCalibration::fromText(QString::fromLatin1(bad))) << bad;
}
