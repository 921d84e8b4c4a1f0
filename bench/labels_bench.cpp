// 30,000 composed labels to PDF, against the floor: a bare Qt loop drawing
// the same texts at the same places into a QPdfWriter. Target: at most 1.5x.

#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"
#include "preview/Exports.h"
#include "report/ReportRenderer.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kLabels = 30000;

QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  return dir;
}

QSqlDatabase practice() {
  static bool made = false;
  const QString name = QStringLiteral("labels-bench");
  if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
  QSqlDatabase db =
      stelvan::openPracticeDatabase(scratch().filePath(QStringLiteral("p.sqlite")), name, stelvan::Opening::CreateFile);
  if (!made) {
    stelvan::SamplePracticeOptions o;
    o.patients = kLabels;
    o.seed = 9;
    stelvan::createSamplePractice(db, o);
    made = true;
  }
  return db;
}

stelvan::ReportDocument layOut(stelvan::ErrorReporter& reporter) {
  stelvan::LabelJob job;
  job.appPath = QStringLiteral(STELVAN_APP_DATA);
  job.stock = QStringLiteral("1   Avery 5160");
  job.printer.printableWidth = 8.5 * 1440;
  job.print.phone = true;
  stelvan::KeyListSource all(QList<qint64>(kLabels, 0), kLabels);
  stelvan::LabelReport report(job, practice(), &all, reporter);
  return stelvan::runReport(report);
}

double peakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

void BM_ThirtyThousandLabelsToPdf(benchmark::State& state) {
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  practice();
  const QString file = scratch().filePath(QStringLiteral("labels.pdf"));
  for (auto _ : state) {
    const stelvan::ReportDocument doc = layOut(reporter);
    if (stelvan::exportPdf(doc, file)) state.SkipWithError("export failed");
  }
  state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_ThirtyThousandLabelsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloorBareQtPdfLoop(benchmark::State& state) {
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  // The same texts at the same places, composed beforehand: only the drawing is timed.
  const stelvan::ReportDocument doc = layOut(reporter);
  const QString file = scratch().filePath(QStringLiteral("floor.pdf"));
  for (auto _ : state) {
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    const double dpi = writer.logicalDpiX();
    bool first = true;
    for (const stelvan::ReportPage& page : doc.pages) {
      if (!first) writer.newPage();
      first = false;
      for (const stelvan::ReportItem& item : page.items)
        painter.drawText(QRectF(item.textX.toInches() * dpi, item.textY.toInches() * dpi,
                                item.textWidth.toInches() * dpi, item.textHeight.toInches() * dpi),
                         Qt::AlignLeft | Qt::AlignTop, item.text);
    }
  }
}
BENCHMARK(BM_FloorBareQtPdfLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// Template labels against composed ones, 10,000 of each from the same practice: every merge field filled
// (insurance, doctor, appointments, balances) for each patient. Target: at most 4x the composed labels.
constexpr int kTemplateLabels = 10000;

stelvan::ReportDocument layOutTenThousand(stelvan::ErrorReporter& reporter, bool withTemplate) {
  stelvan::LabelJob job;
  job.appPath = QStringLiteral(STELVAN_APP_DATA);
  job.stock = QStringLiteral("1   Avery 5160");
  job.printer.printableWidth = 8.5 * 1440;
  if (withTemplate) job.templateFile = QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf");
  QList<qint64> keys;
  for (int k = 1; k <= kTemplateLabels; ++k) keys << k;
  stelvan::KeyListSource picked(keys, kLabels);
  stelvan::LabelReport report(job, practice(), &picked, reporter);
  return stelvan::runReport(report);
}

void BM_TenThousandLabels(benchmark::State& state) {
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  practice();
  const bool withTemplate = state.range(0) != 0;
  const QString file = scratch().filePath(QStringLiteral("ten-thousand.pdf"));
  for (auto _ : state) {
    const stelvan::ReportDocument doc = layOutTenThousand(reporter, withTemplate);
    if (stelvan::exportPdf(doc, file)) state.SkipWithError("export failed");
  }
  state.counters["us_per_label"] =
      benchmark::Counter(kTemplateLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(withTemplate ? "shipped patient template" : "composed");
}
BENCHMARK(BM_TenThousandLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
