#pragma once
// One value for every expected failure: what the user is told and where it
// happened. Exceptions are kept for a host's programming errors and for the
// numbered errors that error handlers report.

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <optional>

namespace stelvan {

Q_DECLARE_LOGGING_CATEGORY(lcStelvan)

struct Failure {
  QString reason;    // the complete text the user is shown
  QString file;      // the file it concerns, when there is one
  int line = 0;      // the line of that file, from 1; 0 when none
  QString lineText;  // that line's text, when a reader stopped on it
  int number = 0;    // the error number the error log prints; 0 when none

  const QString& message() const { return reason; }
};

// What a step that returns nothing else gives back: empty when it was done.
using Outcome = std::optional<Failure>;

// Runs a step whose failure must not stop the next one. The failure is not
// the user's to see, but it is not lost: it goes to the "stelvan" log.
template <typename Step>
void ignoringFailure(const char* step, Step&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "%s failed: %s", step, e.what());
  }
}

}  // namespace stelvan
