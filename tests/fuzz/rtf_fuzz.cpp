// Any bytes at all go through the RTF reader, and what it read goes through
// the writer and the reader again: no crash, no hang, no leak.

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // Most inputs should be taken as RTF, so the reader's insides get exercised.
  if (!input.startsWith("{\\rtf")) input = QByteArray("{\\rtf1 ") + input;
  QTextDocument first;
  stelvan::readRtf(input, first);
  QTextDocument second;
  stelvan::readRtf(stelvan::writeRtf(first), second);
  return 0;
}
