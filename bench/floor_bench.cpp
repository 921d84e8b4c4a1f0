// The batch tool against the floor, as whole processes in one run, on the sample practice in a file:
// 30,000 composed labels to PDF against bare-label-loop drawing the same lines from a file (target: at
// most 0.5x); 10,000 labels from the shipped patient template against 10,000 composed ones (at most 1.5x);
// 3,000 labels with a QR code each against the same without (at most 1.3x); 300,000 composed labels (peak
// memory below 150 MB, time within 1.15x of ten times 30,000).

#include "WholeProcess.h"
#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"
#include "labels/LabelCatalogue.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

using stelvan::bench::Measured;
using stelvan::bench::runProcess;

const QString kStock = u"1"_s;

QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  return dir;
}

QString practice(int patients) {
  const QString file = scratch().filePath(u"practice-%1.sqlite"_s.arg(patients));
  if (!QFile::exists(file))
    runProcess(QStringLiteral(STELVAN_BIN_DIR "/stelvan-sampledb"),
               {u"--out"_s, file, u"--patients"_s, QString::number(patients), u"--seed"_s, u"9"_s});
  return file;
}

QStringList labels(const QString& database, const QString& out, const QStringList& what) {
  return QStringList{u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA),
                     u"--database"_s, database,
                     u"--stock"_s,    kStock,
                     u"--kind"_s,     u"patients"_s,
                     u"--out"_s,      out} +
         what;
}

Measured labelsTool(const QStringList& args) { return runProcess(QStringLiteral(STELVAN_LABELS_TOOL), args); }

// Best of the iterations: the floor and the tool run turn about, so a busy moment costs both alike.
struct Best {
  double seconds = 1e9;
  double peakMiB = 0;
  void take(const Measured& m) {
    seconds = std::min(seconds, m.seconds);
    peakMiB = std::max(peakMiB, m.peakMiB);
  }
};

void BM_ThirtyThousandAgainstTheBareLoop(benchmark::State& state) {
  const QString db = practice(30000);
  // The records the floor draws: the tool's own lines of each label, read from a file.
  const QString records = scratch().filePath(u"records.txt"_s);
  labelsTool(labels(db, records, {u"--all"_s, u"--field-delimiter"_s, u"|"_s}));
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  const stelvan::LabelGeometry g =
      stelvan::getLabelGeometry(QStringLiteral(STELVAN_APP_DATA), u"1   Avery 5160"_s, reporter);
  auto inches = [](stelvan::Length l) { return QString::number(l.toInches(), 'f', 4); };
  const QStringList floorArgs = {records,
                                 scratch().filePath(u"floor.pdf"_s),
                                 QString::number(g.across),
                                 QString::number(g.down),
                                 inches(g.sideMargin),
                                 inches(g.topMargin),
                                 inches(g.acrossPitch),
                                 inches(g.downPitch),
                                 u"Arial"_s,
                                 u"10"_s};
  Best floor, tool;
  for (auto _ : state) {
    floor.take(runProcess(QStringLiteral(STELVAN_FLOOR_TOOL), floorArgs));
    tool.take(labelsTool(labels(db, scratch().filePath(u"labels.pdf"_s), {u"--all"_s})));
  }
  state.counters["floor_s"] = floor.seconds;
  state.counters["labels_s"] = tool.seconds;
  state.counters["ratio"] = tool.seconds / floor.seconds;
  // The file is to be no larger than the floor's.
  state.counters["floor_bytes"] = static_cast<double>(QFileInfo(floorArgs[1]).size());
  state.counters["labels_bytes"] = static_cast<double>(QFileInfo(scratch().filePath(u"labels.pdf"_s)).size());
}
BENCHMARK(BM_ThirtyThousandAgainstTheBareLoop)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(5);

// A keys file naming the first `count` patients.
QString firstKeys(int count) {
  const QString keys = scratch().filePath(u"keys-%1.txt"_s.arg(count));
  QFile out(keys);
  if (out.open(QIODevice::WriteOnly))
    for (int k = 1; k <= count; ++k) out.write(QByteArray::number(k) + '\n');
  return keys;
}

// Two jobs run turn about, each at its best: their seconds under the names given, and the second's ratio
// to the first.
void turnAbout(benchmark::State& state, const char* firstName, const QStringList& first, const char* secondName,
               const QStringList& second) {
  Best one, other;
  for (auto _ : state) {
    one.take(labelsTool(first));
    other.take(labelsTool(second));
  }
  state.counters[firstName] = one.seconds;
  state.counters[secondName] = other.seconds;
  state.counters["ratio"] = other.seconds / one.seconds;
}

void BM_TenThousandFromTheTemplateAgainstComposed(benchmark::State& state) {
  const QString db = practice(30000);
  const QString keys = firstKeys(10000);
  const QString pdf = scratch().filePath(u"ten-thousand.pdf"_s);
  turnAbout(state, "composed_s", labels(db, pdf, {u"--keys-file"_s, keys}), "template_s",
            labels(db, pdf,
                   {u"--keys-file"_s, keys, u"--template"_s,
                    QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf")}));
}
BENCHMARK(BM_TenThousandFromTheTemplateAgainstComposed)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(5);

void BM_ThreeThousandWithAQrCodeAgainstWithout(benchmark::State& state) {
  const QString db = practice(30000);
  const QString keys = firstKeys(3000);
  const QString pdf = scratch().filePath(u"qr.pdf"_s);
  turnAbout(state, "plain_s", labels(db, pdf, {u"--keys-file"_s, keys}), "qr_s",
            labels(db, pdf, {u"--keys-file"_s, keys, u"--barcode"_s, u"qr"_s}));
}
BENCHMARK(BM_ThreeThousandWithAQrCodeAgainstWithout)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(5);

void BM_ThreeHundredThousandAgainstTenTimesThirty(benchmark::State& state) {
  const QString small = practice(30000), large = practice(300000);
  const QString pdf = scratch().filePath(u"many.pdf"_s);
  Best thirty, threeHundred;
  for (auto _ : state) {
    thirty.take(labelsTool(labels(small, pdf, {u"--all"_s})));
    threeHundred.take(labelsTool(labels(large, pdf, {u"--all"_s})));
  }
  state.counters["thirty_thousand_s"] = thirty.seconds;
  state.counters["three_hundred_thousand_s"] = threeHundred.seconds;
  state.counters["linearity"] = threeHundred.seconds / (10 * thirty.seconds);
  state.counters["peak_MiB"] = std::max(thirty.peakMiB, threeHundred.peakMiB);
}
BENCHMARK(BM_ThreeHundredThousandAgainstTenTimesThirty)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
