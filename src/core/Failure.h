#pragma once
// One value for every expected failure: what the user is told and where it
// happened. Exceptions are kept for a host's programming errors and for the
// numbered errors that error handlers report.

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace stelvan {

Q_DECLARE_LOGGING_CATEGORY(lcStelvan)

struct Failure {
  QString reason;    // the complete text the user is shown
  QString file;      // the file it concerns, when there is one
  int line = 0;      // the line of that file, from 1; 0 when none
  QString lineText;  // that line's text, when a reader stopped on it
  int number = 0;    // the error number the error log prints; 0 when none

  const QString& message() const { return reason; }
  // A failure that is only its reason, and the file it concerns when there is one.
  static Failure because(QString why, QString about = {}) {
    Failure f;
    f.reason = std::move(why);
    f.file = std::move(about);
    return f;
  }
};

// What a step that returns nothing else gives back: empty when it was done.
using Outcome = std::optional<Failure>;

// A value, or why there is none.
template <typename T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : failure_(std::move(failure)) {}

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Only when there is no value.
  const Failure& failure() const { return *failure_; }
  // The failure as an Outcome: empty when there is a value.
  Outcome outcome() const { return failure_; }

 private:
  std::optional<T> value_;
  std::optional<Failure> failure_;
};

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
