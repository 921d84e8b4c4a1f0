#pragma once
// A query result taken as a static snapshot: every row is copied once when
// the set is opened, then walked forward, read by field name without regard
// to letter case, and positioned again through bookmarks. A long list read
// once from first to last can instead be streamed: only its current row is held.

#include "core/ErrorReporter.h"
#include "core/Failure.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace stelvan {

// A statement and the values bound to its "?" placeholders, in order.
struct SqlStatement {
  QString text;
  QVariantList values;
};

// A statement the database refused, or a field or row that is not there.
class DatabaseError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

// Whether a statement is one SELECT (or WITH ... SELECT) and nothing after it; quoted
// text and comments are passed over.
bool isSingleSelect(const QString& sql);
// The first function a statement calls that acts on the server, its files or other sessions rather than
// reading rows (large objects, files, signals, sleeping, extensions); empty when it calls none.
QString forbiddenCall(const QString& sql);

// Throws DatabaseError, saying why, unless a query from outside the program (a layout file) is one SELECT
// that calls nothing forbidden.
void checkLayoutQuery(const QString& query);

// How long a server may run a layout's statement before it is ended.
inline constexpr int kLayoutStatementSeconds = 30;

class Recordset {
 public:
  using Bookmark = int;
  // The rows of a query that has run, copied; throws DatabaseError when one cannot be read.
  static Recordset fromQuery(QSqlQuery& query, const QString& statementText);

  // Runs the statement; throws DatabaseError when the database refuses it.
  static Recordset open(const QSqlDatabase& db, const SqlStatement& statement);
  // Runs the statement and reads its rows one at a time as they are walked forward; only the current row is
  // held, and there are no bookmarks. The count is known only at the end. Throws DatabaseError when the
  // database refuses it, or cannot give the next row. A server's list is read on a connection of its own,
  // so the statements run on db while it is walked leave it whole.
  static Recordset stream(const QSqlDatabase& db, const SqlStatement& statement);
  // Runs a query that came from outside the program (a layout file): it must be one SELECT
  // statement, and it runs where the database allows no change. Anything else throws.
  static Recordset openReadOnly(const QSqlDatabase& db, const QString& query);
  // The same for a statement built around such a query, with values bound to it.
  static Recordset openReadOnly(const QSqlDatabase& db, const SqlStatement& statement);
  // Runs a statement that returns no rows; gives the number of rows changed.
  static int execute(const QSqlDatabase& db, const SqlStatement& statement);

  // For a streamed set, the rows read so far.
  int recordCount() const { return stream_ ? pos_ + (atEnd() ? 0 : 1) : rows_; }
  bool atEnd() const { return pos_ >= rows_; }
  bool isEmpty() const { return rows_ == 0; }
  // A streamed set is already at its first row, and cannot go back to it.
  void moveFirst() {
    if (!stream_) pos_ = 0;
  }
  void moveNext() {
    if (stream_)
      readNext();
    else if (pos_ < rows_)
      ++pos_;
  }
  // The current row and up to most - 1 after it, as a set of their own; this set moves past them.
  Recordset take(int most);
  // The current row alone, as a set of its own; empty at the end.
  Recordset currentOnly() const;
  // Adds the rows of a set with the same fields (or any rows to an empty set).
  void append(const Recordset& more);
  // The rows at these places, in this order (a place may repeat), as a set of their own.
  Recordset pick(const std::vector<int>& rows) const;
  // The places of the rows, by the whole number in a column; a row without one is left out.
  QHash<qint64, std::vector<int>> placesBy(const QString& column) const;
  // The same, by a column's trimmed text.
  QHash<QString, std::vector<int>> placesByText(const QString& column) const;

  Bookmark bookmark() const { return pos_; }
  void setBookmark(Bookmark b) { pos_ = (b >= 0 && b <= rows_) ? b : rows_; }

  const QStringList& fieldNames() const { return names_; }
  bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
  // The raw value; a field that is not there, or no current row, throws.
  QVariant value(const QString& name) const;
  QVariant value(int row, int column) const { return cells_[static_cast<size_t>(row) * names_.size() + column]; }
  bool isNull(const QString& name) const;
  // Trimmed text; null reads as empty.
  QString text(const QString& name) const;
  // Typed reads: empty when null or not of that type.
  std::optional<qint64> integer(const QString& name) const;
  std::optional<double> number(const QString& name) const;
  std::optional<QDate> date(const QString& name) const;
  std::optional<QDateTime> dateTime(const QString& name) const;
  std::optional<bool> boolean(const QString& name) const;

  int fieldIndex(const QString& name) const;
  // The type the database gives a field (a QMetaType id), for a set read whole; unknown otherwise.
  int fieldType(int column) const {
    return column >= 0 && static_cast<size_t>(column) < types_.size() ? types_[static_cast<size_t>(column)]
                                                                      : QMetaType::UnknownType;
  }

 private:
  const QVariant& cell(const QString& name) const;
  const QVariant* currentRow() const;
  void readNext();
  QStringList names_;
  std::vector<int> types_;
  std::vector<QVariant> cells_;
  int rows_ = 0;
  int pos_ = 0;
  std::shared_ptr<QSqlQuery> stream_;  // a streamed set's query, at its current row
  QString streamText_;
  int streamSocket_ = -1;  // the server connection a streamed set reads on, watched for every row
};

// Makes the changes in one transaction of the connection's own (or within the one it already has open): all
// of them are kept, or none. changes throws DatabaseError to give up; the failure then begins with notDone.
Outcome inOneTransaction(const QSqlDatabase& db, const QString& notDone, const std::function<void()>& changes);

// A statement parsed once and run many times with new values: the lookups a run makes for every
// label cost no parsing after the first.
class PreparedStatement {
 public:
  PreparedStatement(const QSqlDatabase& db, QString text);
  ~PreparedStatement();
  PreparedStatement(PreparedStatement&&) noexcept;
  PreparedStatement& operator=(PreparedStatement&&) noexcept;
  // Throws DatabaseError when the database refuses it.
  Recordset open(const QVariantList& values);
  // For a statement that returns no rows: the number of rows changed.
  int execute(const QVariantList& values);
  const QString& text() const { return text_; }

 private:
  QSqlQuery& run(const QVariantList& values);
  std::unique_ptr<QSqlQuery> query_;
  QString text_;
  bool prepared_ = false;
};

// Statements run for lists of record numbers, each text parsed once for the run. A list is read a part at a
// time, each number once; a statement holds 1, 16 or `most` places, the last number repeated to fill it, so
// a run parses at most three texts a statement, however many records it reads.
class KeyedStatements {
 public:
  KeyedStatements(QSqlDatabase db, int most);
  ~KeyedStatements();
  // The rows of every key, read with the statements `make` writes for parts of the list. Throws DatabaseError.
  Recordset open(const std::function<SqlStatement(const QVariantList&)>& make, const QVariantList& keys);
  int statementsRun() const { return run_; }

 private:
  QSqlDatabase db_;
  int most_;
  int run_ = 0;
  std::map<QString, std::unique_ptr<PreparedStatement>> prepared_;
};

}  // namespace stelvan
