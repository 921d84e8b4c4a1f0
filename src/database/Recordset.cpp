/*
 * Reads SQL results into Recordset values, either whole, as one flat row-major vector of cells, or
 * streamed a row at a time from a forward-only query that a shared pointer keeps alive. Every
 * statement goes through run, which prepares and binds only when there are values, and each
 * failure becomes a DatabaseError that carries the statement text. PreparedStatement keeps one
 * prepared query for repeated runs, and KeyedStatements splits a key list into padded batches so
 * that only a few statement texts are ever prepared. Layout queries are screened by isSingleSelect
 * and forbiddenCall before openReadOnly runs them under a read-only setting. inOneTransaction
 * wraps a set of changes and turns database errors into a Failure, while the typed readers convert
 * the current row's cell found by column name.
 */
#include "database/Recordset.h"

#include "core/Failure.h"
#include "database/ServerWait.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct RecordsetText {
  // The macro gives this struct a static tr() whose translation context is "Recordset".
  Q_DECLARE_TR_FUNCTIONS(Recordset)
};
}  // namespace
namespace {

// Throws a DatabaseError with the statement text in brackets after the message. When ServerWait
// reports a wait that ended on this thread, its text replaces the driver's error and the number is
// 0. Otherwise the native code is read with toInt, so a code that is not all digits, such as
// "42P01", also becomes 0.
[[noreturn]] void fail(const QSqlQuery& query, const SqlStatement& statement) {
  if (const ServerWait* silent = ServerWait::endedOnThisThread())
    throw DatabaseError(0, silent->endedText() + QStringLiteral(" [") + statement.text + QLatin1Char(']'));
  const QSqlError e = query.lastError();
  throw DatabaseError(e.nativeErrorCode().toInt(), e.text() + QStringLiteral(" [") + statement.text + QLatin1Char(']'));
}

// The ServerWait lives until the query is returned. The query is forward-only, and values are
// bound by position in the order of statement.values.
QSqlQuery run(const QSqlDatabase& db, const SqlStatement& statement) {
  const ServerWait wait(db.driver());
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // Shadows the namespace function inside this call, so each failure below reports this query and
  // statement.
  auto fail = [&] { stelvan::fail(query, statement); };
  // A statement without values runs as it stands (a server cannot prepare DDL).
  if (statement.values.isEmpty()) {
    if (!query.exec(statement.text)) fail();
    return query;
  }
  if (!query.prepare(statement.text)) fail();
  for (const QVariant& v : statement.values) query.addBindValue(v);
  if (!query.exec()) fail();
  return query;
}

}  // namespace

// Every row is copied out at once, and the query is let go on return.
Recordset Recordset::open(const QSqlDatabase& db, const SqlStatement& statement) {
  QSqlQuery query = run(db, statement);
  return fromQuery(query, statement.text);
}

namespace {

// A list read on a connection of its own: the server's driver gives a forward-only list a row at a time,
// but drops the rest of it when another statement runs on the same connection (as the lookups of a label
// do). The connection closes when the list is let go.
struct OwnConnection {
  QSqlDatabase connection;
  std::optional<QSqlQuery> query;
  // The query goes before its connection. The handle is then emptied before removeDatabase, which
  // Qt would otherwise refuse with a warning that the connection is still in use.
  ~OwnConnection() {
    query.reset();
    const QString name = connection.connectionName();
    connection.close();
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
  }
};

// Only drivers whose name starts with "QPSQL" get a connection of their own; any other driver
// streams from a plain run on the connection it was asked on.
std::shared_ptr<QSqlQuery> streamed(const QSqlDatabase& db, const SqlStatement& statement) {
  if (!db.driverName().startsWith(QLatin1String("QPSQL"))) return std::make_shared<QSqlQuery>(run(db, statement));
  const ServerWait wait(db.driver());
  // Each clone gets its own name, "stelvan-list-1", "stelvan-list-2" and so on, so two open lists
  // never share an entry in Qt's connection registry.
  static std::atomic<int> serial{0};
  auto own = std::make_shared<OwnConnection>();
  own->connection = QSqlDatabase::cloneDatabase(db, QStringLiteral("stelvan-list-%1").arg(++serial));
  if (!own->connection.open()) {
    // A server that takes no second connection (all its slots taken) still gives the list, read whole.
    qCInfo(lcStelvan) << "A list is read whole: no second connection to the server:"
                      << own->connection.lastError().text();
    // Not forward-only: the whole result is held by the driver, so other statements on this
    // connection leave it intact.
    auto query = std::make_shared<QSqlQuery>(db);
    query->setForwardOnly(false);
    auto fail = [&] { stelvan::fail(*query, statement); };
    if (!query->prepare(statement.text)) fail();
    for (const QVariant& v : statement.values) query->addBindValue(v);
    if (!query->exec()) fail();
    return query;
  }
  // The list is read where the connection it was asked on reads: the same schemas first.
  QSqlQuery path(db);
  // A fresh clone starts with the server's default search_path. Copying it keeps unqualified table
  // names resolving as before; if reading it fails, the clone keeps the default.
  if (path.exec(QStringLiteral("SELECT current_setting('search_path')")) && path.next())
    run(own->connection, {QStringLiteral("SELECT set_config('search_path', ?, false)"), {path.value(0)}});
  own->query.emplace(run(own->connection, statement));
  // The aliasing constructor points at the query but shares ownership of the whole OwnConnection.
  // The connection therefore closes only when the last copy of the stream is released.
  return std::shared_ptr<QSqlQuery>(own, &*own->query);
}

}  // namespace

// The row count is unknown, so rows_ starts at the largest int. With pos_ at -1, the first
// readNext leaves a new stream on row 0, or sets rows_ to 0 when the result is empty. Column types
// are not recorded here.
Recordset Recordset::stream(const QSqlDatabase& db, const SqlStatement& statement) {
  Recordset set;
  set.stream_ = streamed(db, statement);
  set.streamText_ = statement.text;
  set.streamSocket_ = ServerWait::socketOf(set.stream_->driver());
  const QSqlRecord record = set.stream_->record();
  for (int c = 0; c < record.count(); ++c) set.names_ << record.fieldName(c);
  set.rows_ = std::numeric_limits<int>::max();
  set.pos_ = -1;
  set.readNext();
  return set;
}

// In a stream, cells_ holds only the current row, and each call replaces it. When next() yields
// nothing, rows_ becomes pos_: after three rows are read, pos_ is 3 and rows_ becomes 3. The wait
// uses the socket saved at open.
void Recordset::readNext() {
  if (atEnd()) return;
  ++pos_;
  QSqlQuery& query = *stream_;
  const ServerWait wait(streamSocket_);
  if (!query.next()) {
    rows_ = pos_;
    cells_.clear();
    // A row that could not be read is no end of the list.
    if (query.lastError().isValid()) fail(query, {streamText_, {}});
    return;
  }
  const int columns = static_cast<int>(names_.size());
  cells_.resize(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) cells_[static_cast<size_t>(c)] = query.value(c);
}

// A stream's current row always starts at cell 0. A whole set's row starts at pos_ times the
// column count, so row 2 of a four-column set starts at cell 8.
const QVariant* Recordset::currentRow() const {
  if (atEnd()) return nullptr;
  return &cells_[static_cast<size_t>(stream_ ? 0 : pos_) * static_cast<size_t>(names_.size())];
}

// Copies up to `most` rows from the current one into a new whole set, moving this set forward past
// them; it works for either mode. The reservation is capped at 4096 rows, so a `most` of INT_MAX
// reserves no more than that, and a negative one reserves nothing.
Recordset Recordset::take(int most) {
  Recordset part;
  part.names_ = names_;
  const size_t columns = static_cast<size_t>(names_.size());
  part.cells_.reserve(columns * static_cast<size_t>(std::max(0, std::min(most, 4096))));
  while (part.rows_ < most && !atEnd()) {
    const QVariant* row = currentRow();
    part.cells_.insert(part.cells_.end(), row, row + columns);
    ++part.rows_;
    moveNext();
  }
  return part;
}

// When there is no current row, this yields a set with the column names and no rows.
Recordset Recordset::currentOnly() const {
  Recordset one;
  one.names_ = names_;
  if (const QVariant* row = currentRow()) {
    one.cells_.assign(row, row + names_.size());
    one.rows_ = 1;
  }
  return one;
}

// Joins whole sets only; nothing happens when either side is a stream. The other set's names are
// taken only when this set has neither rows nor names, and are never compared otherwise, so its
// cells must come in the same column order.
void Recordset::append(const Recordset& more) {
  if (more.stream_ || stream_) return;
  if (rows_ == 0 && names_.isEmpty()) names_ = more.names_;
  cells_.insert(cells_.end(), more.cells_.begin(), more.cells_.end());
  rows_ += more.rows_;
}

// Rows come in the order asked, and an index given twice is copied twice; indices out of range,
// and every row of a stream, are skipped.
Recordset Recordset::pick(const std::vector<int>& rows) const {
  Recordset part;
  part.names_ = names_;
  const size_t columns = static_cast<size_t>(names_.size());
  part.cells_.reserve(columns * rows.size());
  for (const int row : rows) {
    if (row < 0 || row >= rows_ || stream_) continue;
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * columns);
    part.cells_.insert(part.cells_.end(), first, first + static_cast<std::ptrdiff_t>(columns));
    ++part.rows_;
  }
  return part;
}

// Groups row indices by the column's whole-number value after trimming: " 42 " files under 42,
// while "12.5" or an empty cell is left out. An unknown column or a stream gives an empty map.
QHash<qint64, std::vector<int>> Recordset::placesBy(const QString& column) const {
  QHash<qint64, std::vector<int>> places;
  const int c = fieldIndex(column);
  if (c < 0 || stream_) return places;
  for (int row = 0; row < rows_; ++row) {
    bool whole = false;
    const qint64 key = value(row, c).toString().trimmed().toLongLong(&whole);
    if (whole) places[key].push_back(row);
  }
  return places;
}

// Every row is filed here, and a null cell files under the empty text.
QHash<QString, std::vector<int>> Recordset::placesByText(const QString& column) const {
  QHash<QString, std::vector<int>> places;
  const int c = fieldIndex(column);
  if (c < 0 || stream_) return places;
  for (int row = 0; row < rows_; ++row) places[value(row, c).toString().trimmed()].push_back(row);
  return places;
}

// types_ keeps each column's declared meta type id. Cells are appended row after row, so cell (r,
// c) sits at r times the column count plus c.
Recordset Recordset::fromQuery(QSqlQuery& query, const QString& statementText) {
  const ServerWait wait(query.driver());
  Recordset set;
  const QSqlRecord record = query.record();
  const int columns = record.count();
  for (int c = 0; c < columns; ++c) {
    set.names_ << record.fieldName(c);
    set.types_.push_back(record.field(c).metaType().id());
  }
  while (query.next()) {
    for (int c = 0; c < columns; ++c) set.cells_.push_back(query.value(c));
    ++set.rows_;
  }
  // A row that could not be read ends the loop like the last one did: the rows so far are not the result.
  if (query.lastError().isValid()) fail(query, {statementText, {}});
  return set;
}

// Preparing waits until the first run, so constructing one touches no server.
PreparedStatement::PreparedStatement(const QSqlDatabase& db, QString text)
    : query_(std::make_unique<QSqlQuery>(db)), text_(std::move(text)) {
  query_->setForwardOnly(true);
}

PreparedStatement::~PreparedStatement() = default;
PreparedStatement::PreparedStatement(PreparedStatement&&) noexcept = default;
PreparedStatement& PreparedStatement::operator=(PreparedStatement&&) noexcept = default;

// Prepares on the first call only, and prepared_ stays false if that fails, so the next run tries
// again. Each run rebinds values at positions 0 to n-1.
QSqlQuery& PreparedStatement::run(const QVariantList& values) {
  const ServerWait wait(query_->driver());
  if (!prepared_) {
    if (!query_->prepare(text_)) fail(*query_, {text_, {}});
    prepared_ = true;
  }
  for (qsizetype i = 0; i < values.size(); ++i) query_->bindValue(static_cast<int>(i), values[i]);
  if (!query_->exec()) fail(*query_, {text_, values});
  return *query_;
}

Recordset PreparedStatement::open(const QVariantList& values) {
  Recordset rows = Recordset::fromQuery(run(values), text_);
  // The rows are already copied, so finish() can release the result before the query runs again.
  query_->finish();
  return rows;
}

int PreparedStatement::execute(const QVariantList& values) {
  // The count is read before finish() releases the result.
  const int changed = run(values).numRowsAffected();
  query_->finish();
  return changed;
}

// True only for one statement whose first word is SELECT or WITH, after quoted text and comments
// are dropped. After a ';' only spaces and comments may follow: "SELECT 1;" passes, but "SELECT 1;
// DROP t" does not. An unclosed quote or block comment also fails.
bool isSingleSelect(const QString& sql) {
  QString words;  // the statement with its quoted text and comments taken out
  bool ended = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
      const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
      const qsizetype end = sql.indexOf(close, i + 1);
      if (end < 0) return false;
      if (ended) return false;
      words += QLatin1Char(' ');
      i = end;
    } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
      const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
      i = end < 0 ? sql.size() : end;
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      if (end < 0) return false;
      i = end + 1;
    } else if (c == QLatin1Char(';')) {
      ended = true;
    } else if (!c.isSpace()) {
      if (ended) return false;  // a second statement
      words += c;
    } else {
      words += QLatin1Char(' ');
    }
  }
  const QString first = words.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
  return first == QLatin1String("SELECT") || first == QLatin1String("WITH");
}

// Returns the lower-case name of the first listed function called in the statement, or empty text.
// Single-quoted text and comments become spaces. Identifier quotes are only dropped, so "PG_SLEEP"
// (5) is still read as pg_sleep(.
QString forbiddenCall(const QString& sql) {
  // The statement with its quoted text and comments taken out; a quoted name is still a name.
  QString words;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    if (c == QLatin1Char('\'')) {
      const qsizetype end = sql.indexOf(c, i + 1);
      i = end < 0 ? sql.size() : end;
      words += QLatin1Char(' ');
    } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[') || c == QLatin1Char(']')) {
      continue;
    } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
      const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
      i = end < 0 ? sql.size() : end;
      words += QLatin1Char(' ');
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? sql.size() : end + 1;
      words += QLatin1Char(' ');
    } else {
      words += c.toLower();
    }
  }
  // Functions that act on the server or its files rather than read the practice's rows: large objects,
  // files, other sessions, settings, sleeping, extensions.
  static const QRegularExpression call(QStringLiteral(
      "\\b(lo_\\w+|pg_(?:terminate_backend|cancel_backend|sleep\\w*|reload_conf|rotate_logfile|read_\\w*file|ls_\\w+|"
      "stat_file|file_\\w+|promote|switch_wal|create_restore_point|backup_\\w+|start_backup|stop_backup|"
      "advisory_\\w+|notify|logical_emit_message|\\w*replication_\\w+|wal_replay_\\w+|log_backend_\\w+|"
      "import_system_collations)|dblink\\w*|set_config|query_to_xml\\w*|load_extension|readfile|writefile|fts3_"
      "tokenizer)"
      "\\s*\\("));
  const QRegularExpressionMatch found = call.match(words);
  return found.hasMatch() ? found.captured(1) : QString();
}

Recordset Recordset::openReadOnly(const QSqlDatabase& db, const QString& query) {
  return openReadOnly(db, SqlStatement{query, {}});
}

// Both refusals quote at most the first 200 characters of the query. Only the second message is
// translated.
void checkLayoutQuery(const QString& query) {
  if (!isSingleSelect(query))
    throw DatabaseError(0,
                        QStringLiteral("Only a single SELECT statement may be run from a layout; this was not run: ") +
                            query.left(200));
  if (const QString name = forbiddenCall(query); !name.isEmpty())
    throw DatabaseError(0, RecordsetText::tr("A layout may only read rows; it may not call %1, so this was not run: %2")
                               .arg(name, query.left(200)));
}

// On SQLite, query_only is switched on for the run and set back only if it was off before, so a
// connection already read-only stays so even after an exception.
Recordset Recordset::openReadOnly(const QSqlDatabase& db, const SqlStatement& statement) {
  const QString& query = statement.text;
  checkLayoutQuery(query);
  const bool sqlite = db.driverName().startsWith(QLatin1String("QSQLITE"));
  if (sqlite) {
    // The connection refuses every change while the query runs, then takes the setting it had.
    QSqlQuery pragma(db);
    const bool wasOn =
        pragma.exec(QStringLiteral("PRAGMA query_only")) && pragma.next() && pragma.value(0).toInt() != 0;
    pragma.exec(QStringLiteral("PRAGMA query_only = 1"));
    try {
      Recordset rows = open(db, statement);
      if (!wasOn) pragma.exec(QStringLiteral("PRAGMA query_only = 0"));
      return rows;
    } catch (...) {
      if (!wasOn) pragma.exec(QStringLiteral("PRAGMA query_only = 0"));
      throw;
    }
  }
  // A server runs it in a read-only transaction when the connection has none open already.
  QSqlDatabase connection = db;
  // transaction() returns false when one is already open. The query then runs in it, with neither
  // the read-only setting nor the timeout.
  if (!connection.transaction()) return open(db, statement);
  try {
    // READ ONLY has to be set before the transaction runs any query, so it comes first. SET LOCAL
    // ends with the transaction, so the timeout never outlives this call.
    execute(db, {QStringLiteral("SET TRANSACTION READ ONLY"), {}});
    // A layout's list is read in seconds; one that runs on is ended by the server, not waited for.
    execute(db, {QStringLiteral("SET LOCAL statement_timeout = %1").arg(kLayoutStatementSeconds * 1000), {}});
    Recordset rows = open(db, statement);
    connection.commit();
    return rows;
  } catch (...) {
    connection.rollback();
    throw;
  }
}

// Batches are padded up to 16 keys, so a limit below 16 is raised to 16.
KeyedStatements::KeyedStatements(QSqlDatabase db, int most) : db_(std::move(db)), most_(std::max(16, most)) {}
KeyedStatements::~KeyedStatements() = default;

// Keys are deduplicated by their text form, so 1 and "1" count as one key. Each batch is padded
// with its last key to 1, 16 or most_ keys, so statement texts come in at most three shapes and
// each is prepared once in prepared_. With most_ at 100 and 130 keys, the batches are 100 keys and
// then 30 padded to 100.
Recordset KeyedStatements::open(const std::function<SqlStatement(const QVariantList&)>& make,
                                const QVariantList& keys) {
  QVariantList distinct;
  QSet<QString> seen;
  for (const QVariant& key : keys)
    if (!seen.contains(key.toString())) {
      seen.insert(key.toString());
      distinct << key;
    }
  Recordset all;
  for (qsizetype at = 0; at < distinct.size(); at += most_) {
    QVariantList part = distinct.mid(at, most_);
    const qsizetype places = part.size() == 1 ? 1 : part.size() <= 16 ? 16 : most_;
    while (part.size() < places) part << part.constLast();
    const SqlStatement statement = make(part);
    std::unique_ptr<PreparedStatement>& ready = prepared_[statement.text];
    if (!ready) ready = std::make_unique<PreparedStatement>(db_, statement.text);
    ++run_;
    all.append(ready->open(statement.values));
  }
  return all;
}

// Returns nothing when the changes are kept, or a Failure whose reason starts with notDone. If
// transaction() fails, an outer transaction is assumed: the changes join it, and this call neither
// commits nor rolls back. Exceptions other than DatabaseError and bad_alloc are rethrown after the
// rollback.
Outcome inOneTransaction(const QSqlDatabase& db, const QString& notDone, const std::function<void()>& changes) {
  QSqlDatabase connection = db;
  const bool own = [&] {
    const ServerWait wait(db.driver());
    return connection.transaction();
  }();
  if (!own) qCInfo(lcStelvan) << "Changes are made within a transaction the connection already has open";
  auto kept = [&] {
    const ServerWait wait(db.driver());
    return connection.commit();
  };
  try {
    // A row another workstation holds is waited for, but not until the silent-server limit closes the
    // connection: the server gives up first, and the changes are not made, with that said.
    if (own && db.driver()->dbmsType() == QSqlDriver::PostgreSQL)
      Recordset::execute(db, {QStringLiteral("SET LOCAL lock_timeout = '20s'"), {}});
    changes();
    // A refused commit is thrown so the handler below rolls back and reports it like any other
    // database error.
    if (own && !kept())
      throw DatabaseError(
          0, RecordsetText::tr("the database did not keep the change: %1").arg(connection.lastError().text()));
    return std::nullopt;
  } catch (const DatabaseError& e) {
    if (own) connection.rollback();
    Failure f;
    f.number = e.number();
    f.reason = notDone + e.description();
    f.file = db.databaseName();
    return f;
  } catch (const std::bad_alloc&) {
    if (own) connection.rollback();
    return Failure::because(notDone + RecordsetText::tr("there was not enough memory"), db.databaseName());
  } catch (...) {
    // Whatever went wrong, half the changes are not kept.
    if (own) connection.rollback();
    throw;
  }
}

// Gives the driver's count of changed rows, which Qt reports as -1 when it cannot be determined.
int Recordset::execute(const QSqlDatabase& db, const SqlStatement& statement) {
  return run(db, statement).numRowsAffected();
}

// Matches names without regard to case and returns the first match, or -1.
int Recordset::fieldIndex(const QString& name) const {
  for (qsizetype i = 0; i < names_.size(); ++i)
    if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

// An unknown column is reported before the end of the list is checked.
const QVariant& Recordset::cell(const QString& name) const {
  const int column = fieldIndex(name);
  if (column < 0) throw DatabaseError(kItemNotFound, QStringLiteral("Item cannot be found in the collection: ") + name);
  if (atEnd()) throw DatabaseError(kNoCurrentRecord, QStringLiteral("No current record."));
  return cells_[static_cast<size_t>(stream_ ? 0 : pos_) * names_.size() + column];
}

QVariant Recordset::value(const QString& name) const { return cell(name); }

bool Recordset::isNull(const QString& name) const { return cell(name).isNull(); }

QString Recordset::text(const QString& name) const {
  const QVariant& v = cell(name);
  if (v.isNull()) return {};
  // Dates come back as ISO text, so text fields and date fields read the same way.
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  return v.toString().trimmed();
}

// Whole-number text is read exactly; other numeric text is rounded half away from zero, so "12.5"
// gives 13 and "-12.5" gives -13. Text that is not a number gives nothing.
std::optional<qint64> Recordset::integer(const QString& name) const {
  const QVariant& v = cell(name);
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  // A whole number is read whole: through a double, an account above 2^53 would become its neighbour's.
  const QString text = v.toString().trimmed();
  if (const qint64 whole = text.toLongLong(&ok); ok) return whole;
  const double d = text.toDouble(&ok);
  if (!ok) return std::nullopt;
  return static_cast<qint64>(d < 0 ? d - 0.5 : d + 0.5);
}

std::optional<double> Recordset::number(const QString& name) const {
  const QVariant& v = cell(name);
  if (v.isNull()) return std::nullopt;
  bool ok = false;
  const double d = v.toString().trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

// Only the first ten characters of text are read as an ISO date, so a timestamp kept as text still
// gives its day.
std::optional<QDate> Recordset::date(const QString& name) const {
  const QVariant& v = cell(name);
  if (v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
  if (!d.isValid()) return std::nullopt;
  return d;
}

// Text is cut to 19 characters with the space turned into T, so "yyyy-MM-dd hh:mm:ss" parses and
// any zone suffix is dropped. Date-only text gives the start of that day.
std::optional<QDateTime> Recordset::dateTime(const QString& name) const {
  const QVariant& v = cell(name);
  if (v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  QDateTime d = QDateTime::fromString(v.toString().left(19).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
  if (!d.isValid()) {
    const QDate day = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    d = day.startOfDay();
  }
  return d;
}

// Only 1, t, true and y, or 0, f, false and n, are accepted, in any case. Anything else, such as
// "yes" or "2", gives nothing.
std::optional<bool> Recordset::boolean(const QString& name) const {
  const QVariant& v = cell(name);
  if (v.isNull()) return std::nullopt;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  const QString t = v.toString().trimmed().toLower();
  if (t == QLatin1String("1") || t == QLatin1String("t") || t == QLatin1String("true") || t == QLatin1String("y"))
    return true;
  if (t == QLatin1String("0") || t == QLatin1String("f") || t == QLatin1String("false") || t == QLatin1String("n"))
    return false;
  return std::nullopt;
}

}  // namespace stelvan
