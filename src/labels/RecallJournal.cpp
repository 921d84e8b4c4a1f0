#include "labels/RecallJournal.h"

#include "core/AtomicFile.h"
#include "database/Recordset.h"
#include "database/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace stelvan {
namespace {

// JSON numbers are doubles to most readers: a patient number past 2^53 is kept as text, to come back whole.
constexpr qint64 kExactInDouble = qint64(1) << 53;

QJsonValue patientValue(qint64 patient) {
  if (patient > -kExactInDouble && patient < kExactInDouble) return static_cast<double>(patient);
  return QString::number(patient);
}

qint64 patientNumber(const QJsonValue& stored) {
  if (stored.isString()) return stored.toString().toLongLong();
  return static_cast<qint64>(stored.toDouble());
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

Result<QList<RecallClearing>> RecallJournal::read() const {
  QList<RecallClearing> clearings;
  if (!QFile::exists(file_)) return clearings;
  QFile in(file_);
  if (!in.open(QIODevice::ReadOnly))
    return Failure{
        QStringLiteral("The recall journal %1 could not be read: %2").arg(file_, in.errorString()), file_, {}, {}, {}};
  QJsonParseError error;
  const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !json.isArray())
    return Failure{
        QStringLiteral("The recall journal %1 is damaged: %2").arg(file_, error.errorString()), file_, {}, {}, {}};
  for (const QJsonValue& entry : json.array()) {
    const QJsonObject o = entry.toObject();
    RecallClearing c;
    c.month = QDate::fromString(o.value(QStringLiteral("month")).toString(), Qt::ISODate);
    c.when = QDateTime::fromString(o.value(QStringLiteral("when")).toString(), Qt::ISODate);
    for (const QJsonValue& p : o.value(QStringLiteral("patients")).toArray()) {
      const QJsonArray pair = p.toArray();
      c.cleared.push_back({patientNumber(pair.at(0)), pair.at(1).toString()});
    }
    if (c.when.isValid()) clearings.push_back(std::move(c));
  }
  std::sort(clearings.begin(), clearings.end(),
            [](const RecallClearing& a, const RecallClearing& b) { return a.when > b.when; });
  return clearings;
}

Outcome RecallJournal::write(const QList<RecallClearing>& clearings) const {
  QJsonArray all;
  for (const RecallClearing& c : clearings) {
    QJsonArray patients;
    for (const PrintedRecall& p : c.cleared)
      patients.append(QJsonArray{patientValue(p.patient), dateOf(p.recall).toString(Qt::ISODate)});
    all.append(QJsonObject{{QStringLiteral("month"), c.month.toString(Qt::ISODate)},
                           {QStringLiteral("when"), c.when.toString(Qt::ISODateWithMs)},
                           {QStringLiteral("patients"), patients}});
  }
  const QString why = replaceFileContent(file_, QJsonDocument(all).toJson(QJsonDocument::Indented), Links::Refused);
  if (why.isEmpty()) return std::nullopt;
  return Failure{QStringLiteral("The recall journal %1 could not be written: %2").arg(file_, why), file_, {}, {}, {}};
}

Failure RecallJournal::lockedOut(const SharedFileLock& lock) const {
  return Failure::because(
      QStringLiteral("The recall journal %1 could not be written: %2").arg(file_, lock.errorString()), file_);
}

Outcome RecallJournal::add(const RecallClearing& clearing) const {
  // Two workstations clearing two months at once each keep the other's clearing.
  QDir().mkpath(QFileInfo(file_).absolutePath());
  const SharedFileLock lock(file_);
  if (!lock.held()) return lockedOut(lock);
  Result<QList<RecallClearing>> kept = read();
  // A journal that cannot be read is not written over: what it holds may still be put back.
  if (!kept) return kept.failure();
  kept->prepend(clearing);
  while (kept->size() > kKept) kept->removeLast();
  return write(*kept);
}

Outcome RecallJournal::remove(const QDateTime& when) const {
  const SharedFileLock lock(file_);
  if (!lock.held()) return lockedOut(lock);
  Result<QList<RecallClearing>> kept = read();
  if (!kept) return kept.failure();
  kept->removeIf([&when](const RecallClearing& c) { return c.when == when; });
  return write(*kept);
}

Result<RecallsCleared> clearPrintedRecalls(const QSqlDatabase& db, const QList<PrintedRecall>& printed,
                                           const QDate& month, const RecallJournal& journal) {
  return clearPrintedRecalls(db, printed, [&](const QList<PrintedRecall>& cleared) -> Outcome {
    if (cleared.isEmpty()) return std::nullopt;
    return journal.add({month, QDateTime::currentDateTime(), cleared});
  });
}

Result<RecallsRestored> restoreRecalls(const QSqlDatabase& db, const RecallClearing& clearing) {
  const SqlDialect dialect = SqlDialect::of(db);
  QList<PrintedRecall> patients = clearing.cleared;
  // In patient order, as the clearing went, so a clearing and a restoring at once wait rather than deadlock.
  std::sort(patients.begin(), patients.end(),
            [](const PrintedRecall& a, const PrintedRecall& b) { return a.patient < b.patient; });
  RecallsRestored done;
  const Outcome failed = inOneTransaction(db, QStringLiteral("The recall dates were not put back: "), [&] {
    // Only a date still empty is put back: one set since, here or at another workstation, is newer.
    PreparedStatement restore(db, QStringLiteral("UPDATE IdentFil SET Recall = ? WHERE PtNum = ? AND Recall IS NULL"));
    for (const PrintedRecall& p : patients) {
      const QDate date = dateOf(p.recall);
      if (date.isValid() && restore.execute({dialect.dateValue(date), p.patient}) > 0)
        ++done.restored;
      else
        ++done.leftAlone;
    }
  });
  if (failed) return *failed;
  return done;
}

}  // namespace stelvan
