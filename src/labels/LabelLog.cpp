/*
 * Keeps an append-only, hash-chained record of every label release in the practice database, with
 * a private JSON-lines file as fallback. releaseLogged sets the order: prepare makes the tables
 * and their refusing triggers when they cannot be read, record writes an entry before anything is
 * released, the release runs, and complete adds an outcome naming that entry and its digest. Each
 * row's SHA-256 digest covers its values and the previous row's digest, and appendLinked
 * serialises additions so two workstations never take the same id or link. verifyLabelLog walks
 * both chains for changed, removed or inserted rows, labelLogEntries reads entries with their
 * outcomes, and labelLogCsv exports them.
 */
#include "labels/LabelLog.h"

#include "core/AtomicFile.h"
#include "core/Tools.h"
#include "core/UserFolders.h"
#include "database/Recordset.h"
#include "database/ServerWait.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSysInfo>

#include <map>

namespace stelvan {

namespace {

struct LabelLogText {
  Q_DECLARE_TR_FUNCTIONS(LabelLog)
};

const QString kEntries = QString::fromLatin1(kLabelLogTable);
const QString kOutcomes = QString::fromLatin1(kLabelLogOutcomeTable);

// The entry's columns, in the order its digest takes them; the last two are its chain.
const QStringList kEntryColumns = {
    QStringLiteral("EntryId"),        QStringLiteral("AtUtc"),        QStringLiteral("Account"),
    QStringLiteral("HostUser"),       QStringLiteral("Workstation"),  QStringLiteral("Program"),
    QStringLiteral("ListKind"),       QStringLiteral("RecordKeys"),   QStringLiteral("Labels"),
    QStringLiteral("Pages"),          QStringLiteral("TemplateName"), QStringLiteral("TemplateDigest"),
    QStringLiteral("Destination"),    QStringLiteral("Target"),       QStringLiteral("Format"),
    QStringLiteral("PreviousDigest"), QStringLiteral("Digest")};
// An outcome names the entry it completes, and that entry's digest.
const QStringList kOutcomeColumns = {
    QStringLiteral("OutcomeId"), QStringLiteral("EntryId"), QStringLiteral("EntryDigest"),    QStringLiteral("AtUtc"),
    QStringLiteral("Outcome"),   QStringLiteral("Detail"),  QStringLiteral("PreviousDigest"), QStringLiteral("Digest")};
// This one list decides how createTable types a column and how verifyLabelLog reads it back.
// Digests are therefore recomputed over the same decimal text chained() produced.
const QStringList kIntegerColumns = {QStringLiteral("EntryId"), QStringLiteral("OutcomeId"), QStringLiteral("Labels"),
                                     QStringLiteral("Pages")};

// The server's advisory lock that orders additions to the entries (and, one up, to the outcomes).
constexpr qint64 kEntriesLock = 0x5374656C764C6F67;  // "StelvLog"

// Only PostgreSQL counts as the server. Every other driver takes the other branches, whose
// statements are written in SQLite's syntax.
bool isServer(const QSqlDatabase& db) { return db.driver()->dbmsType() == QSqlDriver::PostgreSQL; }

// The first column becomes the primary key and every other one NOT NULL, which is why values pass
// through stored() first. Integers are BIGINT on the server and INTEGER otherwise, and the rest
// are TEXT. IF NOT EXISTS lets prepare run again over tables that already exist.
QString createTable(const QSqlDatabase& db, const QString& table, const QStringList& columns) {
  QStringList defined;
  for (const QString& column : columns) {
    const bool integer = kIntegerColumns.contains(column);
    QString type =
        integer ? (isServer(db) ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER")) : QStringLiteral("TEXT");
    defined << column + QLatin1Char(' ') + type +
                   (column == columns.constFirst() ? QStringLiteral(" PRIMARY KEY") : QStringLiteral(" NOT NULL"));
  }
  return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, defined.join(QStringLiteral(", ")));
}

// Rows are added, never changed or taken away: the database says so to anyone who tries.
QStringList keptAsWritten(const QSqlDatabase& db, const QString& table) {
  // On the server both triggers call StelvanLabelLogKept, which prepare creates before them, and a
  // statement-level trigger also refuses TRUNCATE. Otherwise one trigger per change aborts with
  // the refusal text; for table T they are named TNoUpdate and TNoDelete.
  const QString refusal = QStringLiteral("the label log is kept as written");
  if (isServer(db))
    return {QStringLiteral("CREATE OR REPLACE TRIGGER %1Kept BEFORE UPDATE OR DELETE ON %1 FOR EACH ROW "
                           "EXECUTE FUNCTION StelvanLabelLogKept()")
                .arg(table),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1NotEmptied BEFORE TRUNCATE ON %1 FOR EACH STATEMENT "
                           "EXECUTE FUNCTION StelvanLabelLogKept()")
                .arg(table)};
  QStringList triggers;
  for (const QString& change : {QStringLiteral("UPDATE"), QStringLiteral("DELETE")})
    triggers << QStringLiteral(
                    "CREATE TRIGGER IF NOT EXISTS %1No%2 BEFORE %3 ON %1 BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(table, change.left(1) + change.mid(1).toLower(), change, refusal);
  return triggers;
}

// WHERE 1 = 0 returns no rows, so this only tests that both tables exist and that this login may
// read them. Any database error counts as not readable.
bool tablesReadable(const QSqlDatabase& db) {
  try {
    for (const QString& table : {kEntries, kOutcomes})
      Recordset::open(db, {QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE 1 = 0").arg(table), {}});
    return true;
  } catch (const DatabaseError&) {
    return false;
  }
}

// The digest is the hex SHA-256 of the values in order, each fed as its UTF-8 byte length, a
// colon, then the bytes. So "ab","c" hashes "2:ab1:c" while "a","bc" hashes "1:a2:bc".
QString digestOf(const QStringList& values) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Each value with its length, so no two different rows run together into the same bytes.
  for (const QString& value : values) {
    const QByteArray bytes = value.toUtf8();
    hash.addData(QByteArray::number(bytes.size()));
    hash.addData(QByteArrayView(":"));
    hash.addData(bytes);
  }
  return QString::fromLatin1(hash.result().toHex());
}

// The values a row's digest is over: every column but the digest itself.
QStringList digestedValues(const QStringList& columns, const std::function<QString(const QString&)>& valueOf) {
  // PreviousDigest is among the digested values, which is what ties each row to the one before it.
  QStringList values;
  for (const QString& column : columns)
    if (column != QLatin1String("Digest")) values << valueOf(column);
  return values;
}

// A row's values followed by its digest over them.
QVariantList chained(QVariantList values) {
  // Values become text through QVariant::toString, so an id of 7 is digested as "7", the same text
  // verifyLabelLog rebuilds from the stored integer.
  QStringList text;
  for (const QVariant& v : values) text << v.toString();
  values << digestOf(text);
  return values;
}

Failure unreadable(const QSqlDatabase& db, const DatabaseError& e) {
  return Failure{.reason = LabelLogText::tr("The label log could not be read: %1").arg(e.description()),
                 .file = db.databaseName(),
                 .number = e.number()};
}

// A text bound as it is: a null one would be stored as NULL.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// The UTC time is always written with milliseconds and a trailing Z, so every stored time has the
// same width and form whatever the workstation's zone.
QString isoUtc(const QDateTime& when) {
  return when.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// When the template cannot be opened the digest is empty, and the entry is still written with it.
QString fileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(&file);
  return QString::fromLatin1(hash.result().toHex());
}

// Adds one row at the end of a table's chain: the last row read and the new one written while no other
// workstation can add one, so two never take the same place.
// Gives back the number the row took.
Result<qint64> appendLinked(const QSqlDatabase& db, const QString& table, const QString& idColumn,
                            const std::function<SqlStatement(qint64 id, const QString& previous)>& make) {
  // A copy of the handle refers to the same connection, and transaction(), commit() and rollback()
  // need a non-const handle.
  QSqlDatabase connection = db;
  const bool server = isServer(db);
  bool own = false;
  try {
    if (server) {
      const ServerWait wait(db.driver());
      // If no transaction could be begun, own stays false. The row is still read and written, but
      // without the lock and without a commit or rollback here.
      own = connection.transaction();
      if (own) {
        // SET LOCAL lasts only for this transaction. It bounds the wait for the lock below to 20
        // seconds, after which the statement fails instead of waiting on.
        Recordset::execute(db, {QStringLiteral("SET LOCAL lock_timeout = '20s'"), {}});
        // A lock of the transaction's own rather than of the table: a role that may only read and add rows
        // to the log may not lock it against others adding theirs.
        Recordset::execute(db, {QStringLiteral("SELECT pg_advisory_xact_lock(?)"),
                                {table == kEntries ? kEntriesLock : kEntriesLock + 1}});
      }
    } else {
      // Taken for writing at once: two programs that both read the chain's end first could not both write.
      own = QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    // The row with the highest id gives both the next id and the digest the new row links to. An
    // empty table gives id 1 and an empty previous digest, and a null id reads as 0, which also
    // gives 1.
    const Recordset last = Recordset::open(
        db, {QStringLiteral("SELECT %1, Digest FROM %2 ORDER BY %1 DESC LIMIT 1").arg(idColumn, table), {}});
    const qint64 id = last.isEmpty() ? 1 : last.integer(idColumn).value_or(0) + 1;
    Recordset::execute(db, make(id, last.isEmpty() ? QString() : last.text(QStringLiteral("Digest"))));
    // A failed commit is thrown into the same handler, so a row that was not kept is rolled back
    // and reported like any other error.
    if (own) {
      const ServerWait wait(db.driver());
      const bool kept = server ? connection.commit() : QSqlQuery(db).exec(QStringLiteral("COMMIT"));
      if (!kept) throw DatabaseError(0, connection.lastError().text());
    }
    return id;
  } catch (const DatabaseError& e) {
    // Rollback happens only for a transaction this call began. The error comes back as a Failure
    // naming the database, never as an exception.
    if (own) {
      if (server)
        connection.rollback();
      else
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    }
    return Failure{.reason = e.description(), .file = db.databaseName(), .number = e.number()};
  }
}

// There is one ? placeholder per column, bound to the values in the same order, so both lists must
// be the same length.
SqlStatement insertRow(const QString& table, const QStringList& columns, const QVariantList& values) {
  QStringList places;
  for (qsizetype i = 0; i < columns.size(); ++i) places << QStringLiteral("?");
  return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(table, columns.join(QStringLiteral(", ")), places.join(QStringLiteral(", "))),
          values};
}

// The private file's lines: each a row as the database would hold it, chained the same way.
Outcome appendToFile(const QString& path, QJsonObject row, const QStringList& columns) {
  // previous is the Digest of the file's last non-empty line. It is empty when the file is missing
  // or has no lines, so the file's first row starts its chain as the database's first row does.
  QString previous;
  {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
      QByteArray lastLine;
      while (!existing.atEnd())
        if (const QByteArray line = existing.readLine().trimmed(); !line.isEmpty()) lastLine = line;
      previous = QJsonDocument::fromJson(lastLine).object().value(QStringLiteral("Digest")).toString();
    }
  }
  row.insert(QStringLiteral("PreviousDigest"), previous);
  // JSON numbers come back as doubles, so they are turned into qint64 text again. That gives the
  // same decimal form chained() would digest.
  row.insert(QStringLiteral("Digest"), digestOf(digestedValues(columns, [&row](const QString& column) {
               const QJsonValue v = row.value(column);
               return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
             })));
  // The folder is made private before the file is opened, and a newly made file is then limited to
  // its owner's read and write.
  UserFolders::makePrivateFolder(QFileInfo(path).absolutePath());
  QFile file(path);
  const bool fresh = !file.exists();
  // Unbuffered, so a write that falls short says so at once, with the system's reason.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
    return Failure::because(LabelLogText::tr("Cannot write %1: %2").arg(path, file.errorString()), path);
  if (fresh) file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray line = QJsonDocument(row).toJson(QJsonDocument::Compact) + '\n';
  const qint64 before = file.size();
  if (const QString why = writeWhole(file, line); !why.isEmpty()) {
    // Part of a line would run into the next one written: the log is left as it was.
    if (!file.resize(before)) qCWarning(lcStelvan) << "the log keeps part of a line:" << file.errorString();
    return Failure::because(LabelLogText::tr("Cannot write %1: %2").arg(path, why), path);
  }
  return std::nullopt;
}

}  // namespace

// Each enum value is used as an index, so these arrays follow the enums' order. The texts are what
// the Program, ListKind and Outcome columns hold and what labelLogEntries compares against.
QString programName(LogProgram program) {
  static const QString kNames[] = {QStringLiteral("view"), QStringLiteral("preview"), QStringLiteral("batch")};
  return kNames[static_cast<int>(program)];
}

QString listKindName(ListKind kind) {
  static const QString kNames[] = {QStringLiteral("patients"), QStringLiteral("birthdays"), QStringLiteral("recalls"),
                                   QStringLiteral("carriers"), QStringLiteral("referrals")};
  return kNames[indexOf(kind)];
}

QString outcomeName(LogOutcome outcome) {
  static const QString kNames[] = {QStringLiteral("printed"), QStringLiteral("written"), QStringLiteral("failed")};
  return kNames[static_cast<int>(outcome)];
}

// Each entry records the current user's name, the host's user as given, this machine's host name
// and a clock that reads UTC.
LogIdentity LogIdentity::ofThisProcess(const QString& hostUser) {
  return {Tools::currentUserName(), hostUser, QSysInfo::machineHostName(),
          [] { return QDateTime::currentDateTimeUtc(); }};
}

LabelLog::LabelLog(QSqlDatabase db, LogIdentity identity, QString fallbackFile)
    : db_(std::move(db)), identity_(std::move(identity)), fallbackFile_(std::move(fallbackFile)) {
  // A missing clock falls back to the current UTC time, so record and complete can always call it.
  if (!identity_.clock) identity_.clock = [] { return QDateTime::currentDateTimeUtc(); };
}

QString LabelLog::defaultFallbackFile() { return UserFolders::dataFolder() + QStringLiteral("/LabelLog.jsonl"); }

// Once the tables have been read or made, ready_ skips the check on later calls. Otherwise both
// tables, the server's refusal function and then the triggers that call it are made in one
// transaction.
Outcome LabelLog::prepare() {
  if (ready_ || tablesReadable(db_)) {
    ready_ = true;
    return std::nullopt;
  }
  const Outcome made =
      inOneTransaction(db_, LabelLogText::tr("The label log could not be made in the practice database: "), [this] {
        for (const auto& [table, columns] : {std::pair{kEntries, kEntryColumns}, std::pair{kOutcomes, kOutcomeColumns}})
          Recordset::execute(db_, {createTable(db_, table, columns), {}});
        if (isServer(db_))
          Recordset::execute(db_, {QStringLiteral("CREATE OR REPLACE FUNCTION StelvanLabelLogKept() RETURNS trigger "
                                                  "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                                                  "'the label log is kept as written'; END $$"),
                                   {}});
        for (const QString& table : {kEntries, kOutcomes})
          for (const QString& trigger : keptAsWritten(db_, table)) Recordset::execute(db_, {trigger, {}});
      });
  ready_ = made.ok();
  // A failure is returned only when there is no fallback file. With one, prepare reports success
  // while ready_ stays false; record's insert then fails and the entry goes to the file.
  if (made.ok() || fallbackFile_.isEmpty()) return made;
  return std::nullopt;  // the entries go to the private file instead, and the job says so
}

// The entry's values other than its id and chain are fixed before the database is tried, so the
// fallback file gets the same values the database would have held. The template's name and digest
// are empty without a template, a file target is made absolute, and a printer's name is kept as
// given.
Result<LogReceipt> LabelLog::record(const Disclosure& d) {
  const QFileInfo templ(d.templateFile);
  const QVariantList content = {isoUtc(identity_.clock()),
                                stored(identity_.account),
                                stored(identity_.hostUser),
                                stored(identity_.workstation),
                                programName(d.program),
                                listKindName(d.kind),
                                stored(d.records.text()),
                                qint64(d.labels),
                                qint64(d.pages),
                                stored(d.templateFile.isEmpty() ? QString() : templ.fileName()),
                                stored(d.templateFile.isEmpty() ? QString() : fileDigest(d.templateFile)),
                                d.toPrinter ? QStringLiteral("printer") : QStringLiteral("file"),
                                stored(d.toPrinter ? d.target : QFileInfo(d.target).absoluteFilePath()),
                                stored(d.format)};
  LogReceipt receipt;
  const Result<qint64> written =
      appendLinked(db_, kEntries, QStringLiteral("EntryId"), [&](qint64 id, const QString& previous) {
        const QVariantList values = chained(QVariantList{id} << content << stored(previous));
        receipt.digest = values.constLast().toString();
        return insertRow(kEntries, kEntryColumns, values);
      });
  if (written) {
    receipt.entry = *written;
    return receipt;
  }
  const Failure& refused = written.failure();
  const QString why =
      LabelLogText::tr("The label log in the practice database could not be written: %1").arg(refused.reason);
  // Without a fallback file the database's refusal is returned, keeping its file and number.
  if (fallbackFile_.isEmpty()) return Failure{.reason = why, .file = refused.file, .number = refused.number};
  // The file's rows are chained by the file's own order; they carry no number.
  QJsonObject row;
  // content[i] goes under kEntryColumns[i + 1], skipping EntryId, which the file's rows do not
  // have.
  for (qsizetype i = 0; i < content.size(); ++i) row.insert(kEntryColumns[i + 1], QJsonValue::fromVariant(content[i]));
  // When the file fails as well, the reasons from both the database and the file are returned
  // together.
  if (const Outcome failed = appendToFile(fallbackFile_, row, kEntryColumns.mid(1)); !failed)
    return Failure::because(why + QStringLiteral("\n") + failed->reason, fallbackFile_);
  // An entry in the file has no id and no database digest. The receipt's fallbackFile is what
  // sends complete to the same file.
  receipt.digest.clear();
  receipt.fallbackFile = fallbackFile_;
  receipt.note = why + QStringLiteral("\n") +
                 LabelLogText::tr("The entry was written to %1 instead.").arg(QDir::toNativeSeparators(fallbackFile_));
  return receipt;
}

Outcome LabelLog::complete(const LogReceipt& receipt, LogOutcome outcome, const QString& detail) {
  const QString at = isoUtc(identity_.clock());
  Outcome written;
  // The outcome goes wherever its entry went. In the file it is chained after the file's last line
  // and carries no entry id; in the database it carries the entry's id and digest.
  if (!receipt.fallbackFile.isEmpty()) {
    QJsonObject row{{QStringLiteral("AtUtc"), at},
                    {QStringLiteral("Outcome"), outcomeName(outcome)},
                    {QStringLiteral("Detail"), detail}};
    written = appendToFile(receipt.fallbackFile, row,
                           {QStringLiteral("AtUtc"), QStringLiteral("Outcome"), QStringLiteral("Detail"),
                            QStringLiteral("PreviousDigest"), QStringLiteral("Digest")});
  } else {
    written = appendLinked(db_, kOutcomes, QStringLiteral("OutcomeId"), [&](qint64 outcomeId, const QString& previous) {
                return insertRow(kOutcomes, kOutcomeColumns,
                                 chained({outcomeId, receipt.entry, stored(receipt.digest), at, outcomeName(outcome),
                                          stored(detail), stored(previous)}));
              }).outcome();
  }
  // A failure is logged as a warning and returned; the labels have already gone, so the caller can
  // only report it.
  if (!written) qCWarning(lcStelvan) << "The label log's outcome could not be written:" << written->reason;
  return written;
}

// Nothing is released unless its entry was recorded first. A refusal from prepare or record sets
// refusedByLog, and release is never called.
LoggedRelease releaseLogged(LabelLog& log, const Disclosure& disclosure, const std::function<Outcome()>& release) {
  LoggedRelease done;
  Outcome ready = log.prepare();
  Result<LogReceipt> entry = ready.ok() ? log.record(disclosure) : Result<LogReceipt>(*ready);
  if (!entry) {
    done.outcome = entry.failure();
    done.refusedByLog = true;
    return done;
  }
  done.note = entry->note;
  done.outcome = release();
  // The destination is named in the outcome only on success; a failure's reason becomes the
  // detail.
  const LogOutcome became = !done.outcome          ? LogOutcome::Failed
                            : disclosure.toPrinter ? LogOutcome::Printed
                                                   : LogOutcome::Written;
  // A failure to complete leaves the release's own outcome as it is and is added to the note,
  // after any fallback note.
  if (const Outcome unfinished = log.complete(*entry, became, done.outcome.ok() ? QString() : done.outcome->reason);
      !unfinished)
    done.note +=
        (done.note.isEmpty() ? QString() : QStringLiteral("\n")) +
        LabelLogText::tr("What became of the labels could not be written to the label log: %1").arg(unfinished->reason);
  return done;
}

QString LogBreak::text() const {
  const QString where =
      table == kOutcomes ? LabelLogText::tr("outcome %1").arg(id) : LabelLogText::tr("entry %1").arg(id);
  return LabelLogText::tr("The label log was tampered with at %1: %2").arg(where, what);
}

// Tables that are missing or unreadable give an empty check, not a failure. Entries are walked
// first because each outcome's entry must be found among their digests, and outcomes are walked
// only while the entries' chain is whole.
Result<LogCheck> verifyLabelLog(const QSqlDatabase& db) {
  if (!tablesReadable(db)) return LogCheck{};
  LogCheck check;
  std::map<qint64, QString> entryDigests;
  // Rows come in id order. lastId starts at 0 and lastDigest empty, which matches the first row's
  // stored PreviousDigest. count grows for every row read, including the one a break is found at.
  auto walk = [&](const QString& table, const QStringList& columns, qint64& count) -> std::optional<LogBreak> {
    const QString idColumn = columns.constFirst();
    Recordset rows = Recordset::stream(
        db,
        {QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(QStringLiteral(", ")), table, idColumn), {}});
    qint64 lastId = 0;
    QString lastDigest;
    std::map<QString, qint64> seen;  // every digest of the chain so far, to tell an insertion from a removal
    for (; !rows.atEnd(); rows.moveNext()) {
      ++count;
      const qint64 id = rows.integer(idColumn).value_or(0);
      // Integer columns are rebuilt as the decimal text chained() digested, so the recomputed
      // digest can equal the stored one.
      auto valueOf = [&rows](const QString& column) {
        return kIntegerColumns.contains(column) ? QString::number(rows.integer(column).value_or(0))
                                                : rows.value(column).toString();
      };
      const QString digest = valueOf(QStringLiteral("Digest"));
      const QString previous = valueOf(QStringLiteral("PreviousDigest"));
      if (digestOf(digestedValues(columns, valueOf)) != digest)
        return LogBreak{table, id, LabelLogText::tr("its content no longer matches its digest (changed)")};
      // A gap in ids whose row does not link to the last row read is reported as removal. After
      // rows 1 and 2, a row 4 whose previous digest is not row 2's reports 3 as removed, and a
      // first row numbered 3 reports 1 to 2.
      if (id > lastId + 1 && previous != lastDigest)
        return LogBreak{
            table, id,
            id == lastId + 2
                ? LabelLogText::tr("the one before it, %1, was removed").arg(lastId + 1)
                : LabelLogText::tr("the ones before it, %1 to %2, were removed").arg(lastId + 1).arg(id - 1)};
      // Without such a gap, a broken link whose previous digest matches an earlier row means the
      // row was put after that one. Otherwise it links to nothing seen so far.
      if (previous != lastDigest)
        return LogBreak{table, id,
                        seen.count(previous) != 0
                            ? LabelLogText::tr("it was inserted after %1").arg(seen[previous])
                            : LabelLogText::tr("it does not follow the one before it (inserted or replaced)")};
      // An outcome's entry must exist and still carry the digest the outcome recorded. A break
      // here is reported against the entry.
      if (table == kOutcomes) {
        const qint64 entry = rows.integer(QStringLiteral("EntryId")).value_or(0);
        const auto found = entryDigests.find(entry);
        if (found == entryDigests.end())
          return LogBreak{kEntries, entry, LabelLogText::tr("it was removed (outcome %1 completes it)").arg(id)};
        if (found->second != valueOf(QStringLiteral("EntryDigest")))
          return LogBreak{kEntries, entry, LabelLogText::tr("it is not the entry outcome %1 completed").arg(id)};
      } else {
        // Entry digests are kept by id for the outcome walk that follows.
        entryDigests[id] = digest;
      }
      seen[digest] = id;
      lastId = id;
      lastDigest = digest;
    }
    return std::nullopt;
  };
  try {
    check.broken = walk(kEntries, kEntryColumns, check.entries);
    if (!check.broken) check.broken = walk(kOutcomes, kOutcomeColumns, check.outcomes);
  } catch (const DatabaseError& e) {
    return unreadable(db, e);
  }
  return check;
}

namespace {
// An entry's texts, by the column each is read from.
const std::pair<const char*, QString LabelLogEntry::*> kEntryTexts[] = {
    {"AtUtc", &LabelLogEntry::atUtc},
    {"Account", &LabelLogEntry::account},
    {"HostUser", &LabelLogEntry::hostUser},
    {"Workstation", &LabelLogEntry::workstation},
    {"Program", &LabelLogEntry::program},
    {"ListKind", &LabelLogEntry::kind},
    {"RecordKeys", &LabelLogEntry::records},
    {"TemplateName", &LabelLogEntry::templateName},
    {"TemplateDigest", &LabelLogEntry::templateDigest},
    {"Destination", &LabelLogEntry::destination},
    {"Target", &LabelLogEntry::target},
    {"Format", &LabelLogEntry::format},
    {"PreviousDigest", &LabelLogEntry::previousDigest},
    {"Digest", &LabelLogEntry::digest},
    {"Outcome", &LabelLogEntry::outcome},
    {"OutcomeAt", &LabelLogEntry::outcomeAtUtc},
    {"Detail", &LabelLogEntry::outcomeDetail}};
}  // namespace

// The range is half-open in the given zone: from the start of first to the start of the day after
// last, so all of last is included. An invalid date leaves that end open.
LogFilter LogFilter::days(const QDate& first, const QDate& last, const QTimeZone& zone) {
  LogFilter filter;
  if (first.isValid()) filter.from = first.startOfDay(zone);
  if (last.isValid()) filter.before = last.addDays(1).startOfDay(zone);
  return filter;
}

// Missing tables give an empty list. Each entry is joined with its outcome, and one never
// completed reads with empty outcome texts.
Result<std::vector<LabelLogEntry>> labelLogEntries(const QSqlDatabase& db, const LogFilter& filter) {
  if (!tablesReadable(db)) return std::vector<LabelLogEntry>{};
  QStringList where;
  QVariantList values;
  // The stored times are ISO texts in UTC, which sort as the times do.
  if (filter.from.isValid()) {
    where << QStringLiteral("e.AtUtc >= ?");
    values << isoUtc(filter.from);
  }
  if (filter.before.isValid()) {
    where << QStringLiteral("e.AtUtc < ?");
    values << isoUtc(filter.before);
  }
  QStringList entryColumns;
  // Entry columns carry the e. prefix because the outcome table shares the EntryId, AtUtc,
  // PreviousDigest and Digest names. The outcome's AtUtc is renamed OutcomeAt.
  for (const QString& column : kEntryColumns) entryColumns << QStringLiteral("e.") + column;
  const QString text =
      QStringLiteral(
          "SELECT %1, o.AtUtc AS OutcomeAt, o.Outcome, o.Detail FROM %2 e LEFT JOIN %3 o ON o.EntryId = "
          "e.EntryId %4 ORDER BY e.EntryId")
          .arg(entryColumns.join(QStringLiteral(", ")), kEntries, kOutcomes,
               where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")));
  std::vector<LabelLogEntry> entries;
  try {
    for (Recordset rows = Recordset::stream(db, {text, values}); !rows.atEnd(); rows.moveNext()) {
      LabelLogEntry e;
      e.id = rows.integer(QStringLiteral("EntryId")).value_or(0);
      // Each text member is filled from its column through the member-pointer table; the integers
      // are read separately.
      for (const auto& [column, field] : kEntryTexts) e.*field = rows.value(QLatin1String(column)).toString();
      e.labels = int(rows.integer(QStringLiteral("Labels")).value_or(0));
      e.pages = int(rows.integer(QStringLiteral("Pages")).value_or(0));
      // The patient filter runs after reading. Only patient, birthday and recall entries count,
      // since a carrier's or referral's number is not a patient number, and the entry's key text
      // must mention that patient.
      if (filter.patient) {
        static const QStringList kPatientKinds = {listKindName(ListKind::Patients), listKindName(ListKind::Birthday),
                                                  listKindName(ListKind::Recall)};
        if (!kPatientKinds.contains(e.kind)) continue;
        if (!PrintedKeys::mentions(e.records, *filter.patient)) continue;
      }
      entries.push_back(std::move(e));
    }
  } catch (const DatabaseError& e) {
    return unreadable(db, e);
  }
  return entries;
}

namespace {
const QString kLogSection = QStringLiteral("Label History");
const QString kWithoutLogKey = QStringLiteral("Print Without Log");
}  // namespace

// Only the stored text "True" allows printing without the log; a missing setting defaults to
// false.
bool printsWithoutLog(SettingsStore& settings) {
  bool allowed = false;
  ignoringFailure("printsWithoutLog", [&] {
    allowed = settings.getSetting(kLogSection, kWithoutLogKey, false).toString() == QLatin1String("True");
  });
  return allowed;
}

void setPrintsWithoutLog(SettingsStore& settings, bool allowed) {
  ignoringFailure("setPrintsWithoutLog", [&] { settings.saveSetting(kLogSection, kWithoutLogKey, allowed); });
}

// A field holding a quote, comma or line break is quoted with inner quotes doubled, so a"b becomes
// "a""b". Every row ends in CR LF, as the heading does.
QString labelLogCsv(const std::vector<LabelLogEntry>& entries) {
  auto field = [](QString value) {
    if (value.contains(QLatin1Char('"')) || value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('\n')) ||
        value.contains(QLatin1Char('\r')))
      value = QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return value;
  };
  // Column names stay as stored, whatever the user's language: the file is read by programs as much as people.
  QString out = QStringLiteral(
      "Entry,Time (UTC),Account,Host user,Workstation,Program,List,Records,Labels,Pages,Template,"
      "Template SHA-256,Destination,Target,Format,Outcome,Outcome time (UTC),Outcome detail\r\n");
  for (const LabelLogEntry& e : entries) {
    // The values follow the heading's eighteen columns in the same order; the chain's digests are
    // not exported.
    const QStringList row = {QString::number(e.id),
                             e.atUtc,
                             e.account,
                             e.hostUser,
                             e.workstation,
                             e.program,
                             e.kind,
                             e.records,
                             QString::number(e.labels),
                             QString::number(e.pages),
                             e.templateName,
                             e.templateDigest,
                             e.destination,
                             e.target,
                             e.format,
                             e.outcome,
                             e.outcomeAtUtc,
                             e.outcomeDetail};
    QStringList fields;
    for (const QString& value : row) fields << field(value);
    out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return out;
}

}  // namespace stelvan
