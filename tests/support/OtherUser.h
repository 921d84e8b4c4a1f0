#pragma once
// Root may write anywhere, so what a user meets who may not write a folder can only be shown by someone
// else: the test runs again in a child process as the unprivileged account "nobody".

#include <QString>

namespace stelvan::testing {

// Whether this process ignores file permissions.
bool writesAnywhere();

struct ChildRun {
  int exitCode = -1;
  QString output;
};
// Runs the current test alone in this test program, as "nobody", with HOME in a folder of its own.
ChildRun runCurrentTestAsNobody();

}  // namespace stelvan::testing
