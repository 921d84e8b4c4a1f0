/*
 * Reaches the SQLite library that the Qt driver already loaded: get() looks up the needed C
 * functions once and hands them out only when all were found, and connectionOf() takes the raw
 * handle from an open QSqlDatabase. SqliteQuery uses both to prepare one statement, bind its
 * values, optionally keep the connection in query_only while it lives, and step through rows read
 * straight from SQLite's buffers. release() finalizes the statement and undoes that switch; the
 * destructor and the constructor's error paths both run it.
 */
#include "database/SqliteCalls.h"

#include <QSqlDriver>
#include <QVariant>

#include <cstdint>
#include <type_traits>

#include <dlfcn.h>

namespace stelvan {

const SqliteCalls* SqliteCalls::get() {
  static const SqliteCalls calls = [] {
    SqliteCalls c;
    // RTLD_NOLOAD only finds a library already in the process, so SQLite is never loaded here;
    // when the Qt driver has not loaded it, every pointer stays null.
    void* library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return c;
    auto take = [library](auto& to, const char* name) {
      // Casts each symbol to the exact pointer type of the field it fills; a missing symbol leaves
      // that field null.
      to = reinterpret_cast<std::decay_t<decltype(to)>>(dlsym(library, name));
    };
    take(c.createCollation, "sqlite3_create_collation_v2");
    take(c.createFunction, "sqlite3_create_function_v2");
    take(c.valueText, "sqlite3_value_text");
    take(c.valueBytes, "sqlite3_value_bytes");
    take(c.valueType, "sqlite3_value_type");
    take(c.resultInt, "sqlite3_result_int");
    take(c.resultNull, "sqlite3_result_null");
    take(c.prepare, "sqlite3_prepare_v2");
    take(c.step, "sqlite3_step");
    take(c.finalize, "sqlite3_finalize");
    take(c.bindNull, "sqlite3_bind_null");
    take(c.bindInt64, "sqlite3_bind_int64");
    take(c.bindDouble, "sqlite3_bind_double");
    take(c.bindText, "sqlite3_bind_text");
    take(c.bindBlob, "sqlite3_bind_blob");
    take(c.columnType, "sqlite3_column_type");
    take(c.columnInt64, "sqlite3_column_int64");
    take(c.columnDouble, "sqlite3_column_double");
    take(c.columnText, "sqlite3_column_text");
    take(c.columnBytes, "sqlite3_column_bytes");
    take(c.errorMessage, "sqlite3_errmsg");
    return c;
  }();
  // Checked on every call, so one missing function makes get() return null rather than a partial
  // table.
  const bool whole = calls.createCollation && calls.createFunction && calls.valueText && calls.valueBytes &&
                     calls.valueType && calls.resultInt && calls.resultNull && calls.prepare && calls.step &&
                     calls.finalize && calls.bindNull && calls.bindInt64 && calls.bindDouble && calls.bindText &&
                     calls.bindBlob && calls.columnType && calls.columnInt64 && calls.columnDouble &&
                     calls.columnText && calls.columnBytes && calls.errorMessage;
  return whole ? &calls : nullptr;
}

void* SqliteCalls::connectionOf(const QSqlDatabase& db) {
  const QSqlDriver* driver = db.driver();
  if (!driver || driver->dbmsType() != QSqlDriver::SQLite || !db.isOpen()) return nullptr;
  const QVariant handle = driver->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  // The variant holds a sqlite3 pointer, so its data is read as a pointer to that pointer.
  return *static_cast<void* const*>(handle.constData());
}

namespace {
// SQLite's SQLITE_TRANSIENT: it copies the value before the call returns.
void (*const kCopied)(void*) = reinterpret_cast<void (*)(void*)>(static_cast<intptr_t>(-1));
}  // namespace

bool SqliteQuery::available(const QSqlDatabase& db) { return SqliteCalls::get() && SqliteCalls::connectionOf(db); }

SqliteQuery::SqliteQuery(const QSqlDatabase& db, const SqlStatement& statement, bool readOnly)
    : calls_(SqliteCalls::get()), connection_(SqliteCalls::connectionOf(db)), text_(statement.text) {
  if (!calls_ || !connection_) throw DatabaseError(0, QStringLiteral("The database cannot be read directly"));
  if (readOnly) {
    void* pragma = nullptr;
    bool on = false;
    // Reads the current query_only setting. If it is already on, nothing is changed and nothing is
    // restored later, so a read-only setting made elsewhere survives. If it cannot be read, on
    // stays false and the switch is made anyway.
    if (calls_->prepare(connection_, "PRAGMA query_only", -1, &pragma, nullptr) == SqliteCalls::kOk && pragma &&
        calls_->step(pragma) == SqliteCalls::kRow)
      on = calls_->columnInt64(pragma, 0) != 0;
    // finalize accepts a null statement, so this runs whether or not prepare succeeded.
    calls_->finalize(pragma);
    if (!on) {
      setQueryOnly(true);
      restoreWritable_ = true;
    }
  }
  const QByteArray sql = statement.text.toUtf8();
  if (calls_->prepare(connection_, sql.constData(), int(sql.size()), &statement_, nullptr) != SqliteCalls::kOk ||
      !statement_) {
    const QString why = QString::fromUtf8(calls_->errorMessage(connection_));
    release();
    throw DatabaseError(0, why + QStringLiteral(" (") + text_.left(200) + QLatin1Char(')'));
  }
  // Bound as the Qt driver binds them, so that a statement reads the same rows either way.
  int index = 1;
  // Values bind in order to parameters 1, 2, 3 and so on, since SQLite numbers parameters from 1.
  for (const QVariant& value : statement.values) {
    int done = SqliteCalls::kOk;
    // A null variant of any type, such as the typed null from SqlDialect::dateValue, binds as SQL
    // NULL.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
      case QMetaType::UnknownType:
        done = calls_->bindNull(statement_, index);
        break;
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
        done = calls_->bindInt64(statement_, index, value.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        done = calls_->bindDouble(statement_, index, value.toDouble());
        break;
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // kCopied is needed because bytes is destroyed at the end of this case, before the
        // statement runs.
        done = calls_->bindBlob(statement_, index, bytes.constData(), int(bytes.size()), kCopied);
        break;
      }
      // Anything else, strings included, binds as the UTF-8 form of its toString() text.
      default: {
        const QByteArray utf8 = value.toString().toUtf8();
        done = calls_->bindText(statement_, index, utf8.constData(), int(utf8.size()), kCopied);
        break;
      }
    }
    if (done != SqliteCalls::kOk) {
      // The constructor does not finish, so nothing else would give the connection back its writing.
      const QString why = QString::fromUtf8(calls_->errorMessage(connection_));
      release();
      throw DatabaseError(0, QStringLiteral("A value could not be bound: ") + why + QStringLiteral(" (") +
                                 text_.left(200) + QLatin1Char(')'));
    }
    ++index;
  }
}

SqliteQuery::~SqliteQuery() { release(); }

void SqliteQuery::release() {
  // A repeated call does nothing, because statement_ and restoreWritable_ are cleared here.
  if (calls_ && statement_) calls_->finalize(statement_);
  statement_ = nullptr;
  if (restoreWritable_) setQueryOnly(false);
  restoreWritable_ = false;
}

void SqliteQuery::setQueryOnly(bool on) const {
  void* pragma = nullptr;
  if (calls_->prepare(connection_, on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0", -1, &pragma, nullptr) ==
          SqliteCalls::kOk &&
      pragma)
    calls_->step(pragma);
  calls_->finalize(pragma);
}

void SqliteQuery::fail(const QString& what) const {
  throw DatabaseError(0, what + QStringLiteral(": ") + QString::fromUtf8(calls_->errorMessage(connection_)) +
                             QStringLiteral(" (") + text_.left(200) + QLatin1Char(')'));
}

bool SqliteQuery::next() {
  const int stepped = calls_->step(statement_);
  if (stepped == SqliteCalls::kRow) return true;
  if (stepped == SqliteCalls::kDone) return false;
  // fail() always throws; the return below only satisfies the compiler.
  fail(QStringLiteral("The rows could not be read"));
  return false;
}

bool SqliteQuery::isNull(int column) const { return calls_->columnType(statement_, column) == SqliteCalls::kNull; }

std::optional<qint64> SqliteQuery::integer(int column) const {
  // No conversion is tried: a REAL or TEXT field gives nothing, even when it holds a whole number.
  if (calls_->columnType(statement_, column) != SqliteCalls::kInteger) return std::nullopt;
  return calls_->columnInt64(statement_, column);
}

double SqliteQuery::real(int column) const { return calls_->columnDouble(statement_, column); }

std::string_view SqliteQuery::text(int column) const {
  const auto* bytes = reinterpret_cast<const char*>(calls_->columnText(statement_, column));
  // The view points into SQLite's buffer and holds only until the next step or the end of the
  // query. columnBytes is called after columnText, so it counts the UTF-8 bytes. A NULL field
  // gives an empty view, so isNull is what tells it apart from empty text.
  return bytes ? std::string_view(bytes, static_cast<size_t>(calls_->columnBytes(statement_, column)))
               : std::string_view();
}

}  // namespace stelvan
