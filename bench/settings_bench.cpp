// Reads of unchanged settings must cost one parse for the whole run; the
// catalogue is read once per report run and once at start-up.

#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"
#include "labels/LabelCatalogue.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A settings store in a scratch folder, reporting to nobody.
struct ScratchStore {
  stelvan::ConsoleUserInterface ui{true};
  stelvan::ErrorReporter reporter{ui};
  QTemporaryDir dir;
  stelvan::SettingsStore store{reporter};
  ScratchStore() {
    store.setAppName(QStringLiteral("bench"));
    store.setAppPath(dir.path());
  }
};

void BM_ReadUnchangedSettings(benchmark::State& state) {
  ScratchStore scratch;
  stelvan::SettingsStore& store = scratch.store;
  for (int i = 0; i < 20; ++i) store.saveSetting(QStringLiteral("Stelvans"), QStringLiteral("Key%1").arg(i), i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.getSetting(QStringLiteral("Stelvans"), QStringLiteral("Key%1").arg(i++ % 20), 0));
  }
}
BENCHMARK(BM_ReadUnchangedSettings);

void BM_SaveTwentyOptionsOneWrite(benchmark::State& state) {
  ScratchStore scratch;
  stelvan::SettingsStore& store = scratch.store;
  store.getSetting(QStringLiteral("Stelvans"), QStringLiteral("x"));
  for (auto _ : state) {
    store.setEnableSave(false);
    for (int i = 0; i < 20; ++i) store.saveSetting(QStringLiteral("Stelvans"), QStringLiteral("Key%1").arg(i), i);
    store.setEnableSave(true);
    store.saveFile();
  }
}
BENCHMARK(BM_SaveTwentyOptionsOneWrite);

void BM_LoadCatalogueAndList(benchmark::State& state) {
  for (auto _ : state) {
    const auto catalogue = stelvan::LabelCatalogue::load(QStringLiteral(STELVAN_APP_DATA));
    benchmark::DoNotOptimize(catalogue->listItems().items.size());
  }
}
BENCHMARK(BM_LoadCatalogueAndList);

}  // namespace
