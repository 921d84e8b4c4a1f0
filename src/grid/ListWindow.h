#pragma once
// A list read from the database a page at a time, in the order the user
// chose; only the pages the screen has shown lately are held, however long
// the list. The order itself is held as the records' numbers and a page is
// read by them; a list whose records have no numbers (or repeat them) is
// sorted, counted and searched by the database, a page next to one already
// held read from its edge (the rows after its last row, in the list's
// order), any other from its place.

#include "database/ListCollation.h"
#include "database/Recordset.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>

#include <list>
#include <map>
#include <optional>
#include <vector>

namespace stelvan {

// One key of a list's order: a field (by its index in the list) and its direction (1 ascending, -1 descending).
struct ListKey {
  int field = 0;
  int order = 1;
};

// What Find looks for: fields (by index) whose text, folded, starts with or holds the values.
struct ListCondition {
  enum class Mode { Prefix, Contains, All, Any };
  Mode mode = Mode::Prefix;
  int field1 = -1;
  int field2 = -1;
  QString value1;  // folded (see foldedForFind)
  QString value2;
  bool operator==(const ListCondition&) const = default;
};

class ListWindow {
 public:
  static constexpr int kPageRows = 128;
  static constexpr int kMostPages = 48;

  // Opens a list: its fields and its length. fromOutside: a layout's statement, which must be one SELECT and runs
  // where nothing may be changed. keyField names each record (its number; the first field when empty); a
  // list without that field still shows, but its rows have no key. Throws DatabaseError.
  void open(const QSqlDatabase& db, const SqlStatement& source, const QString& keyField, bool fromOutside);
  // A list of no rows and no fields.
  void clear();
  // Reads the list again: its length, and every page afresh. Throws DatabaseError.
  void reload();
  bool isOpen() const { return open_; }

  // The order: keys first to last, then the key field, so that no two rows tie; a held order is read at once.
  // Throws DatabaseError.
  void setOrder(std::vector<ListKey> keys);
  const std::vector<ListKey>& order() const { return keys_; }

  // The rows; reading the order first when it is still to be read. Throws DatabaseError.
  int count();
  const QStringList& fieldNames() const { return names_; }
  int fieldIndex(const QString& name) const;
  int keyField() const { return keyField_; }

  // A field of the row at a position, reading its page when it is not held. Throws DatabaseError.
  QVariant value(int position, int field);
  std::optional<qint64> keyAt(int position);
  // The keys of the rows from first to last (inclusive), in order. Throws DatabaseError.
  std::vector<qint64> keysBetween(int first, int last);

  // Runs of rows with equal values of the first `levels` keys of the order: each run's values and length.
  struct Run {
    QVariantList values;
    int length = 0;
  };
  std::vector<Run> runs(int levels);

  // The position of the first row after `after` (-1: from the top) that meets the condition. Throws DatabaseError.
  std::optional<int> find(int after, const ListCondition& condition);
  // The position of a record's row. Throws DatabaseError.
  std::optional<int> positionOfKey(qint64 key);

 private:
  struct Page {
    std::vector<QVariant> cells;  // rows of fields, then the order's values
    int rows = 0;
    std::list<int>::iterator used;
  };
  enum class Kind { Text, Number };

  void applyOrder(std::vector<ListKey> keys);
  // The list's order is held as its keys, first to last: one pass reads every row's key and order values
  // (on the server through a cursor), both cores sort them, and every page after is read by its keys,
  // wherever it lies. A list whose records have no numbers (or repeat them), or whose key the server keeps
  // as text, is sorted a page at a time in the database. Throws DatabaseError.
  void holdOrder();
  bool canHold() const;
  void countRows();
  // Whether the order is held, holding it first when it is due.
  bool held();
  // The keys of the records that meet a condition, sorted; the last search's are kept for Find Next.
  const std::vector<qint64>& matchingKeys(const ListCondition& condition);

  Recordset run(const SqlStatement& statement) const;
  QString from() const;
  QString orderExpression(int key) const;
  QString orderBy(bool reversed) const;
  QString selectList() const;
  // Rows that come after (or before) a row whose order values are these.
  QString beyond(const QVariantList& values, bool after, QVariantList& bound) const;
  QVariantList orderValuesAt(int position);
  // The place of the first row, in the list's order, that meets a condition; it is remembered.
  std::optional<int> placeOfFirst(const QString& where, const QVariantList& bound);
  Page& page(int number);
  // Rows whose place a search found, with their order values: a page around one is read from it.
  void remember(int position, const QVariantList& values);
  std::map<int, QVariantList>::const_iterator anchorWithin(int first, int end) const;
  void keep(int number, Page page);
  // The rows, in the list's order, as cells: each row's fields, then its order values.
  std::vector<QVariant> readRows(const QString& where, const QVariantList& bound, bool reversed, int rows, int offset);
  QString matches(const ListCondition& condition, QVariantList& bound) const;
  int orderWidth() const { return static_cast<int>(orderKeys_.size()); }
  int rowWidth() const { return static_cast<int>(names_.size()) + orderWidth(); }

  QSqlDatabase db_;
  SqlStatement source_;
  bool fromOutside_ = false;
  bool open_ = false;
  std::optional<ListCollation> collation_;
  QStringList names_;
  std::vector<Kind> kinds_;
  std::vector<bool> dates_;  // fields the server keeps as dates
  int keyField_ = -1;
  std::vector<ListKey> keys_;
  std::vector<ListKey> orderKeys_;  // keys_ and the key field
  int count_ = 0;
  std::map<int, Page> pages_;
  std::list<int> used_;  // page numbers, the last used first
  std::map<int, QVariantList> anchors_;
  bool holding_ = false;
  bool toHold_ = false;       // held at its first use
  std::vector<qint64> held_;  // the keys in the list's order, while holding_
  struct Matches {
    ListCondition condition;
    std::vector<qint64> keys;
  };
  std::optional<Matches> matches_;
};

}  // namespace stelvan
