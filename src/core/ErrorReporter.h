#pragma once
// One way to tell the user about a failure and one way to leave a trace for
// support. Tracing is switched on by the host through the debug flag:
// bit 1 writes trace lines to the log file, bit 2 shows each in a box.

#include <QString>
#include <QVariant>

#include <stdexcept>

namespace stelvan {

class UserInterface;

class ErrorReporter {
 public:
  static constexpr int kLogToFile = 1;
  static constexpr int kShowBox = 2;

  explicit ErrorReporter(UserInterface& ui) : ui_(ui) {}

  int debugFlag() const { return debugFlag_; }
  void setDebugFlag(int flag) { debugFlag_ = flag; }
  const QString& debugLogFile() const { return debugLogFile_; }
  void setDebugLogFile(const QString& path) { debugLogFile_ = path; }
  QString boxTitle() const { return QStringLiteral("Stelvan"); }

  // Shows the report in a box and always logs it when a log file is named.
  void reportError(const QString& object, const QString& procedure, const QString& message);
  // The same; the box is shown only when show is a boolean True.
  void reportError(const QString& object, const QString& procedure, const QString& message, const QVariant& show);

  // Any argument may be left null to leave it out of the trace text.
  void debugTrace(const QString& object = {}, const QString& procedure = {}, const QString& message = {});

  static QString traceText(const QString& object, const QString& procedure, const QString& message);

 private:
  void report(const QString& object, const QString& procedure, const QString& message, bool show);
  void appendLogLine(const QString& text) const;

  UserInterface& ui_;
  int debugFlag_ = 0;
  QString debugLogFile_;
};

// The error numbers the error log has always printed, named for what each says went wrong. The numbers
// are what a support desk reads in a log, so they never change.
enum ErrorNumber : int {
  kInvalidCall = 5,          // "Invalid procedure call or argument"
  kOverflow = 6,             // "Overflow"
  kSubscriptOutOfRange = 9,  // "Subscript out of range"
  kTypeMismatch = 13,        // "Type mismatch"
  kFileNotFound = 53,        // a file to copy is not there
  kPermissionDenied = 70,    // "Permission denied"
  kPrinterError = 482,       // "Printer error"
  kUnableToOpen = 500,       // a file the launcher cannot open
  kNoCurrentRecord = 3021,   // "No current record."
  kItemNotFound = 3265,      // "Item cannot be found in the collection"
};

// A failure passed on to the caller, with the number and text its error handler reports.
class NumberedError : public std::runtime_error {
 public:
  NumberedError(int number, const QString& description)
      : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
  int number() const { return number_; }
  const QString& description() const { return description_; }

 private:
  int number_;
  QString description_;
};

// Error handlers describe a failure as "Error #: <number>, Descr: <text>".
QString errorText(int number, const QString& description);

}  // namespace stelvan
