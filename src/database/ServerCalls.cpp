/*
 * Finds the server client library's functions in the copy the Qt driver already loaded, digs the
 * native connection out of a Qt driver, and reads one statement's rows through ServerQuery, either
 * as one result or a batch at a time through a named cursor. The constructor rewrites ? marks into
 * numbered ones and sends the values as text parameters. When the connection is idle, it first
 * opens a read-only transaction with a statement timeout. next() walks the held batch, fetch()
 * takes the batch askAhead() already requested (or asks and waits), and release() drains any
 * pending answer and ends the cursor or the transaction. Each call that waits for an answer runs
 * inside a ServerWait.
 */
#include "database/ServerCalls.h"

#include "core/Failure.h"
#include "database/ServerWait.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QVariant>

#include <charconv>
#include <type_traits>
#include <vector>

#include <dlfcn.h>

namespace stelvan {

namespace {
// Rows a batch holds: a few megabytes of a list's order values.
constexpr int kBatchRows = 16384;
// One fixed cursor name, so at most one batched ServerQuery can have its cursor open on a
// connection at a time.
constexpr const char* kCursor = "stelvan_list_rows";
}  // namespace

const ServerCalls* ServerCalls::get() {
  // Built once on first use. RTLD_NOLOAD only finds a library already loaded; it never loads one,
  // so without the driver every pointer stays null.
  static const ServerCalls calls = [] {
    ServerCalls c;
    void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return c;
    // Casts dlsym's void* to the type of the member it fills; a symbol that is not found leaves
    // that member null.
    auto take = [library](auto& to, const char* name) {
      to = reinterpret_cast<std::decay_t<decltype(to)>>(dlsym(library, name));
    };
    take(c.exec, "PQexec");
    take(c.execParams, "PQexecParams");
    take(c.resultStatus, "PQresultStatus");
    take(c.rows, "PQntuples");
    take(c.value, "PQgetvalue");
    take(c.length, "PQgetlength");
    take(c.isNull, "PQgetisnull");
    take(c.clear, "PQclear");
    take(c.resultError, "PQresultErrorMessage");
    take(c.connectionError, "PQerrorMessage");
    take(c.transactionStatus, "PQtransactionStatus");
    take(c.socket, "PQsocket");
    take(c.sendQuery, "PQsendQuery");
    take(c.getResult, "PQgetResult");
    return c;
  }();
  // Every one of the fourteen functions is needed; if any is missing, callers get null, never a
  // partial table.
  const bool whole = calls.exec && calls.execParams && calls.resultStatus && calls.rows && calls.value &&
                     calls.length && calls.isNull && calls.clear && calls.resultError && calls.connectionError &&
                     calls.transactionStatus && calls.socket && calls.sendQuery && calls.getResult;
  return whole ? &calls : nullptr;
}

void* ServerCalls::connectionOf(const QSqlDatabase& db) { return db.isOpen() ? connectionOf(db.driver()) : nullptr; }

void* ServerCalls::connectionOf(const QSqlDriver* driver) {
  if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL) return nullptr;
  const QVariant handle = driver->handle();
  // The driver names the type by its struct's tag.
  if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
    return nullptr;
  // The variant's data holds the connection pointer itself, so it is read through one dereference.
  return *static_cast<void* const*>(handle.constData());
}

// Example: "a = ? AND b = '?' -- ?" becomes "a = $1 AND b = '?' -- ?", because quoted runs and
// comments are copied untouched.
QString numberedMarks(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  int number = 0;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
    qsizetype end = -1;
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
      end = sql.indexOf(c, i + 1);
    else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
      end = sql.indexOf(QLatin1Char('\n'), i);
    else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
      end = sql.indexOf(QStringLiteral("*/"), i + 2) + 1;
    else if (c == QLatin1Char('?')) {
      out += QLatin1Char('$') + QString::number(++number);
      continue;
    } else {
      out += c;
      continue;
    }
    // Quoted text or a comment, as it stands (a doubled quote is two quoted runs side by side).
    if (end <= i) end = sql.size() - 1;
    out += QStringView(sql).mid(i, end - i + 1);
    i = end;
  }
  return out;
}

bool ServerQuery::available(const QSqlDatabase& db) { return ServerCalls::get() && ServerCalls::connectionOf(db); }

ServerQuery::ServerQuery(const QSqlDatabase& db, const SqlStatement& statement, Reading reading)
    : db_(db), calls_(ServerCalls::get()), connection_(ServerCalls::connectionOf(db)), text_(statement.text) {
  if (!calls_ || !connection_) throw DatabaseError(0, QStringLiteral("The server cannot be read directly"));
  // Values as the server reads them written out; bytes go as they are.
  std::vector<QByteArray> values;
  std::vector<const char*> pointers;
  std::vector<int> lengths, formats;
  for (const QVariant& value : statement.values) {
    QByteArray text;
    // Format 0 is text, 1 is binary; only byte arrays are sent as binary.
    int format = 0;
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
      case QMetaType::UnknownType:
        break;
      case QMetaType::Bool:
        text = value.toBool() ? "true" : "false";
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        // 17 significant digits give back the same double when the server reads it.
        text = QByteArray::number(value.toDouble(), 'g', 17);
        break;
      case QMetaType::QDate:
        text = value.toDate().toString(Qt::ISODate).toLatin1();
        break;
      case QMetaType::QDateTime:
        text = value.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
        break;
      case QMetaType::QByteArray:
        text = value.toByteArray();
        format = 1;
        break;
      default:
        text = value.toString().toUtf8();
        break;
    }
    values.push_back(value.isNull() ? QByteArray() : text);
    formats.push_back(format);
    lengths.push_back(static_cast<int>(text.size()));
  }
  // Pointers are gathered only after values stops growing; a null value is sent as a null pointer,
  // which the server reads as NULL.
  for (size_t i = 0; i < values.size(); ++i)
    pointers.push_back(statement.values[static_cast<qsizetype>(i)].isNull() ? nullptr : values[i].constData());
  try {
    // Inside a transaction the caller already has open, no BEGIN and no timeout are added, and
    // that transaction is left as it is.
    if (calls_->transactionStatus(connection_) == ServerCalls::kIdle) {
      run("BEGIN READ ONLY", ServerCalls::kCommandOk);
      ownTransaction_ = true;
      // As a layout's statement is: a batch that runs on is ended by the server, not waited for.
      const QByteArray limit = "SET LOCAL statement_timeout = " + QByteArray::number(kLayoutStatementSeconds * 1000);
      run(limit.constData(), ServerCalls::kCommandOk);
    }
    const bool atOnce = reading == Reading::AtOnce;
    const QByteArray sql =
        atOnce ? numberedMarks(statement.text).toUtf8()
               : QByteArray("DECLARE ") + kCursor + " NO SCROLL CURSOR FOR " + numberedMarks(statement.text).toUtf8();
    void* result = nullptr;
    {
      const ServerWait wait(db_.driver());
      result = calls_->execParams(connection_, sql.constData(), static_cast<int>(values.size()), nullptr,
                                  pointers.data(), lengths.data(), formats.data(), 0);
    }
    // A plain SELECT answers with rows, while DECLARE answers with a bare command status.
    if (!result || calls_->resultStatus(result) != (atOnce ? ServerCalls::kTuplesOk : ServerCalls::kCommandOk))
      fail(QStringLiteral("The rows could not be read"), result);
    if (atOnce) {
      // Every row is here: the batch is the whole answer, and the transaction is done with.
      batch_ = result;
      rows_ = calls_->rows(result);
      done_ = true;
      if (ownTransaction_) run("COMMIT", ServerCalls::kCommandOk);
      ownTransaction_ = false;
    } else {
      // The DECLARE result carries no rows; the first next() fetches the first batch.
      calls_->clear(result);
      open_ = true;
    }
  } catch (...) {
    release();
    throw;
  }
}

ServerQuery::~ServerQuery() { release(); }

void ServerQuery::run(const char* sql, int status) {
  void* result = nullptr;
  {
    const ServerWait wait(db_.driver());
    result = calls_->exec(connection_, sql);
  }
  // fail() clears the result itself and throws, so this clear runs only on success.
  if (!result || calls_->resultStatus(result) != status) fail(QStringLiteral("The rows could not be read"), result);
  calls_->clear(result);
}

void ServerQuery::fail(const QString& what, void* result) {
  // With no result, the connection's own error message is the only reason there is.
  const QString why = QString::fromUtf8(result ? calls_->resultError(result) : calls_->connectionError(connection_));
  if (result) calls_->clear(result);
  throw DatabaseError(
      0, what + QStringLiteral(": ") + why.trimmed() + QStringLiteral(" (") + text_.left(200) + QLatin1Char(')'));
}

void ServerQuery::release() {
  if (batch_) calls_->clear(batch_);
  batch_ = nullptr;
  // A batch asked for is taken and dropped, or the connection would refuse what comes next.
  if (asked_) {
    if (void* result = answer()) calls_->clear(result);
  }
  // A failed statement leaves the transaction refusing the rest: it is ended either way.
  const auto quietly = [this](const char* sql) {
    const ServerWait wait(db_.driver());
    if (void* result = calls_->exec(connection_, sql)) calls_->clear(result);
  };
  // COMMIT also closes the cursor opened inside that transaction; otherwise only the cursor is
  // closed and the caller's transaction goes on. Failures are ignored.
  if (ownTransaction_)
    quietly("COMMIT");
  else if (open_)
    quietly((QByteArray("CLOSE ") + kCursor).constData());
  open_ = false;
  ownTransaction_ = false;
}

namespace {
QByteArray fetchStatement() { return QByteArray("FETCH ") + QByteArray::number(kBatchRows) + " FROM " + kCursor; }
}  // namespace

// When the request cannot be sent, asked_ stays false and fetch() asks again and waits.
void ServerQuery::askAhead() { asked_ = calls_->sendQuery(connection_, fetchStatement().constData()) != 0; }

void* ServerQuery::answer() {
  // The answer to what was asked: its one result, then none.
  asked_ = false;
  void* result = nullptr;
  const ServerWait wait(db_.driver());
  // The last result is kept and any earlier ones are cleared; getResult gives null once the answer
  // is complete.
  while (void* next = calls_->getResult(connection_)) {
    if (result) calls_->clear(result);
    result = next;
  }
  return result;
}

void ServerQuery::fetch() {
  if (batch_) calls_->clear(batch_);
  batch_ = nullptr;
  void* result = nullptr;
  if (asked_) {
    result = answer();
  } else {
    const ServerWait wait(db_.driver());
    result = calls_->exec(connection_, fetchStatement().constData());
  }
  if (!result || calls_->resultStatus(result) != ServerCalls::kTuplesOk)
    fail(QStringLiteral("The rows could not be read"), result);
  batch_ = result;
  rows_ = calls_->rows(result);
  row_ = 0;
  // A short batch means the cursor is used up. For 40000 rows: 16384, 16384, then 7232, after
  // which done_ is set. For exactly 32768 rows, a third fetch returns 0 rows and next() ends
  // there.
  if (rows_ < kBatchRows)
    done_ = true;
  else
    askAhead();
}

bool ServerQuery::next() {
  if (!open_) {
    // An answer read at once.
    if (batch_ && row_ + 1 < rows_) {
      ++row_;
      return true;
    }
    return false;
  }
  if (batch_ && row_ + 1 < rows_) {
    ++row_;
    return true;
  }
  // Releasing here frees the connection as soon as the last row is passed.
  if (done_) {
    release();
    return false;
  }
  fetch();
  if (rows_ > 0) return true;
  release();
  return false;
}

bool ServerQuery::isNull(int column) const { return calls_->isNull(batch_, row_, column) != 0; }

std::optional<qint64> ServerQuery::integer(int column) const {
  // Read digit by digit: a list's pass reads a million record numbers.
  const std::string_view t = text(column);
  const bool negative = !t.empty() && t.front() == '-';
  // An empty field, or a lone "-", is not a number.
  if (t.size() == size_t(negative)) return std::nullopt;
  quint64 v = 0;
  for (size_t i = negative; i < t.size(); ++i) {
    const unsigned digit = static_cast<unsigned char>(t[i]) - unsigned('0');
    // The bound grows by one when negative, so -9223372036854775808 still fits, while
    // 9223372036854775808 gives nothing.
    if (digit > 9 || v > (quint64(std::numeric_limits<qint64>::max()) + negative - digit) / 10) return std::nullopt;
    v = v * 10 + digit;
  }
  // 0 - v wraps in unsigned arithmetic, and the cast turns it into the negative value, including
  // the minimum.
  return negative ? static_cast<qint64>(0 - v) : static_cast<qint64>(v);
}

double ServerQuery::real(int column) const {
  // Read as the server writes it, whatever the user's locale says of decimal points.
  const std::string_view t = text(column);
  double v = 0;
  // If parsing fails, v keeps 0, so a field that is not numeric reads as 0.
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

// The view points into the held batch and is valid only until the next fetch() or release().
std::string_view ServerQuery::text(int column) const {
  return std::string_view(calls_->value(batch_, row_, column),
                          static_cast<size_t>(calls_->length(batch_, row_, column)));
}

}  // namespace stelvan
