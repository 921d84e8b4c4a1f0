#include "labels/RecallJournal.h"

#include "core/AtomicFile.h"
#include "core/FileRead.h"
#include "core/UserFolders.h"
#include "database/Recordset.h"
#include "database/SqlDialect.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct RecallJournalText {
  Q_DECLARE_TR_FUNCTIONS(RecallDates)
};
}  // namespace
namespace {

// JSON numbers are doubles to most readers: a patient number past 2^53 is kept as text, to come back whole.
constexpr qint64 kExactInDouble = qint64(1) << 53;

QJsonValue patientValue(qint64 patient) {
  if (patient > -kExactInDouble && patient < kExactInDouble) return static_cast<double>(patient);
  return QString::number(patient);
}

std::optional<qint64> patientNumber(const QJsonValue& stored) {
  bool ok = false;
  qint64 number = 0;
  if (stored.isString()) {
    number = stored.toString().toLongLong(&ok);
  } else if (stored.isDouble()) {
    const double d = stored.toDouble();
    ok = d > -kExactInDouble && d < kExactInDouble && d == static_cast<double>(static_cast<qint64>(d));
    number = static_cast<qint64>(d);
  }
  if (!ok) return std::nullopt;
  return number;
}

// One entry as written, or nothing when any part of it is not what we write.
std::optional<RecallClearing> clearingOf(const QJsonValue& entry) {
  const QJsonObject o = entry.toObject();
  RecallClearing c;
  c.month = QDate::fromString(o.value(QStringLiteral("month")).toString(), Qt::ISODate);
  c.when = QDateTime::fromString(o.value(QStringLiteral("when")).toString(), Qt::ISODate);
  const QJsonValue patients = o.value(QStringLiteral("patients"));
  if (!entry.isObject() || !c.month.isValid() || !c.when.isValid() || !patients.isArray()) return std::nullopt;
  for (const QJsonValue& p : patients.toArray()) {
    const QJsonArray pair = p.toArray();
    const std::optional<qint64> patient = patientNumber(pair.at(0));
    if (!p.isArray() || pair.size() != 2 || !patient || !pair.at(1).isString()) return std::nullopt;
    c.cleared.push_back({*patient, pair.at(1).toString()});
  }
  return c;
}

// A date as the database gave it: a date, or text that begins with one.
QDate dateOf(const QVariant& stored) {
  if (stored.typeId() == QMetaType::QDate) return stored.toDate();
  if (stored.typeId() == QMetaType::QDateTime) return stored.toDateTime().date();
  return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}

}  // namespace

RecallJournal RecallJournal::in(const QString& folder) {
  return RecallJournal(QDir(folder).filePath(QStringLiteral("RecallJournal.json")));
}

Result<RecallJournal::Contents> RecallJournal::readContents() const {
  Contents contents;
  if (!QFileInfo::exists(file_) && !QFileInfo(file_).isSymLink()) return contents;
  const Result<QByteArray> bytes = readRegularFile(file_, kMostBytes);
  if (!bytes)
    return Failure::because(
        RecallJournalText::tr("The recall journal could not be read: %1").arg(bytes.failure().reason), file_);
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(*bytes, &error);
  if (error.error != QJsonParseError::NoError || !json.isArray())
    return Failure::because(
        RecallJournalText::tr("The recall journal %1 is damaged: %2").arg(file_, error.errorString()), file_);
  for (const QJsonValue& entry : json.array()) {
    if (std::optional<RecallClearing> c = clearingOf(entry))
      contents.clearings.push_back(std::move(*c));
    else
      contents.unreadable.append(entry);
  }
  std::sort(contents.clearings.begin(), contents.clearings.end(),
            [](const RecallClearing& a, const RecallClearing& b) { return a.when > b.when; });
  return contents;
}

Result<QList<RecallClearing>> RecallJournal::read() const {
  Result<Contents> contents = readContents();
  if (!contents) return contents.failure();
  if (!contents->unreadable.isEmpty())
    qCWarning(lcStelvan) << "The recall journal" << file_ << "holds" << contents->unreadable.size()
                         << "entries that cannot be read; they are kept as they are";
  return std::move(contents->clearings);
}

Outcome RecallJournal::write(const Contents& contents) const {
  QJsonArray all;
  for (const RecallClearing& c : contents.clearings) {
    QJsonArray patients;
    for (const PrintedRecall& p : c.cleared)
      patients.append(QJsonArray{patientValue(p.patient), dateOf(p.recall).toString(Qt::ISODate)});
    all.append(QJsonObject{{QStringLiteral("month"), c.month.toString(Qt::ISODate)},
                           {QStringLiteral("when"), c.when.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("patients"), patients}});
  }
  // What this version cannot read may be what a later one wrote, or a hand's repair: it is not ours to drop.
  for (const QJsonValue& entry : contents.unreadable) all.append(entry);
  const QString why = replaceFileContent(file_, QJsonDocument(all).toJson(QJsonDocument::Indented), Links::Refused);
  if (why.isEmpty()) return std::nullopt;
  return Failure::because(RecallJournalText::tr("The recall journal %1 could not be written: %2").arg(file_, why),
                          file_);
}

Failure RecallJournal::lockedOut(const SharedFileLock& lock) const {
  return Failure::because(
      RecallJournalText::tr("The recall journal %1 could not be written: %2").arg(file_, lock.errorString()), file_);
}

Outcome RecallJournal::add(const RecallClearing& clearing) const {
  // Two workstations clearing two months at once each keep the other's clearing.
  UserFolders::makeFolders(QFileInfo(file_).absolutePath());
  const SharedFileLock lock(file_);
  if (!lock.held()) return lockedOut(lock);
  Result<Contents> kept = readContents();
  // A journal that cannot be read is not written over: what it holds may still be put back.
  if (!kept) return kept.failure();
  // A clearing is known by its moment: two made in one millisecond are kept a millisecond apart.
  RecallClearing added = clearing;
  while (std::any_of(kept->clearings.cbegin(), kept->clearings.cend(),
                     [&added](const RecallClearing& c) { return c.when == added.when; }))
    added.when = added.when.addMSecs(1);
  kept->clearings.prepend(std::move(added));
  while (kept->clearings.size() > kKept) kept->clearings.removeLast();
  return write(*kept);
}

Outcome RecallJournal::remove(const QDateTime& when) const {
  const SharedFileLock lock(file_);
  if (!lock.held()) return lockedOut(lock);
  Result<Contents> kept = readContents();
  if (!kept) return kept.failure();
  kept->clearings.removeIf([&when](const RecallClearing& c) { return c.when == when; });
  return write(*kept);
}

Result<RecallsCleared> clearPrintedRecalls(const QSqlDatabase& db, const QList<PrintedRecall>& printed,
                                           const QDate& month, const RecallJournal& journal) {
  return clearPrintedRecalls(db, printed, [&](const QList<PrintedRecall>& cleared) -> Outcome {
    if (cleared.isEmpty()) return std::nullopt;
    return journal.add({month, QDateTime::currentDateTime(), cleared});
  });
}

QSet<qint64> patientsClearedAfter(const QList<RecallClearing>& clearings, const QDateTime& when) {
  QSet<qint64> patients;
  for (const RecallClearing& c : clearings)
    if (c.when > when)
      for (const PrintedRecall& p : c.cleared) patients.insert(p.patient);
  return patients;
}

Result<RecallsRestored> restoreRecalls(const QSqlDatabase& db, const RecallClearing& clearing,
                                       const QSet<qint64>& clearedSince) {
  const SqlDialect dialect = SqlDialect::of(db);
  QList<PrintedRecall> patients = clearing.cleared;
  // In patient order, as the clearing went, so a clearing and a restoring at once wait rather than deadlock.
  std::sort(patients.begin(), patients.end(),
            [](const PrintedRecall& a, const PrintedRecall& b) { return a.patient < b.patient; });
  RecallsRestored done;
  const Outcome failed = inOneTransaction(db, RecallJournalText::tr("The recall dates were not put back: "), [&] {
    // Only a date still empty is put back: one set since, here or at another workstation, is newer.
    PreparedStatement restore(db, QStringLiteral("UPDATE IdentFil SET Recall = ? WHERE PtNum = ? AND Recall IS NULL"));
    PreparedStatement present(db, QStringLiteral("SELECT COUNT(*) AS n FROM IdentFil WHERE PtNum = ?"));
    for (const PrintedRecall& p : patients) {
      if (clearedSince.contains(p.patient)) {
        ++done.clearedAgain;
        continue;
      }
      const QDate date = dateOf(p.recall);
      if (date.isValid() && restore.execute({dialect.dateValue(date), p.patient}) > 0)
        ++done.restored;
      else if (present.open({p.patient}).integer(QStringLiteral("n")).value_or(0) == 0)
        ++done.gone;
      else
        ++done.leftAlone;
    }
  });
  if (!failed) return *failed;
  return done;
}

}  // namespace stelvan
