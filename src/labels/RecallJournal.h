#pragma once
// What each clearing of recall dates took away, kept in the user's data folder so the dates can be put
// back: the month, when, and every patient with the date it had. Written in the same step as the clearing.

#include "core/Failure.h"
#include "labels/LabelQueries.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace stelvan {

class SharedFileLock;

struct RecallClearing {
  QDate month;
  QDateTime when;
  QList<PrintedRecall> cleared;  // each patient once, with the date it had
};

class RecallJournal {
 public:
  explicit RecallJournal(QString file) : file_(std::move(file)) {}
  // The journal in a user's data folder.
  static RecallJournal in(const QString& folder);
  // The clearings kept: the latest ones, so the file stays small.
  static constexpr int kKept = 24;

  // Newest first; none when there is no journal yet.
  Result<QList<RecallClearing>> read() const;
  // Adds a clearing, replacing the file in one step; the oldest past kKept are let go.
  Outcome add(const RecallClearing& clearing) const;
  // Takes out the clearing made at that moment, once its dates were put back.
  Outcome remove(const QDateTime& when) const;
  const QString& file() const { return file_; }

 private:
  Outcome write(const QList<RecallClearing>& clearings) const;
  Failure lockedOut(const SharedFileLock& lock) const;
  QString file_;
};

struct RecallsRestored {
  int restored = 0;
  int leftAlone = 0;  // a date was set for the patient since: it stays
};
// Puts back the recall dates a clearing took, in one transaction, for the patients whose date is still
// empty. A failure changes nothing.
Result<RecallsRestored> restoreRecalls(const QSqlDatabase& db, const RecallClearing& clearing);

// Clears the recall dates the labels were printed for (see clearPrintedRecalls) and writes them to the
// journal before the change is kept: when the journal cannot be written, nothing is cleared.
Result<RecallsCleared> clearPrintedRecalls(const QSqlDatabase& db, const QList<PrintedRecall>& printed,
                                           const QDate& month, const RecallJournal& journal);

}  // namespace stelvan
