#include "output/FileWriter.h"

#include <QCoreApplication>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct FileWriterText {
  Q_DECLARE_TR_FUNCTIONS(Output)
};
}  // namespace

Failure cantWrite(const QString& file, const QString& why) {
  Failure f;
  f.reason = FileWriterText::tr("Cannot write %1: %2").arg(file, why);
  f.file = file;
  return f;
}

}  // namespace stelvan
