#pragma once
// What the file-reader fuzz targets share: a Qt application and a scratch
// folder the input is written into, as the reader finds its file on disk.

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  return dir;
}

inline void startQt(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(*argc, *argv);
}

inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace fuzz
