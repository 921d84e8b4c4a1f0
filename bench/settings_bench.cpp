// Reads of unchanged settings must cost one parse for the whole run; the
// catalogue is read once per report run and once at start-up.

#include "settings/CXMLReg.h"
#include "sheets/LabelCatalogue.h"
#include "util/ErrorReporter.h"
#include "util/UserInterface.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct SilentUi final : stelvan::UserInterface {
  stelvan::MsgAnswer message(const stelvan::MessageRequest&) override { return stelvan::MsgAnswer::Ok; }
  void balloon(const stelvan::BalloonRequest&) override {}
  std::optional<QString> openFile(const stelvan::FileDialogRequest&) override { return std::nullopt; }
  std::optional<stelvan::SavedFile> saveFile(const stelvan::FileDialogRequest&) override { return std::nullopt; }
  bool choosePrinter(QPrinter&, stelvan::PrintRange&) override { return false; }
  std::optional<stelvan::FontChoice> chooseFont(const stelvan::FontChoice&) override { return std::nullopt; }
  std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
  int execModal(QDialog&) override { return 0; }
  void setBusy(bool) override {}
};

void BM_ReadUnchangedSettings(benchmark::State& state) {
  SilentUi ui;
  stelvan::ErrorReporter reporter(ui);
  QTemporaryDir dir;
  stelvan::CXMLReg store(reporter);
  store.setAppName(QStringLiteral("bench"));
  store.setAppPath(dir.path());
  for (int i = 0; i < 20; ++i) store.SaveSetting(QStringLiteral("Stelvans"), QStringLiteral("Key%1").arg(i), i);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetSetting(QStringLiteral("Stelvans"), QStringLiteral("Key%1").arg(i++ % 20), 0));
  }
}
BENCHMARK(BM_ReadUnchangedSettings);

void BM_SaveTwentyOptionsOneWrite(benchmark::State& state) {
  SilentUi ui;
  stelvan::ErrorReporter reporter(ui);
  QTemporaryDir dir;
  stelvan::CXMLReg store(reporter);
  store.setAppName(QStringLiteral("bench"));
  store.setAppPath(dir.path());
  store.GetSetting(QStringLiteral("Stelvans"), QStringLiteral("x"));
  for (auto _ : state) {
    store.setEnableSave(false);
    for (int i = 0; i < 20; ++i) store.SaveSetting(QStringLiteral("Stelvans"), QStringLiteral("Key%1").arg(i), i);
    store.setEnableSave(true);
    store.SaveFile();
  }
}
BENCHMARK(BM_SaveTwentyOptionsOneWrite);

void BM_LoadCatalogueAndList(benchmark::State& state) {
  for (auto _ : state) {
    const auto catalogue = stelvan::LabelCatalogue::load(QStringLiteral(STELVAN_APP_DATA));
    benchmark::DoNotOptimize(catalogue.listItems().items.size());
  }
}
BENCHMARK(BM_LoadCatalogueAndList);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
