// The merge runs once per label: 140 fields into a one-page template must
// take well under a millisecond.

#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"
#include "merge/FieldDictionary.h"
#include "merge/KeywordMerge.h"
#include "richtext/RichTextDocument.h"

#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// Reads the whole template once; each benchmark keeps the bytes and parses them again for every
// pass.
QByteArray templateBytes() {
  QFile f(QStringLiteral(STELVAN_TEST_DATA "/rtf/libreoffice-patient.rtf"));
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

stelvan::FieldDictionary filledDictionary() {
  stelvan::FieldDictionary d;
  d.buildDictionary();
  int i = 0;
  // Every third entry is left empty and the rest get text, so the merge sees both blank and filled
  // fields. The condition's increment happens before the branch, so the first entry is empty, the
  // second gets "Value 2", the third "Value 3" and the fourth is empty.
  for (auto& e : d.entries()) e.data = (i++ % 3 == 0) ? QString() : QStringLiteral("Value %1").arg(i);
  return d;
}

void BM_Merge140FieldsIntoOnePage(benchmark::State& state) {
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  const stelvan::FieldDictionary dictionary = filledDictionary();
  const QByteArray rtf = templateBytes();
  for (auto _ : state) {
    // Parsing is paused out of the timing so only processDictionary is measured, and a fresh
    // document means every pass starts from the unmerged template.
    state.PauseTiming();
    stelvan::RichTextDocument doc;
    doc.setTextRTF(rtf);
    state.ResumeTiming();
    dictionary.processDictionary(doc, reporter);
  }
}
BENCHMARK(BM_Merge140FieldsIntoOnePage)->Unit(benchmark::kMicrosecond);

// Times the parse and the merge together, so the gap to the benchmark above is the cost of
// parsing.
void BM_LoadTemplateAndMerge(benchmark::State& state) {
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  const stelvan::FieldDictionary dictionary = filledDictionary();
  const QByteArray rtf = templateBytes();
  for (auto _ : state) {
    stelvan::RichTextDocument doc;
    doc.setTextRTF(rtf);
    dictionary.processDictionary(doc, reporter);
    benchmark::DoNotOptimize(doc.length());
  }
}
BENCHMARK(BM_LoadTemplateAndMerge)->Unit(benchmark::kMicrosecond);

// A template of n paragraphs, each with a field: the merge must grow with n, not with its square.
void BM_MergeLongTemplate(benchmark::State& state) {
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  // A one-font RTF header, then the range's count of paragraphs, each holding two keywords.
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  for (int64_t i = 0; i < state.range(0); ++i) rtf += "Dear [Patient Name], line [Account Number]\\par ";
  rtf += "}";
  for (auto _ : state) {
    state.PauseTiming();
    stelvan::RichTextDocument doc;
    doc.setTextRTF(rtf);
    state.ResumeTiming();
    stelvan::processKeyword(doc, QStringLiteral("Patient Name"), QStringLiteral("Ann Adams"), reporter);
    stelvan::processKeyword(doc, QStringLiteral("Account Number"), QStringLiteral("1042"), reporter);
    benchmark::DoNotOptimize(doc.length());
  }
  state.SetComplexityN(state.range(0));
}
// With multiplier 2 the sizes are 6250, 12500, 25000 and 50000, and Complexity fits the times
// against the n given to SetComplexityN.
BENCHMARK(BM_MergeLongTemplate)->RangeMultiplier(2)->Range(6250, 50000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
