/*
 * Checks the PDF writer in three ways: how it prints numbers and text strings, whether a written
 * page looks like Qt's own output, and whether the file reads back. The page's glyph runs are laid
 * out once, against an image set to 600 dpi, and the same runs go to both PdfDocument/PdfContent
 * and QPdfWriter. Any difference between the two rasterised pages therefore comes from the writers
 * alone. The page test also needs pdftoppm, pdftotext, qpdf and mutool on the path.
 */
#include "report/PdfDocument.h"

#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "support/Printers.h"
#include "support/RenderedPdf.h"

using namespace Qt::StringLiterals;
using namespace stelvan;
using stelvan::testing::farDots;
using stelvan::testing::renderedPdfPage;

namespace {

// The cases cover rounding to the given decimals, tiny negatives and negative zero printing as
// "0", and dropped trailing zeros. They also cover whole values with no exponent, e.g. 3e12 at no
// decimals as "3000000000000".
TEST(PdfObjects, NumbersAsPdfWritesThem) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{0, 3, "0"},
               {-0.0004, 3, "0"},
               {1.5, 3, "1.5"},
               {12.3456, 3, "12.346"},
               {-3.1, 3, "-3.1"},
               {100, 3, "100"},
               {0.05, 3, "0.05"},
               {-0.25, 1, "-0.3"},
               {556.24, 1, "556.2"},
               {1e9 + 0.5, 0, "1000000001"},
               {-0.0, 3, "0"},
               {-42, 3, "-42"},
               {3e12, 0, "3000000000000"}};
  for (const auto& c : cases) EXPECT_EQ(PdfObjects::number(c.value, c.decimals), QByteArray(c.text)) << c.value;
  // Parentheses and backslashes get a backslash before them. Non-ASCII text becomes UTF-16BE after
  // the FE FF byte-order mark, and the length 16 is given because the literal holds zero bytes.
  EXPECT_EQ(PdfObjects::textString(u"Labels (May) \\ 1"_s), QByteArray("(Labels \\(May\\) \\\\ 1)"));
  EXPECT_EQ(PdfObjects::textString(u"Müller"_s), QByteArray("(\xFE\xFF\x00M\x00\xFC\x00l\x00l\x00"
                                                            "e\x00r)",
                                                            16));
}

// Layout dots become points by 72 / kDpi, so 600 dots are 72 points, one inch.
constexpr double kDpi = 600;       // where the runs are laid out
constexpr QSizeF kPage(300, 200);  // points

struct Line {
  QString text;
  QFont font;
  QPointF at;  // in points from the page's top left
};

// Lays the text out as one line on the given device, so the runs' glyph positions are in that
// device's dots.
std::vector<QGlyphRun> runsOf(const Line& line, QPaintDevice& device) {
  QTextLayout layout(line.text, QFont(line.font, &device), &device);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  return {runs.begin(), runs.end()};
}

TEST(PdfDocument, AWrittenPageMatchesQtsAndReadsBack) {
  for (const char* tool : {"pdftoppm", "pdftotext", "qpdf", "mutool"})
    ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " is not installed";
  QFont sans(u"Liberation Sans"_s);
  sans.setPointSizeF(11);
  QFont serif(u"Liberation Serif"_s);
  serif.setPointSizeF(14);
  serif.setBold(true);
  QFont hebrew(u"DejaVu Sans"_s);
  hebrew.setPointSizeF(10);
  const std::vector<Line> lines = {
      {u"AVA Tower, 1 Main St. WAVE Yo"_s, sans, {20, 40}},  // kerned pairs
      {u"Dr. Wälti-Ørsted"_s, serif, {20, 80}},
      {u"שלום עולם"_s, hebrew, {20, 120}},
  };
  const QList<QRectF> bars = {{200, 140, 4, 30}, {204, 140, 2, 30}, {210, 140, 6, 30}};
  // The image serves only for its resolution: 600 / 0.0254 is about 23622 dots a metre, and its
  // ten-dot size plays no part.
  QImage device(10, 10, QImage::Format_Grayscale8);
  device.setDotsPerMeterX(qRound(kDpi / 0.0254));
  device.setDotsPerMeterY(qRound(kDpi / 0.0254));

  QTemporaryDir dir;
  const QString ours = dir.filePath(u"ours.pdf"_s), qts = dir.filePath(u"qt.pdf"_s);
  {
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    PdfDocument pages(file, u"Labels"_s);
    PdfContent content(kPage.height());
    for (const Line& line : lines)
      for (const QGlyphRun& run : runsOf(line, device)) content.glyphRun(pages, run, line.at, 72 / kDpi, line.text);
    content.setFill(Qt::black);
    content.fillRects(bars);
    pages.addPage(content, kPage);
    const Outcome finished = pages.finish();
    ASSERT_TRUE(finished.ok()) << qPrintable(finished.failure().reason);
  }
  {
    QPdfWriter writer(qts);
    writer.setResolution(int(kDpi));
    writer.setPageSize(QPageSize(kPage, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (const Line& line : lines)
      for (const QGlyphRun& run : runsOf(line, device)) painter.drawGlyphRun(line.at * kDpi / 72, run);
    for (const QRectF& bar : bars)
      painter.fillRect(QRectF(bar.topLeft() * kDpi / 72, bar.size() * kDpi / 72), Qt::black);
  }

  const QImage mine = renderedPdfPage(ours, 1, dir.filePath(u"ours"_s)),
               theirs = renderedPdfPage(qts, 1, dir.filePath(u"qt"_s));
  ASSERT_FALSE(mine.isNull());
  ASSERT_EQ(mine.size(), theirs.size());
  EXPECT_EQ(farDots(mine, theirs), 0);
  EXPECT_EQ(farDots(theirs, mine), 0);

  QProcess text;
  text.start(u"pdftotext"_s, {ours, u"-"_s});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString read = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(read.contains(u"AVA Tower, 1 Main St. WAVE Yo"_s)) << qPrintable(read);
  EXPECT_TRUE(read.contains(u"Dr. Wälti-Ørsted"_s)) << qPrintable(read);
  // The Hebrew is checked letter by letter rather than as a phrase, so the order in which
  // right-to-left text is extracted does not matter.
  for (const QChar letter : u"שלוםעולם"_s) EXPECT_TRUE(read.contains(letter)) << qPrintable(read);

  QProcess check;
  check.start(u"qpdf"_s, {u"--check"_s, ours});
  ASSERT_TRUE(check.waitForFinished(30000));
  const QString checked = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
  EXPECT_EQ(check.exitCode(), 0) << qPrintable(checked);
  // Both a zero exit code and qpdf's own all-clear message are required.
  EXPECT_TRUE(checked.contains(u"No syntax or stream encoding errors found"_s)) << qPrintable(checked);

  QProcess clean;
  clean.start(u"mutool"_s, {u"clean"_s, ours, dir.filePath(u"clean.pdf"_s)});
  ASSERT_TRUE(clean.waitForFinished(30000));
  EXPECT_EQ(clean.exitCode(), 0);
  // mutool must write nothing to standard error, so even a warning fails the test.
  EXPECT_EQ(clean.readAllStandardError(), QByteArray());
}

}  // namespace
