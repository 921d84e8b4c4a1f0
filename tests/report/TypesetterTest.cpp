// Labels set from kept words and kerned pairs come out glyph for glyph where shaping each line whole puts them.

#include "report/LineFit.h"
#include "report/Typesetter.h"

#include <QFont>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <algorithm>
#include <tuple>
#include <vector>

using namespace stelvan;

namespace {

using Placed = std::tuple<QString, quint32, double, double>;  // font, glyph, x, y

std::vector<Placed> placed(const std::vector<QGlyphRun>& runs) {
  std::vector<Placed> out;
  for (const QGlyphRun& run : runs) {
    const QString font = run.rawFont().familyName() + QLatin1Char(' ') + run.rawFont().styleName();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    for (qsizetype g = 0; g < glyphs.size(); ++g) out.emplace_back(font, glyphs[g], at[g].x(), at[g].y());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The line shaped whole, as QPainter::drawText would, with its baseline at y.
std::vector<Placed> shapedWhole(const QString& line, const QFont& font, double y) {
  QTextLayout layout(line, QFont(font, &fineDevice()), &fineDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine l = layout.createLine();
  layout.endLayout();
  std::vector<QGlyphRun> runs;
  for (QGlyphRun run : layout.glyphRuns()) {
    QList<QPointF> at = run.positions();
    for (QPointF& p : at) p.ry() += y - l.ascent();
    run.setPositions(at);
    runs.push_back(run);
  }
  return placed(runs);
}

}  // namespace

TEST(Typesetter, EveryLineComesOutAsShapingItWholeWould) {
  const QStringList lines = {
      QStringLiteral("Rev. William J Adams"),
      QStringLiteral("5962 Oak Ave"),  // a space before a kerned pair, "Av"
      QStringLiteral("Tallahassee, FL 32301-9899"),
      QStringLiteral("AVAWAY To Yvonne, LTA"),
      QStringLiteral("Apt 31F"),
      QStringLiteral("  two  spaces and a trailing one "),
      QStringLiteral("Office of Dr. Griffin"),         // ligatures, where the font has them
      QString::fromUtf8("Mrs. Siobhán Ñúñez-Zürich"),  // Latin-1 letters
      QString::fromUtf8("Jose\u0301 Marti\u0301"),     // combining marks: shaped whole
      QString::fromUtf8("山田 太郎 Tokyo"),            // a fallback font
      QString::fromUtf8("שלום Shalom"),                // right to left
      QStringLiteral("Tab\tstop"),
      QStringLiteral("1234 5678 90-11 #7"),
  };
  for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")}) {
    QFont font(family);
    font.setPointSizeF(10);
    Typesetter setter(font);
    for (int pass = 0; pass < 2; ++pass) {  // the second time from the words it kept
      for (const QString& line : lines) {
        const Typesetter::Lines set = setter.set(line, 150, 200);
        EXPECT_EQ(placed(set.runs), shapedWhole(line, font, 150)) << qPrintable(family) << ": " << qPrintable(line);
      }
    }
  }
}

TEST(Typesetter, LinesStepDownFromTheFirstBaselineAndTheWidestIsKnown) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(12);
  Typesetter setter(font);
  const QString text = QStringLiteral("Short\n\nA much longer line\n\n");
  const Typesetter::Lines set = setter.set(text, 100, 250);
  std::vector<Placed> expected = shapedWhole(QStringLiteral("Short"), font, 100);
  const std::vector<Placed> third = shapedWhole(QStringLiteral("A much longer line"), font, 600);
  expected.insert(expected.end(), third.begin(), third.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(placed(set.runs), expected);
  EXPECT_EQ(set.lastBaseline, 600);  // the empty lines after it show nothing
  double longest = 0;                // where the last glyph of the longest line starts
  for (const Placed& p : expected) longest = std::max(longest, std::get<2>(p));
  EXPECT_GT(set.widest, longest);
  EXPECT_LT(set.widest, longest + QRawFont::fromFont(QFont(font, &fineDevice())).pixelSize());

  const Typesetter::Lines none = setter.set(QString(), 100, 250);
  EXPECT_TRUE(none.runs.empty());
  EXPECT_EQ(none.widest, 0);
}

// A label in an underlined, struck-out font is lined under and through every line that shows anything, each
// as long as its line, also where a fallback face sets part of it.
TEST(Typesetter, AnUnderlinedFontLinesEveryLineAsLongAsItIs) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(12);
  font.setUnderline(true);
  font.setStrikeOut(true);
  Typesetter setter(font);
  const Typesetter::Lines set = setter.set(QStringLiteral("Short\n\nA longer line \u5c71\u7530"), 100, 250);
  for (const QGlyphRun& run : set.runs) EXPECT_FALSE(run.underline() || run.strikeOut());  // not twice
  ASSERT_EQ(set.decorations.size(), 4u);
  const QRectF under1 = set.decorations[0], through1 = set.decorations[1];
  const QRectF under3 = set.decorations[2], through3 = set.decorations[3];
  EXPECT_GT(under1.top(), 100);  // below the first baseline
  EXPECT_LT(through1.bottom(), 100);
  EXPECT_GT(through1.top(), 100 - QRawFont::fromFont(QFont(font, &fineDevice())).ascent());
  EXPECT_GT(under3.top(), 600);
  EXPECT_LT(through3.bottom(), 600);
  EXPECT_GT(under1.height(), 0);
  for (const QRectF& line : set.decorations) EXPECT_EQ(line.left(), 0);
  EXPECT_EQ(under1.width(), through1.width());
  EXPECT_EQ(under3.width(), set.widest);
  EXPECT_LT(under1.width(), set.widest / 2);

  font.setUnderline(false);
  font.setStrikeOut(false);
  EXPECT_TRUE(Typesetter(font).set(QStringLiteral("Plain"), 100, 250).decorations.empty());
}
