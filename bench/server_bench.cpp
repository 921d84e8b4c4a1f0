// A practice on the server against the same practice in a file, as whole processes in one run: the batch
// tool printing 100,000 composed labels, and 10,000 labels from the shipped patient template, on each
// engine (targets: the server's time at most 1.5x the file's; its peak memory at most 1.25x the file's
// plus 10 MB); and 300,000 composed labels from the server (peak memory below 150 MB).
// Needs STELVAN_TEST_PG_URL; the server practices are made once and kept in databases of their own.

#include "BenchPractice.h"
#include "WholeProcess.h"
#include "database/Recordset.h"
#include "practice/PracticeDatabase.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using stelvan::bench::Measured;
using stelvan::bench::runProcess;

QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  return dir;
}

QString serverUrl() { return qEnvironmentVariable("STELVAN_TEST_PG_URL"); }

// The sample practice of this many patients, the same on both engines: a file made for this run, or a
// database of the server kept from an earlier run when it holds that many.
QString practice(bool server, int patients) {
  if (!server) {
    const QString file = scratch().filePath(u"practice-%1.sqlite"_s.arg(patients));
    if (!QFile::exists(file))
      runProcess(QStringLiteral(STELVAN_BIN_DIR "/stelvan-sampledb"),
                 {u"--out"_s, file, u"--patients"_s, QString::number(patients), u"--seed"_s, u"9"_s});
    return file;
  }
  QUrl url(serverUrl());
  const QString name = u"stelvan_bench_%1"_s.arg(patients);
  url.setPath(QLatin1Char('/') + name);
  int held = 0;
  {
    QUrl admin(serverUrl());
    admin.setPath(u"/postgres"_s);
    QSqlDatabase db = stelvan::bench::openedPractice(admin.toString(), u"bench-admin"_s);
    if (stelvan::Recordset::open(db, {u"SELECT COUNT(*) AS n FROM pg_database WHERE datname = ?"_s, {name}})
            .integer(u"n"_s)
            .value_or(0) == 0)
      stelvan::Recordset::execute(db, {u"CREATE DATABASE "_s + name, {}});
    else {
      QSqlDatabase practiceDb = stelvan::bench::openedPractice(url.toString(), u"bench-count"_s);
      try {
        held = static_cast<int>(stelvan::Recordset::open(practiceDb, {u"SELECT COUNT(*) AS n FROM Identfil"_s, {}})
                                    .integer(u"n"_s)
                                    .value_or(0));
      } catch (const stelvan::DatabaseError&) {
      }
      practiceDb.close();
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(u"bench-count"_s);
  QSqlDatabase::removeDatabase(u"bench-admin"_s);
  if (held != patients)
    runProcess(
        QStringLiteral(STELVAN_BIN_DIR "/stelvan-sampledb"),
        {u"--out"_s, url.toString(), u"--replace"_s, u"--patients"_s, QString::number(patients), u"--seed"_s, u"9"_s});
  return url.toString();
}

QStringList job(const QString& database, const QStringList& what) {
  return QStringList{u"--app-path"_s,
                     QStringLiteral(STELVAN_APP_DATA),
                     u"--database"_s,
                     database,
                     u"--stock"_s,
                     u"1"_s,
                     u"--kind"_s,
                     u"patients"_s,
                     u"--phone"_s,
                     u"--out"_s,
                     scratch().filePath(u"labels.pdf"_s)} +
         what;
}

// The same job on both engines, turn about, each iteration.
void serverAgainstFile(benchmark::State& state, int patients, const QStringList& what) {
  if (serverUrl().isEmpty()) {
    state.SkipWithError("STELVAN_TEST_PG_URL not set");
    return;
  }
  const QString file = practice(false, patients), server = practice(true, patients);
  double fileSeconds = 0, serverSeconds = 0, fileMiB = 0, serverMiB = 0;
  int runs = 0;
  for (auto _ : state) {
    const Measured onFile = runProcess(QStringLiteral(STELVAN_LABELS_TOOL), job(file, what));
    const Measured onServer = runProcess(QStringLiteral(STELVAN_LABELS_TOOL), job(server, what));
    if (onFile.code != 0 || onServer.code != 0) {
      state.SkipWithError("the batch tool failed");
      return;
    }
    fileSeconds += onFile.seconds;
    serverSeconds += onServer.seconds;
    fileMiB = std::max(fileMiB, onFile.peakMiB);
    serverMiB = std::max(serverMiB, onServer.peakMiB);
    ++runs;
  }
  if (runs == 0) return;
  state.counters["file_s"] = fileSeconds / runs;
  state.counters["server_s"] = serverSeconds / runs;
  state.counters["time_ratio"] = serverSeconds / fileSeconds;
  state.counters["file_MiB"] = fileMiB;
  state.counters["server_MiB"] = serverMiB;
  state.counters["server_MiB_limit"] = 1.25 * fileMiB + 10;
}

void BM_ServerAgainstFile100000Composed(benchmark::State& state) { serverAgainstFile(state, 100000, {u"--all"_s}); }
BENCHMARK(BM_ServerAgainstFile100000Composed)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(2);

void BM_ServerAgainstFile10000FromTheTemplate(benchmark::State& state) {
  QFile keys(scratch().filePath(u"keys.txt"_s));
  if (keys.open(QIODevice::WriteOnly))
    for (int k = 1; k <= 10000; ++k) keys.write(QByteArray::number(k) + '\n');
  keys.close();
  serverAgainstFile(state, 100000,
                    {u"--keys-file"_s, keys.fileName(), u"--template"_s,
                     QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf")});
}
BENCHMARK(BM_ServerAgainstFile10000FromTheTemplate)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_Server300000Composed(benchmark::State& state) {
  if (serverUrl().isEmpty()) {
    state.SkipWithError("STELVAN_TEST_PG_URL not set");
    return;
  }
  const QString server = practice(true, 300000);
  Measured most;
  for (auto _ : state) {
    const Measured m = runProcess(QStringLiteral(STELVAN_LABELS_TOOL), job(server, {u"--all"_s}));
    if (m.code != 0) {
      state.SkipWithError("the batch tool failed");
      return;
    }
    most.peakMiB = std::max(most.peakMiB, m.peakMiB);
  }
  state.counters["server_MiB"] = most.peakMiB;
  state.counters["server_MiB_limit"] = 150;
}
BENCHMARK(BM_Server300000Composed)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
