// The patient grid at a large practice's size. Targets: load < 1 s,
// Find Next across the grid < 50 ms, select all < 100 ms, sort < 300 ms.

#include "BenchPractice.h"
#include "grid/GridLayout.h"
#include "grid/RecordGrid.h"
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"
#include "view/FindRecords.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Patients in the generated practice every grid benchmark loads.
constexpr int kPatients = 100000;

// The static directory keeps the file for the whole run, and a connection already named grid-bench
// is reused, so the practice is generated once.
QSqlDatabase practice() {
  static QTemporaryDir dir;
  const QString name = QStringLiteral("grid-bench");
  if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
  QSqlDatabase db =
      stelvan::bench::openedPractice(dir.filePath(QStringLiteral("p.sqlite")), name, stelvan::Opening::CreateFile);
  stelvan::SamplePracticeOptions o;
  o.patients = kPatients;
  // A fixed seed, so every run sorts, groups and searches the same rows.
  o.seed = 21;
  stelvan::createSamplePractice(db, o);
  return db;
}

// The shipped patient layout, read again from the application data on every call.
stelvan::GridLayout patientLayout() {
  return *stelvan::readGridLayout(QStringLiteral(STELVAN_APP_DATA "/defaults/TPatientLabels.lyt"));
}

void BM_LoadPatientGrid(benchmark::State& state) {
  const QSqlDatabase db = practice();
  const stelvan::GridLayout layout = patientLayout();
  for (auto _ : state) {
    stelvan::RecordGrid grid;
    // A new grid each pass, so the time covers loading every row from nothing.
    if (!grid.loadLayout(layout, db)) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadPatientGrid)->Unit(benchmark::kMillisecond);

void BM_FindNextAcrossTheGrid(benchmark::State& state) {
  stelvan::RecordGrid grid;
  // Loaded once, outside the timing: only the search is measured.
  if (!grid.loadLayout(patientLayout(), practice())) state.SkipWithError("load failed");
  for (auto _ : state) {
    // Reset each pass, so every search starts from the same state.
    int last = 0;
    bool fresh = true;
    // No patient is called this: the search visits every row, then wraps once.
    benchmark::DoNotOptimize(findInGrid(grid, QStringLiteral("firstnam like string and lastnam like string"),
                                        QStringLiteral("nobody, none"), last, fresh));
  }
}
BENCHMARK(BM_FindNextAcrossTheGrid)->Unit(benchmark::kMillisecond);

void BM_SelectAll(benchmark::State& state) {
  stelvan::RecordGrid grid;
  if (!grid.loadLayout(patientLayout(), practice())) state.SkipWithError("load failed");
  for (auto _ : state) {
    grid.selectAllRows();
    // Clearing is left out of the timing, so each pass measures selecting every row from none
    // selected.
    state.PauseTiming();
    grid.clearRowSelection();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_SortByLastName(benchmark::State& state) {
  stelvan::RecordGrid grid;
  if (!grid.loadLayout(patientLayout(), practice())) state.SkipWithError("load failed");
  // The direction alternates between 1 and -1, so consecutive passes sort opposite ways.
  int flip = 1;
  for (auto _ : state) {
    grid.setSortKeys({{QStringLiteral("LastNam"), flip}});
    flip = -flip;
  }
}
BENCHMARK(BM_SortByLastName)->Unit(benchmark::kMillisecond);

void BM_GroupByState(benchmark::State& state) {
  stelvan::RecordGrid grid;
  if (!grid.loadLayout(patientLayout(), practice())) state.SkipWithError("load failed");
  // Groups the loaded rows by State on each pass.
  for (auto _ : state) grid.setGroupKeys({{QStringLiteral("State"), 1}}, false);
}
BENCHMARK(BM_GroupByState)->Unit(benchmark::kMillisecond);

}  // namespace
