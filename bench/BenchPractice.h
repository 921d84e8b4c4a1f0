#pragma once
// The practice a benchmark measures on: without it there is nothing to measure, so a practice that
// cannot be opened ends the program, saying why.

#include "practice/PracticeDatabase.h"

#include <cstdio>
#include <cstdlib>

namespace stelvan::bench {

inline QSqlDatabase openedPractice(const QString& target, const QString& connectionName,
                                   Opening opening = Opening::Existing) {
  const Result<QSqlDatabase> opened = openPracticeDatabase(target, connectionName, opening);
  if (!opened) {
    std::fprintf(stderr, "%s\n", qPrintable(opened.failure().reason));
    std::exit(1);
  }
  return *opened;
}

}  // namespace stelvan::bench
