#pragma once
// SQLite's own interface, taken from the library the Qt driver loaded (this
// library does not link it): for what Qt's driver cannot do, such as giving a
// connection our collation, or reading a whole list without a value object per
// field.

#include "database/Recordset.h"

#include <QSqlDatabase>

#include <string_view>

namespace stelvan {

struct SqliteCalls {
  using Compare = int (*)(void*, int, const void*, int, const void*);
  using Function = void (*)(void*, int, void**);
  int (*createCollation)(void*, const char*, int, void*, Compare, void (*)(void*)) = nullptr;
  int (*createFunction)(void*, const char*, int, int, void*, Function, Function, void (*)(void*),
                        void (*)(void*)) = nullptr;
  const unsigned char* (*valueText)(void*) = nullptr;
  int (*valueBytes)(void*) = nullptr;
  int (*valueType)(void*) = nullptr;
  void (*resultInt)(void*, int) = nullptr;
  void (*resultNull)(void*) = nullptr;
  int (*prepare)(void*, const char*, int, void**, const char**) = nullptr;
  int (*step)(void*) = nullptr;
  int (*finalize)(void*) = nullptr;
  int (*bindNull)(void*, int) = nullptr;
  int (*bindInt64)(void*, int, long long) = nullptr;
  int (*bindDouble)(void*, int, double) = nullptr;
  int (*bindText)(void*, int, const char*, int, void (*)(void*)) = nullptr;
  int (*bindBlob)(void*, int, const void*, int, void (*)(void*)) = nullptr;
  int (*columnType)(void*, int) = nullptr;
  long long (*columnInt64)(void*, int) = nullptr;
  double (*columnDouble)(void*, int) = nullptr;
  const unsigned char* (*columnText)(void*, int) = nullptr;
  int (*columnBytes)(void*, int) = nullptr;
  const char* (*errorMessage)(void*) = nullptr;

  static constexpr int kOk = 0;
  static constexpr int kRow = 100;
  static constexpr int kDone = 101;
  static constexpr int kUtf8 = 1;
  static constexpr int kDeterministic = 0x800;
  static constexpr int kInteger = 1;
  static constexpr int kFloat = 2;
  static constexpr int kNull = 5;

  // The calls, or null when the library is not loaded or lacks one.
  static const SqliteCalls* get();
  // The connection's own handle, or null when it is not an open SQLite connection.
  static void* connectionOf(const QSqlDatabase& db);
};

// One statement run straight on a SQLite connection, its rows walked forward with nothing copied: for passes
// over a whole list, where a value object for every field costs more than the database's own work.
class SqliteQuery {
 public:
  // Whether the connection can be read this way.
  static bool available(const QSqlDatabase& db);
  // Prepares the statement and binds its values; readOnly: the connection refuses every change while it runs.
  // Throws DatabaseError.
  SqliteQuery(const QSqlDatabase& db, const SqlStatement& statement, bool readOnly);
  ~SqliteQuery();
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  // The next row; false after the last. Throws DatabaseError.
  bool next();
  bool isNull(int column) const;
  // The field as a whole number; nothing when it is not one.
  std::optional<qint64> integer(int column) const;
  double real(int column) const;
  std::string_view text(int column) const;

 private:
  void fail(const QString& what) const;
  void setQueryOnly(bool on) const;
  // Finalizes the statement and gives the connection back the writing it had.
  void release();

  const SqliteCalls* calls_ = nullptr;
  void* connection_ = nullptr;
  void* statement_ = nullptr;
  QString text_;
  bool restoreWritable_ = false;
};

}  // namespace stelvan
