// Any bytes as a user's settings file: read, changed and saved as the view
// does. A file it cannot read is set aside; what it writes must read back.

#include "FuzzSupport.h"
#include "batch/ConsoleUserInterface.h"
#include "core/AtomicFile.h"
#include "core/ErrorReporter.h"
#include "settings/SettingsStore.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::startQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString folder = fuzz::scratch().path();
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  stelvan::writeFileAtomically(folder + QStringLiteral("/fuzz.xml"), fuzz::bytes(data, size));
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  stelvan::SettingsStore store(reporter);
  store.setAppName(QStringLiteral("fuzz"));
  store.setAppPath(folder);
  store.getSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelFontSize"), 10);
  try {
    store.saveSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelFontSize"), 12);
    store.saveNestedSetting(QStringLiteral("Layout/Grid"), QStringLiteral("CustomLabel_0"), QStringLiteral("x.rtf"));
    store.deleteSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelType"));
  } catch (const stelvan::SettingsPathError&) {
    std::abort();  // these names are always valid
  }
  stelvan::SettingsStore again(reporter);
  again.setAppName(QStringLiteral("fuzz"));
  again.setAppPath(folder);
  if (again.getSetting(QStringLiteral("Stelvans"), QStringLiteral("LabelFontSize")).toInt() != 12) std::abort();
  return 0;
}
