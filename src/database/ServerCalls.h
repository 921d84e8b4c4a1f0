#pragma once
// The server's client library, taken from the one the Qt driver loaded (this library does not link it): for
// passes over a whole list, which the driver would hold whole in memory and hand out a value object a field.

#include "database/Recordset.h"

#include <QSqlDatabase>

#include <string_view>

namespace stelvan {

struct ServerCalls {
  void* (*exec)(void*, const char*) = nullptr;
  void* (*execParams)(void*, const char*, int, const unsigned*, const char* const*, const int*, const int*,
                      int) = nullptr;
  int (*resultStatus)(const void*) = nullptr;
  int (*rows)(const void*) = nullptr;
  char* (*value)(const void*, int, int) = nullptr;
  int (*length)(const void*, int, int) = nullptr;
  int (*isNull)(const void*, int, int) = nullptr;
  void (*clear)(void*) = nullptr;
  char* (*resultError)(const void*) = nullptr;
  char* (*connectionError)(const void*) = nullptr;
  int (*transactionStatus)(const void*) = nullptr;
  int (*socket)(const void*) = nullptr;
  int (*sendQuery)(void*, const char*) = nullptr;
  void* (*getResult)(void*) = nullptr;

  static constexpr int kCommandOk = 1;
  static constexpr int kTuplesOk = 2;
  static constexpr int kIdle = 0;

  // The calls, or null when the library is not loaded or lacks one.
  static const ServerCalls* get();
  // The connection's own handle, or null when it is not an open server connection.
  static void* connectionOf(const QSqlDatabase& db);
  static void* connectionOf(const QSqlDriver* driver);
};

// One statement's rows read forward from the server, in the connection's transaction or in a read-only one
// of its own: a batch at a time through a cursor, so that memory holds one batch whatever the list's length,
// or all at once for a short answer (the server searches a table on all its cores only outside a cursor).
// While batches are read, the server is already asked for the next one, so that it writes the rows out while
// these are worked through: the connection is the query's until next() says there are no more rows or it ends.
class ServerQuery {
 public:
  enum class Reading { InBatches, AtOnce };
  static bool available(const QSqlDatabase& db);
  // Runs the statement; its ? marks take the values, bound as parameters. Throws DatabaseError.
  ServerQuery(const QSqlDatabase& db, const SqlStatement& statement, Reading reading = Reading::InBatches);
  ~ServerQuery();
  ServerQuery(const ServerQuery&) = delete;
  ServerQuery& operator=(const ServerQuery&) = delete;

  // The next row; false after the last. Throws DatabaseError.
  bool next();
  bool isNull(int column) const;
  // The field as a whole number; nothing when it does not read as one.
  std::optional<qint64> integer(int column) const;
  double real(int column) const;
  std::string_view text(int column) const;

 private:
  // Runs a statement of ours; throws DatabaseError when the server refuses it.
  void run(const char* sql, int status);
  void fetch();
  // Asks for the next batch without waiting for it; fetch() takes it.
  void askAhead();
  void* answer();
  void release();
  [[noreturn]] void fail(const QString& what, void* result);

  QSqlDatabase db_;
  const ServerCalls* calls_ = nullptr;
  void* connection_ = nullptr;
  void* batch_ = nullptr;
  int row_ = -1;
  int rows_ = 0;
  bool open_ = false;  // the cursor
  bool ownTransaction_ = false;
  bool done_ = false;
  bool asked_ = false;  // a batch is on its way
  QString text_;
};

// A statement's ? marks (outside quoted text and comments) as the server's numbered ones: $1, $2...
QString numberedMarks(const QString& sql);

}  // namespace stelvan
