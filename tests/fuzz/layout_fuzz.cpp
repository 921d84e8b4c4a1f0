// Any bytes as a grid layout file: read, written back and read again.

#include "FuzzSupport.h"
#include "grid/GridLayout.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::startQt(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto layout = stelvan::parseGridLayout(fuzz::bytes(data, size));
  if (!layout) return 0;
  const auto again = stelvan::parseGridLayout(layout->toText());
  if (!again || again->toText() != layout->toText()) std::abort();  // what we write must read back the same
  return 0;
}
