#pragma once
// Who printed or exported which records' labels, when, on which workstation and where to: an entry in the
// practice database for every print and export, written before the labels leave and completed with what
// became of them. Every workstation of a server practice writes to the same two tables. Each entry and
// each outcome holds a SHA-256 over its own content and the one before it, so an entry changed, removed or
// put in afterwards breaks the chain where it was; the server also refuses to change or delete a row.
// Only numbers go in: no name, address or other value of a record is copied into the log.

#include "core/Failure.h"
#include "labels/LabelJob.h"
#include "labels/PrintedKeys.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

namespace stelvan {

class SettingsStore;

// The tables, as the database names them.
inline constexpr char kLabelLogTable[] = "StelvanLabelLog";
inline constexpr char kLabelLogOutcomeTable[] = "StelvanLabelLogOutcome";

// The road the labels left by; stored as "view", "preview" or "batch".
enum class LogProgram { View, Preview, BatchTool };
QString programName(LogProgram program);
// "patients", "birthdays", "recalls", "carriers", "referrals".
QString listKindName(ListKind kind);

// What one print or export is about to give out.
struct Disclosure {
  LogProgram program = LogProgram::View;
  ListKind kind = ListKind::Patients;
  PrintedKeys records;
  int labels = 0;
  int pages = 0;
  QString templateFile;  // its name and a digest of its content are logged; empty: composed labels
  bool toPrinter = false;
  QString target;  // the print queue, or the file's full path
  QString format;  // "print", or the file's kind: "pdf", "html", "xlsx", "rtf", "txt", "csv"
};

// What became of it; stored as "printed", "written" or "failed". A print the user cancels is cancelled in its
// dialog, before there is an entry.
enum class LogOutcome { Printed, Written, Failed };
QString outcomeName(LogOutcome outcome);

// An entry as stored, with its outcome when one was written.
struct LabelLogEntry {
  qint64 id = 0;
  QString atUtc;  // "2026-12-14T09:30:00.000Z"
  QString account;
  QString hostUser;
  QString workstation;
  QString program;
  QString kind;
  QString records;  // as PrintedKeys::text() writes them
  int labels = 0;
  int pages = 0;
  QString templateName;
  QString templateDigest;
  QString destination;  // "printer" or "file"
  QString target;
  QString format;
  QString previousDigest;
  QString digest;
  // Empty when the outcome was never written (the program ended while the labels went out).
  QString outcome;
  QString outcomeAtUtc;
  QString outcomeDetail;
};

// Who and where, and the clock: the program's own unless a test names them.
struct LogIdentity {
  QString account;      // the operating system's account
  QString hostUser;     // the host's user name, when the host gives one
  QString workstation;  // the computer's name
  std::function<QDateTime()> clock;
  static LogIdentity ofThisProcess(const QString& hostUser = {});
};

// An entry written: where, and what the user is told of it (the file it went to instead of the database).
struct LogReceipt {
  qint64 entry = 0;
  QString digest;
  QString fallbackFile;  // the entry went to this private file because the database would not take it
  QString note;          // said to the user when the entry is not in the database
};

class LabelLog {
 public:
  // The log of the practice database the connection is open on. With a fallback file, a job whose entry the
  // database will not take writes it there and goes on; without one, the job stops.
  LabelLog(QSqlDatabase db, LogIdentity identity, QString fallbackFile = {});

  // Makes the tables on first use, and checks they can be read. The failure says why the log cannot be
  // written, for the job to stop before it lays out anything.
  Outcome prepare();
  // The entry, written before the labels leave. The failure says why it could not be: nothing is to be
  // printed or written then.
  Result<LogReceipt> record(const Disclosure& disclosure);
  // What became of the labels the entry is about. A failure here is logged and said by the result; the labels
  // have gone either way.
  Outcome complete(const LogReceipt& receipt, LogOutcome outcome, const QString& detail = {});

  // The private file in the user's data folder that takes entries the database would not.
  static QString defaultFallbackFile();

 private:
  QSqlDatabase db_;
  LogIdentity identity_;
  QString fallbackFile_;
  bool ready_ = false;  // the tables are there: a job's second entry does not look again
};

// What giving labels out under the log came to.
struct LoggedRelease {
  Outcome outcome;            // the release's own, or why the log refused it
  bool refusedByLog = false;  // the entry could not be written: nothing was given out
  QString note;               // said to the user besides: where the entry went instead, an outcome not logged
};
// Gives the labels out through `release` only once the log holds their entry, and completes the entry with
// what became of them.
LoggedRelease releaseLogged(LabelLog& log, const Disclosure& disclosure, const std::function<Outcome()>& release);

// A break in the chain: the first entry or outcome that was changed, removed or put in afterwards.
struct LogBreak {
  QString table;
  qint64 id = 0;
  QString what;  // "changed", "removed before it", "inserted"
  QString text() const;
};
struct LogCheck {
  qint64 entries = 0;
  qint64 outcomes = 0;
  std::optional<LogBreak> broken;
};
// Walks both chains; the failure says why the log could not be read.
Result<LogCheck> verifyLabelLog(const QSqlDatabase& db);

struct LogFilter {
  std::optional<qint64> patient;  // entries that printed this record (patient lists only)
  QDateTime from;                 // entries made at or after this time; null: from the first
  QDateTime before;               // entries made before this time; null: to the last
  // The days first to last whole, as a calendar of the given time zone has them.
  static LogFilter days(const QDate& first, const QDate& last, const QTimeZone& zone);
};
// The entries the filter lets through, oldest first; the failure says why the log could not be read. A
// practice that has printed nothing yet has no log, and so no entries.
Result<std::vector<LabelLogEntry>> labelLogEntries(const QSqlDatabase& db, const LogFilter& filter = {});

// The practice's choice "Print even when the log cannot be written", kept with the user's options: the entry
// then goes to the private file, and the job says so.
bool printsWithoutLog(SettingsStore& settings);
void setPrintsWithoutLog(SettingsStore& settings, bool allowed);

// The entries as CSV, a header row first, for a patient who asks who their data went to.
QString labelLogCsv(const std::vector<LabelLogEntry>& entries);

}  // namespace stelvan
