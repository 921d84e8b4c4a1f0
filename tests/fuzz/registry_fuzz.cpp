// Any bytes as a registry file: keys opened, listed, set and deleted. A file
// it cannot read is reported, never a crash; what it writes reads back.

#include "FuzzSupport.h"
#include "core/AtomicFile.h"
#include "settings/Registry.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::startQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using stelvan::RegistryRoot;
  const QString folder = fuzz::scratch().path();
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  stelvan::FileRegistry registry(folder);
  stelvan::writeFileAtomically(registry.fileOf(RegistryRoot::CurrentUser), fuzz::bytes(data, size));
  const QString path = QStringLiteral("Software\\Corvane\\Labels");
  registry.openKey(RegistryRoot::CurrentUser, path);
  registry.values(RegistryRoot::CurrentUser, path);
  registry.subkeys(RegistryRoot::CurrentUser, QStringLiteral("Software"));
  stelvan::RegistryValue value;
  value.name = QStringLiteral("Last");
  value.text = QStringLiteral("5160");
  if (registry.setValue(RegistryRoot::CurrentUser, path, value)) {
    bool found = false;
    for (const stelvan::RegistryValue& v : registry.values(RegistryRoot::CurrentUser, path))
      found = found || (v.name.compare(value.name, Qt::CaseInsensitive) == 0 && v.text == value.text);
    if (!found) std::abort();  // a value it says it stored must be there (names ignore case, as the registry's do)
  }
  registry.deleteKey(RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvane"), QStringLiteral("Labels"), true);
  return 0;
}
