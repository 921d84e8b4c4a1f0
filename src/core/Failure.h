#pragma once
// How a failure travels, everywhere in Stelvan:
// - A call that can fail returns Result<T> (a value, or why there is none) or Outcome (done, or why
//   not). Both read the same way: `if (!result)` means it failed; an Outcome also says `ok()`.
// - A Failure is built with designated initialisers, or Failure::because(); never positionally.
// - What a call gives back is its return value: no out-parameters, no zero or empty value standing
//   for "could not".
// - Exceptions only where a caller outside our code needs one: the host (StelvanError), and Qt's or
//   the numbered error handlers the error log reports (NumberedError and the old codes, named).
//   An ordinary missing or unreadable file is a Failure, never an exception.
// - A failure ignored on purpose is not lost: ignoringFailure() logs it to the "stelvan" category.

#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace stelvan {

Q_DECLARE_LOGGING_CATEGORY(lcStelvan)

struct Failure {
  QString reason{};    // the complete text the user is shown
  QString file{};      // the file it concerns, when there is one
  int line = 0;        // the line of that file, from 1; 0 when none
  QString lineText{};  // that line's text, when a reader stopped on it
  int number = 0;      // the error number the error log prints; 0 when none

  const QString& message() const { return reason; }
  // A failure that is only its reason, and the file it concerns when there is one.
  static Failure because(QString why, QString about = {}) {
    Failure f;
    f.reason = std::move(why);
    f.file = std::move(about);
    return f;
  }
};

// What a step that returns nothing else gives back: done, or the failure that stopped it. There is
// no conversion to bool, so a caller cannot mistake which way a test reads: `ok()` or `!`.
class [[nodiscard]] Outcome {
 public:
  Outcome() = default;
  Outcome(std::nullopt_t) {}
  Outcome(Failure failure) : failure_(std::move(failure)) {}
  Outcome(std::optional<Failure> failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  bool operator!() const { return failure_.has_value(); }
  // Only when it failed.
  const Failure& failure() const { return *failure_; }
  const Failure& operator*() const { return *failure_; }
  const Failure* operator->() const { return &*failure_; }
  Failure& operator*() { return *failure_; }
  Failure* operator->() { return &*failure_; }

 private:
  std::optional<Failure> failure_;
};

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
