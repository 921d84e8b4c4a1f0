// Any bytes as the label catalogue: listed, looked up, checked and measured
// for a sheet, as the view and the batch tool do. No crash, hang or leak.

#include "FuzzSupport.h"
#include "core/AtomicFile.h"
#include "labels/LabelCatalogue.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::startQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString folder = fuzz::scratch().path();
  stelvan::writeFileAtomically(stelvan::LabelCatalogue::fileName(folder), fuzz::bytes(data, size));
  const stelvan::Result<stelvan::LabelCatalogue> loaded = stelvan::LabelCatalogue::load(folder);
  if (!loaded) return 0;
  const stelvan::LabelCatalogue& catalogue = *loaded;
  for (const QString& item : catalogue.listItems().items) {
    (void)catalogue.sheetCounts(item);
    const stelvan::LabelGeometry g = catalogue.geometry(item).value_or(stelvan::LabelGeometry{});
    if (stelvan::checkStock(g, item).ok()) stelvan::paperFor(g, item);
  }
  return 0;
}
