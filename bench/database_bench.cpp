// The practice database at a large practice's size: generating it, opening
// the whole patient list, and the label report's one-patient lookups.
// PostgreSQL runs need STELVAN_TEST_PG_URL (./run.sh test prints how it starts one).

#include "BenchPractice.h"
#include "database/Recordset.h"
#include "labels/LabelQueries.h"
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Lookups draw keys from 1 through this number, and the whole-list benchmark expects exactly this
// many rows.
constexpr int kPatients = 100000;

// Engine 0 is a SQLite file inside the given directory; engine 1 is the URL from the environment,
// which available() checks first so an empty one never reaches the open.
QString target(int engine, const QTemporaryDir& dir) {
  return engine == 0 ? dir.filePath(QStringLiteral("practice.sqlite")) : qEnvironmentVariable("STELVAN_TEST_PG_URL");
}

// One generated practice per engine, shared by the reading benchmarks.
QSqlDatabase practice(int engine) {
  // Static, so the file lasts the whole run; made is indexed by engine, so engine must be 0 or 1,
  // and keeps the sample data to one generation per engine.
  static QTemporaryDir dir;
  static bool made[2] = {false, false};
  const QString name = QStringLiteral("bench%1").arg(engine);
  // A connection already registered under this name is reused as it stands, so later benchmarks
  // read the practice the first call generated.
  if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
  QSqlDatabase db = stelvan::bench::openedPractice(target(engine, dir), name, stelvan::Opening::CreateFile);
  if (!made[engine]) {
    stelvan::SamplePracticeOptions o;
    o.patients = kPatients;
    // A fixed seed, so every run reads the same practice.
    o.seed = 11;
    stelvan::createSamplePractice(db, o);
    made[engine] = true;
  }
  return db;
}

// A PostgreSQL run with no URL set is marked skipped and the caller returns at once; SQLite always
// runs.
bool available(benchmark::State& state, int engine) {
  if (engine == 1 && qEnvironmentVariable("STELVAN_TEST_PG_URL").isEmpty()) {
    state.SkipWithError("STELVAN_TEST_PG_URL not set");
    return false;
  }
  return true;
}

void BM_Generate100kPatients(benchmark::State& state) {
  const int engine = static_cast<int>(state.range(0));
  if (!available(state, engine)) return;
  // A directory and connection of its own (named gen0 or gen1), so generating never touches the
  // practice the reading benchmarks share.
  QTemporaryDir dir;
  QSqlDatabase db = stelvan::bench::openedPractice(target(engine, dir), QStringLiteral("gen%1").arg(engine),
                                                   stelvan::Opening::CreateFile);
  for (auto _ : state) {
    stelvan::SamplePracticeOptions o;
    o.patients = kPatients;
    // DoNotOptimize on the postings count keeps the generation's result from being thrown away.
    benchmark::DoNotOptimize(stelvan::createSamplePractice(db, o).postings);
  }
  db.close();
}
// One iteration, reported in seconds: a single generation of 100,000 patients is the whole
// measurement.
BENCHMARK(BM_Generate100kPatients)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OpenPatientList(benchmark::State& state) {
  const int engine = static_cast<int>(state.range(0));
  if (!available(state, engine)) return;
  const QSqlDatabase db = practice(engine);
  for (auto _ : state) {
    // The label query with no keys returns the whole list; any count other than kPatients marks
    // the run as failed.
    const stelvan::Recordset rs = stelvan::Recordset::open(db, stelvan::buildLabelSQL(stelvan::ListKind::Patients));
    if (rs.recordCount() != kPatients) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_OpenPatientList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TenThousandPatientLookups(benchmark::State& state) {
  const int engine = static_cast<int>(state.range(0));
  if (!available(state, engine)) return;
  const QSqlDatabase db = practice(engine);
  // Seeded with 5, so every run looks up the same sequence of patients.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(1, kPatients);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      const stelvan::Recordset rs =
          stelvan::Recordset::open(db, stelvan::buildLabelSQL(stelvan::ListKind::Patients, {pick(rng)}));
      benchmark::DoNotOptimize(rs.recordCount());
    }
  }
}
BENCHMARK(BM_TenThousandPatientLookups)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same lookups as the label report makes them: one statement prepared once, run with each key.
// Target: PostgreSQL within 2x SQLite.
void BM_TenThousandPreparedPatientLookups(benchmark::State& state) {
  const int engine = static_cast<int>(state.range(0));
  if (!available(state, engine)) return;
  const QSqlDatabase db = practice(engine);
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(1, kPatients);
  // Built with key 1 only to get the statement's text; the prepared lookup binds each picked key
  // in its place.
  const stelvan::SqlStatement byKey = stelvan::buildLabelSQL(stelvan::ListKind::Patients, {1});
  stelvan::PreparedStatement lookup(db, byKey.text);
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      const stelvan::Recordset rs = lookup.open({pick(rng)});
      // Each picked key must find exactly one patient, or the run is marked failed.
      if (rs.recordCount() != 1) state.SkipWithError("patient not found");
    }
  }
  state.SetLabel(engine == 0 ? "SQLite" : "PostgreSQL");
}
BENCHMARK(BM_TenThousandPreparedPatientLookups)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
