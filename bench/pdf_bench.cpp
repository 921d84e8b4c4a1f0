// A page of labels written as PDF: through Qt's PDF engine, as the run's pages are today, and directly as
// runs of glyphs. The same glyphs, set once, go to both; what is measured is the writing alone.

#include "report/LineFit.h"
#include "report/PdfDocument.h"
#include "report/Typesetter.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kLabelsAPage = 30;  // three across, ten down: a letter sheet of address labels
constexpr double kPageWidth = 612, kPageHeight = 792;

struct Label {
  std::vector<QGlyphRun> runs;  // at the fine resolution, from the label's corner
  QString text;
  QPointF corner;  // in points
};

// A sheet of labels of different names, set as the composed labels are.
std::vector<Label> sheet() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(10);
  stelvan::Typesetter setter(font);
  std::vector<Label> labels;
  for (int i = 0; i < kLabelsAPage; ++i) {
    Label label;
    label.text = QStringLiteral("Dr. Ann %1 Lee-Smith\n%2 Main Street, Apt %3\nSpringfield, IL 627%4\nAccount %5")
                     .arg(QChar(u'A' + i % 26))
                     .arg(100 + i * 37)
                     .arg(i + 1)
                     .arg(10 + i)
                     .arg(20417 + i * 311);
    const stelvan::Typesetter::Lines lines = setter.set(label.text, 160, 200);
    label.runs = lines.runs;
    label.corner = QPointF(14 + (i % 3) * 198, 36 + (i / 3) * 72);
    labels.push_back(std::move(label));
  }
  return labels;
}

void BM_PagesThroughQtsPdfEngine(benchmark::State& state) {
  const std::vector<Label> labels = sheet();
  for (auto _ : state) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    const double scale = 600 / stelvan::kFineDpi;
    for (int page = 0; page < state.range(0); ++page) {
      if (page > 0) writer.newPage();
      for (const Label& label : labels) {
        painter.save();
        painter.translate(label.corner * 600 / 72);
        painter.scale(scale, scale);
        for (const QGlyphRun& run : label.runs) painter.drawGlyphRun(QPointF(), run);
        painter.restore();
      }
    }
    painter.end();
    state.counters["bytes"] = static_cast<double>(out.size());
  }
}
BENCHMARK(BM_PagesThroughQtsPdfEngine)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PagesWrittenDirectly(benchmark::State& state) {
  const std::vector<Label> labels = sheet();
  for (auto _ : state) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    stelvan::PdfDocument pages(out, QStringLiteral("Labels"));
    const double scale = 72 / stelvan::kFineDpi;
    for (int page = 0; page < state.range(0); ++page) {
      stelvan::PdfContent content(kPageHeight);
      for (const Label& label : labels)
        for (const QGlyphRun& run : label.runs) content.glyphRun(pages, run, label.corner, scale, label.text);
      pages.addPage(content, QSizeF(kPageWidth, kPageHeight));
    }
    if (!pages.finish().ok()) state.SkipWithError("the PDF was not written");
    state.counters["bytes"] = static_cast<double>(out.size());
  }
}
BENCHMARK(BM_PagesWrittenDirectly)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
