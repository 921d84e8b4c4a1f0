// Which lines a label keeps, and where every device draws them.

#include "report/LineFit.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"
#include "richtext/RichLines.h"
#include "richtext/RtfReader.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextDocument>
#include <QTextItem>

#include <gtest/gtest.h>

#include "support/Printers.h"
#include "support/RecordingDevice.h"

#include <cmath>

using namespace stelvan;
using namespace Qt::StringLiterals;

namespace {

// Labels of fixed texts in a one-inch-high label, one column.
class FixedTexts final : public Report {
 public:
  explicit FixedTexts(QStringList texts) : texts_(std::move(texts)) {
    printWidth = Length::inches(3);
    detailHeight = Length::inches(1);
    mainLabel.height = Length::inches(1);
    mainLabel.width = Length::inches(3);
    mainLabel.font.name = QStringLiteral("Liberation Sans");
    mainLabel.font.points = 12;
  }
  void fetchData(bool& eof) override { eof = next_ >= texts_.size(); }
  LayoutAction detailFormat() override {
    mainLabel.text = texts_[next_++];
    return LayoutAction::PrintAndMoveOn;
  }

 private:
  QStringList texts_;
  qsizetype next_ = 0;
};

QString lines(int n) {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << QStringLiteral("Line %1").arg(i);
  return out.join(QLatin1Char('\n'));
}

// Where text is drawn: the box of each text's ink, in hundredths of an inch from the page's corner (finer
// than any device here can place a line apart from rounding).
QStringList inkDrawn(const ReportDocument& doc, double dpi) {
  stelvan::testing::RecordingDevice device(dpi);
  QStringList drawn;
  device.onShape = [&](QPainter& painter, const QPainterPath& path) {
    const QRectF ink = painter.transform().map(path).boundingRect();
    auto at = [dpi](double dots) { return QString::number(std::round(dots / dpi * 100)); };
    drawn << QStringList{at(ink.left()), at(ink.top()), at(ink.right()), at(ink.bottom())}.join(u' ');
  };
  {
    QPainter painter(&device);
    paintReportPage(painter, doc, 0, dpi);
  }
  return drawn;
}

}  // namespace

TEST(LineFit, WholeLinesOnly) {
  const LineMetrics m{Length::points(10), Length::points(12), Length::points(14)};
  struct Case {
    double points;
    int fit;
  };
  for (const Case c : {Case{0, 0}, Case{11.9, 0}, Case{12, 1}, Case{25.9, 1}, Case{26, 2}, Case{72, 5}})
    EXPECT_EQ(linesThatFit(Length::points(c.points), m), c.fit) << c.points;
  EXPECT_EQ(linesThatFit(Length::points(72), LineMetrics{}), 0);
}

TEST(LineFit, ALabelKeepsTheLinesThatFitWholeAndIsCounted) {
  FixedTexts report({lines(3), lines(12), lines(3) + QStringLiteral("\n\n\n\n\n\n\n\n\n\n")});
  const ReportDocument doc = runReport(report);
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto& items = doc.pages[0].items;
  ASSERT_EQ(items.size(), 3u);
  FontSpec smallest = report.mainLabel.font;
  smallest.points = 6;
  const int fit = linesThatFit(Length::inches(1), lineMetricsOf(smallest));
  ASSERT_GT(fit, 3);
  ASSERT_LT(fit, 12);
  EXPECT_EQ(items[0].text, lines(3));
  EXPECT_EQ(items[1].text, lines(fit));  // never half a line, and only after shrinking to 6 pt
  EXPECT_TRUE(items[1].linesLeftOut);
  EXPECT_TRUE(items[2].text.startsWith(lines(3)));
  EXPECT_FALSE(items[2].linesLeftOut);
  EXPECT_EQ(doc.labelsWithLinesLeftOut, 1);  // empty lines lost are no loss
}

TEST(LineFit, TypeShrinksUntilTheLinesFit) {
  // 12 pt on a label an inch tall: five lines fit as set, ten at the smallest size.
  const struct {
    int lines;
    double pointsAtMost;  // the size the label is set in, at most
    double pointsAtLeast;
    bool linesLeftOut;
  } cases[] = {
      {3, 12, 12, false},  // fits: untouched
      {6, 11.5, 9, false},
      {9, 8, 6, false},
      {20, 6, 6, true},  // cannot fit: the smallest size, and marked
  };
  for (const auto& c : cases) {
    FixedTexts report({lines(c.lines)});
    const ReportDocument doc = runReport(report);
    ASSERT_EQ(doc.pages.size(), 1u);
    const ReportItem& item = doc.pages[0].items.at(0);
    const double points = doc.fonts.at(static_cast<size_t>(item.font)).points;
    EXPECT_LE(points, c.pointsAtMost) << c.lines;
    EXPECT_GE(points, c.pointsAtLeast) << c.lines;
    EXPECT_EQ(item.linesLeftOut, c.linesLeftOut) << c.lines;
    if (!c.linesLeftOut) {
      EXPECT_EQ(item.text, lines(c.lines)) << c.lines;
    }
    EXPECT_EQ(doc.fonts.front().points, 12);  // the report's own font stays first
  }
}

TEST(LineFit, EveryResolutionDrawsTheSameLinesAtTheSamePlaces) {
  FixedTexts report({lines(12), lines(2)});
  const ReportDocument doc = runReport(report);
  const QStringList pdf = inkDrawn(doc, 1200);
  ASSERT_FALSE(pdf.isEmpty());
  // The preview's zooms from 50% to 400% of a 96-dpi screen.
  for (double dpi : {48.0, 96.0, 120.0, 144.0, 240.0, 384.0}) EXPECT_EQ(inkDrawn(doc, dpi), pdf) << dpi;
}

QByteArray rtfText(const QString& text) {
  QByteArray out;
  for (const QChar c : text)
    out += c.unicode() < 128 ? QByteArray(1, char(c.unicode())) : "\\u" + QByteArray::number(c.unicode()) + "?";
  return out;
}

// Accents stacked on a letter reach far above its line: however far, no ink leaves the label's cell, whether
// the label is composed or a template's paragraphs.
TEST(LineFit, StackedAccentsNeverInkOutsideTheCell) {
  QString marks;
  for (int i = 0; i < 12; ++i) marks += u"\u0302\u0303\u0301\u0300"_s;
  const QString stacked = u"A"_s + marks + u" Bo"_s + QString(40, QChar(0x0323));
  FixedTexts report({stacked});
  report.mainLabel.font.name = u"DejaVu Sans"_s;  // which stacks dots below a letter one under another
  ReportDocument doc = runReport(report);
  ASSERT_EQ(doc.pages.size(), 1u);
  ASSERT_EQ(doc.pages[0].items.size(), 1u);
  // Away from the sheet's edges, where nothing else would cut the ink short.
  ReportItem& composed = doc.pages[0].items[0];
  for (Length* l : {&composed.cellX, &composed.textX}) *l = *l + Length::inches(1);
  ReportDocument rich = doc;
  {
    QTextDocument text;
    ASSERT_TRUE(
        readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\f0\\fs24 " + rtfText(stacked) + "\\par}", text));
    ReportItem& item = rich.pages[0].items[0];
    item.isRtf = true;
    item.lines = std::make_shared<const RichLines>(richLinesOf(text));
  }
  constexpr double kDpi = 150;
  for (const ReportDocument* d : {&doc, &rich}) {
    const ReportItem& item = d->pages[0].items[0];
    // The page an inch down a larger image, so that ink above it shows.
    QImage page(int(8.5 * kDpi), int(4 * kDpi), QImage::Format_Grayscale8);
    page.fill(Qt::white);
    {
      QPainter painter(&page);
      painter.translate(0, kDpi);
      paintReportPage(painter, *d, 0, kDpi);
    }
    const QRect cell(int(item.cellX.toInches() * kDpi), int((item.cellY.toInches() + 1) * kDpi),
                     int(std::ceil(item.cellWidth.toInches() * kDpi)),
                     int(std::ceil(item.cellHeight.toInches() * kDpi)));
    int inked = 0, outside = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) (cell.adjusted(-1, -1, 1, 1).contains(x, y) ? inked : outside)++;
    EXPECT_GT(inked, 0) << (d == &rich ? "template" : "composed");
    EXPECT_EQ(outside, 0) << (d == &rich ? "template" : "composed");
  }
}
