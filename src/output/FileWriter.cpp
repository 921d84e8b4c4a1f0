#include "output/FileWriter.h"

namespace stelvan {

Failure cantWrite(const QString& file, const QString& why) {
  Failure f;
  f.reason = QStringLiteral("Cannot write ") + file + QStringLiteral(": ") + why;
  f.file = file;
  return f;
}

}  // namespace stelvan
