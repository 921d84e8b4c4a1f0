#pragma once
// What each clearing of recall dates took away, kept in the user's data folder so the dates can be put
// back: the month, when, and every patient with the date it had. Written in the same step as the clearing.

#include "core/Failure.h"
#include "labels/LabelQueries.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QSet>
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
  // Far more than 24 clearings of a large practice's month take; a larger file is not what we wrote.
  static constexpr qint64 kMostBytes = 128 * 1024 * 1024;

  // Newest first; none when there is no journal yet.
  Result<QList<RecallClearing>> read() const;
  // Adds a clearing, replacing the file in one step; the oldest past kKept are let go.
  Outcome add(const RecallClearing& clearing) const;
  // Takes out the clearing made at that moment, once its dates were put back.
  Outcome remove(const QDateTime& when) const;
  const QString& file() const { return file_; }

 private:
  struct Contents {
    QList<RecallClearing> clearings;  // newest first
    QJsonArray unreadable;            // entries not understood, written back as they were
  };
  Result<Contents> readContents() const;
  Outcome write(const Contents& contents) const;
  Failure lockedOut(const SharedFileLock& lock) const;
  QString file_;
};

struct RecallsRestored {
  int restored = 0;
  int leftAlone = 0;     // a date was set for the patient since: it stays
  int clearedAgain = 0;  // a newer clearing took the date set since; restoring that one puts it back
  int gone = 0;          // the patient is no longer in the practice
};
// Puts back the recall dates a clearing took, in one transaction, for the patients whose date is still
// empty. The patients of clearedSince had a newer date, cleared by a later clearing: the older date is not
// put back for them. A failure changes nothing.
Result<RecallsRestored> restoreRecalls(const QSqlDatabase& db, const RecallClearing& clearing,
                                       const QSet<qint64>& clearedSince = {});
// The patients of the clearings made after `when`.
QSet<qint64> patientsClearedAfter(const QList<RecallClearing>& clearings, const QDateTime& when);

// Clears the recall dates the labels were printed for (see clearPrintedRecalls) and writes them to the
// journal before the change is kept: when the journal cannot be written, nothing is cleared.
Result<RecallsCleared> clearPrintedRecalls(const QSqlDatabase& db, const QList<PrintedRecall>& printed,
                                           const QDate& month, const RecallJournal& journal);

}  // namespace stelvan
