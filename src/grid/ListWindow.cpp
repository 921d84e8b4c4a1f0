#include "grid/ListWindow.h"

#include "database/SqliteCalls.h"

#include <QHash>
#include <QElapsedTimer>
#include <cstdio>
#include <QSqlDriver>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <numeric>
#include <thread>
#include <unordered_map>

namespace stelvan {

namespace {

// A statement as it stands inside another: without the semicolon that may end it.
QString bare(QString text) {
  text = text.trimmed();
  while (text.endsWith(QLatin1Char(';'))) text = text.chopped(1).trimmed();
  return text;
}

bool isNumberType(int type) {
  return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
         type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Short ||
         type == QMetaType::UShort || type == QMetaType::Float;
}

QString fieldOf(const QSqlDatabase& db, const QString& name) {
  return QStringLiteral("stelvan_l.") + db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

}  // namespace

void ListWindow::clear() { *this = ListWindow(); }

void ListWindow::open(const QSqlDatabase& db, const SqlStatement& source, const QString& keyField, bool fromOutside) {
  if (fromOutside) checkLayoutQuery(source.text);
  ListWindow opened;
  opened.db_ = db;
  opened.source_ = {bare(source.text), source.values};
  opened.fromOutside_ = fromOutside;
  Result<ListCollation> collation = ListCollation::prepare(db);
  if (!collation) throw DatabaseError(0, collation.failure().reason);
  opened.collation_ = *collation;
  SqlStatement probe = opened.source_;
  probe.text = QStringLiteral("SELECT * ") + opened.from() + QStringLiteral(" LIMIT 0");
  const Recordset fields = opened.run(probe);
  opened.names_ = fields.fieldNames();
  for (int f = 0; f < opened.names_.size(); ++f) {
    const int type = fields.fieldType(f);
    opened.kinds_.push_back(isNumberType(type) ? Kind::Number : Kind::Text);
    opened.dates_.push_back(type == QMetaType::QDate && opened.collation_->onServer());
  }
  // Without a key named, the list's first field names its records.
  opened.keyField_ = keyField.isEmpty() ? (opened.names_.isEmpty() ? -1 : 0) : opened.fieldIndex(keyField);
  opened.open_ = true;
  opened.applyOrder({});
  opened.reload();
  *this = std::move(opened);
}

void ListWindow::reload() {
  pages_.clear();
  used_.clear();
  anchors_.clear();
  matches_.reset();
  if (!open_) return;
  holding_ = false;
  held_.clear();
  toHold_ = canHold();
  SqlStatement counting = source_;
  counting.text = QStringLiteral("SELECT COUNT(*) ") + from();
  const Recordset counted = run(counting);
  count_ = counted.isEmpty() ? 0 : counted.value(0, 0).toInt();
}

int ListWindow::fieldIndex(const QString& name) const {
  for (int f = 0; f < names_.size(); ++f)
    if (names_[f].compare(name, Qt::CaseInsensitive) == 0) return f;
  return -1;
}

void ListWindow::setOrder(std::vector<ListKey> keys) {
  applyOrder(std::move(keys));
  holding_ = false;
  held_.clear();
  toHold_ = open_ && canHold();
}

void ListWindow::applyOrder(std::vector<ListKey> keys) {
  std::erase_if(keys, [this](const ListKey& k) { return k.field < 0 || k.field >= names_.size(); });
  keys_ = keys;
  orderKeys_ = std::move(keys);
  if (keyField_ >= 0) orderKeys_.push_back({keyField_, 1});
  pages_.clear();
  used_.clear();
  anchors_.clear();
}

namespace {

// Plain ASCII text as bytes that compare, byte by byte and the shorter first, as the list's collation compares
// the text: each character's place in the order, a run of digits as its length and then its digits. False for
// text the collator must see (anything beyond ASCII, leading zeros, a very long number).
bool orderBytes(std::string_view text, std::string& out) {
  static const std::array<unsigned char, 128> rank = [] {
    std::array<unsigned char, 128> r{};
    for (int c = 1; c < 128; ++c) {
      const char ch[2] = {static_cast<char>(c), 0};
      r[static_cast<size_t>(c)] = static_cast<unsigned char>(asciiListRank(ch[0]));
    }
    return r;
  }();
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 128 || !rank[c]) return false;
    if (c >= '0' && c <= '9') {
      size_t end = i;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if ((text[i] == '0' && end - i > 1) || end - i > 200) return false;
      out += static_cast<char>(rank[c]);
      out += static_cast<char>(end - i);
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    out += static_cast<char>(rank[c]);
    ++i;
  }
  return true;
}

template <typename Item, typename Less>
void sortOnBothCores(std::vector<Item>& items, const Less& less) {
  // Each core sorts half; the halves are merged.
  const auto half = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
  std::thread other([&] { std::sort(half, items.end(), less); });
  std::sort(items.begin(), half, less);
  other.join();
  std::inplace_merge(items.begin(), half, items.end(), less);
}

// The distinct values of one text field and their places in the list's order: a list repeats its names and
// towns, so each distinct text is compared, not each row's.
class TextPlaces {
 public:
  quint32 add(std::string_view text) {
    if (const auto at = ids_.find(text); at != ids_.end()) return at->second;
    const auto id = static_cast<quint32>(values_.size());
    const auto made = ids_.emplace(std::string(text), id).first;
    values_.push_back({&made->first, 0});
    return id;
  }
  // SQLite orders a number before any text, and by its value.
  quint32 addNumber(double number) {
    if (const auto at = numbers_.find(number); at != numbers_.end()) return at->second;
    const auto id = static_cast<quint32>(values_.size());
    numbers_.emplace(number, id);
    values_.push_back({nullptr, number});
    return id;
  }
  // Each value's place, by its id; values the order holds equal share one.
  std::vector<quint32> places() const {
    std::vector<std::string> bytes(values_.size());
    std::vector<char> plain(values_.size(), 0);
    for (size_t i = 0; i < values_.size(); ++i)
      if (values_[i].text && plainListAlphabet()) plain[i] = orderBytes(*values_[i].text, bytes[i]) ? 1 : 0;
    const auto compare = [&](quint32 a, quint32 b) {
      const Value &va = values_[a], &vb = values_[b];
      if (!va.text || !vb.text) {
        if (va.text || vb.text) return va.text ? 1 : -1;
        return va.number < vb.number ? -1 : (va.number > vb.number ? 1 : 0);
      }
      if (plain[a] && plain[b]) {
        const int c = bytes[a].compare(bytes[b]);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
      }
      return compareListText(va.text->data(), int(va.text->size()), vb.text->data(), int(vb.text->size()));
    };
    std::vector<quint32> order(values_.size());
    std::iota(order.begin(), order.end(), 0u);
    sortOnBothCores(order, [&](quint32 a, quint32 b) { return compare(a, b) < 0; });
    std::vector<quint32> place(values_.size());
    quint32 next = 0;
    for (size_t i = 0; i < order.size(); ++i) {
      if (i > 0 && compare(order[i - 1], order[i]) != 0) ++next;
      place[order[i]] = next;
    }
    return place;
  }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct Value {
    const std::string* text;
    double number;
  };
  std::unordered_map<std::string, quint32, Hash, std::equal_to<>> ids_;
  std::map<double, quint32> numbers_;
  std::vector<Value> values_;
};

// How the rows of a held order compare: which of its values are numbers, which run from high to low.
struct HeldOrder {
  std::vector<bool> number;
  std::vector<bool> descending;
  bool keyDescending = false;
};

// Reads each row's key and order values (`Stride - 1` of them) and gives the keys in the list's order; nothing
// when a record has no number, or two have the same. Each row becomes words that compare as unsigned numbers
// in the list's order, its key last, and the rows are sorted in place, which keeps the sort in the processor's
// cache.
template <size_t Stride>
std::optional<std::vector<qint64>> readSorted(SqliteQuery& rows, const HeldOrder& plan, size_t expected) {
  constexpr size_t width = Stride - 1;
  constexpr quint64 sign = quint64(1) << 63;
  std::vector<std::array<quint64, Stride>> table;
  table.reserve(expected);
  std::vector<TextPlaces> texts(width);
  bool ascending = true;  // a table read in the order of its numbers has no number twice
  while (rows.next()) {
    if (!rows.isInteger(0)) return std::nullopt;
    std::array<quint64, Stride> row{};
    const qint64 key = rows.integer(0);
    if (!table.empty() && key <= static_cast<qint64>(table.back()[width])) ascending = false;
    row[width] = static_cast<quint64>(key);
    for (size_t k = 0; k < width; ++k) {
      const int column = static_cast<int>(k) + 1;
      if (plan.number[k]) {
        double x = rows.real(column);
        if (x == 0) x = 0;  // -0 is 0
        const quint64 bits = std::bit_cast<quint64>(x);
        row[k] = (bits & sign) ? ~bits : bits | sign;
      } else if (rows.isInteger(column)) {
        row[k] = texts[k].addNumber(rows.real(column));
      } else {
        // Trimmed, as the collation trims.
        std::string_view t = rows.text(column);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        row[k] = texts[k].add(t);
      }
    }
    table.push_back(row);
  }
  if (!ascending) {
    std::vector<qint64> keys;
    keys.reserve(table.size());
    for (const auto& row : table) keys.push_back(static_cast<qint64>(row[width]));
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) return std::nullopt;
  }
  // Each text value becomes its place among the field's values.
  for (size_t k = 0; k < width; ++k) {
    if (plan.number[k]) continue;
    const std::vector<quint32> place = texts[k].places();
    texts[k] = TextPlaces();
    for (auto& row : table) row[k] = place[static_cast<size_t>(row[k])];
  }
  for (auto& row : table) {
    for (size_t k = 0; k < width; ++k)
      if (plan.descending[k]) row[k] = ~row[k];
    row[width] ^= sign;
    if (plan.keyDescending) row[width] = ~row[width];
  }
  sortOnBothCores(table, std::less<>());
  std::vector<qint64> keys;
  keys.reserve(table.size());
  for (const auto& row : table)
    keys.push_back(static_cast<qint64>((plan.keyDescending ? ~row[width] : row[width]) ^ sign));
  return keys;
}

}  // namespace

bool ListWindow::held() {
  if (toHold_) {
    toHold_ = false;
    holdOrder();
  }
  return holding_;
}

bool ListWindow::canHold() const {
  return keyField_ >= 0 && collation_ && !collation_->onServer() && SqliteQuery::available(db_);
}

void ListWindow::holdOrder() {
  holding_ = false;
  held_.clear();
  held_.shrink_to_fit();
  if (!canHold()) return;
  // The key field, last in the order, is compared as the key itself.
  const bool keyLast = kinds_[static_cast<size_t>(keyField_)] == Kind::Number && orderKeys_.back().field == keyField_;
  const int width = orderWidth() - (keyLast ? 1 : 0);
  SqlStatement s = source_;
  QStringList columns{fieldOf(db_, names_[keyField_])};
  for (int k = 0; k < width; ++k) columns << orderExpression(k);
  s.text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') + from();
  HeldOrder plan;
  for (int k = 0; k < width; ++k) {
    const ListKey& key = orderKeys_[static_cast<size_t>(k)];
    plan.number.push_back(kinds_[static_cast<size_t>(key.field)] == Kind::Number);
    plan.descending.push_back(key.order < 0);
  }
  plan.keyDescending = keyLast && orderKeys_.back().order < 0;
  SqliteQuery rows(db_, s, fromOutside_);
  const auto expected = static_cast<size_t>(count_) + 16;
  std::optional<std::vector<qint64>> keys;
  switch (width + 1) {
    case 1: keys = readSorted<1>(rows, plan, expected); break;
    case 2: keys = readSorted<2>(rows, plan, expected); break;
    case 3: keys = readSorted<3>(rows, plan, expected); break;
    case 4: keys = readSorted<4>(rows, plan, expected); break;
    case 5: keys = readSorted<5>(rows, plan, expected); break;
    case 6: keys = readSorted<6>(rows, plan, expected); break;
    case 7: keys = readSorted<7>(rows, plan, expected); break;
    case 8: keys = readSorted<8>(rows, plan, expected); break;
    default: return;  // an order of more keys than that is the database's to sort, page by page
  }
  if (!keys) return;
  held_ = std::move(*keys);
  count_ = static_cast<int>(held_.size());
  holding_ = true;
}

const std::vector<qint64>& ListWindow::matchingKeys(const ListCondition& condition) {
  if (matches_ && matches_->condition == condition) return matches_->keys;
  matches_.reset();
  QVariantList bound;
  SqlStatement s = source_;
  s.text = QStringLiteral("SELECT ") + fieldOf(db_, names_[keyField_]) + QLatin1Char(' ') + from() +
           QStringLiteral(" WHERE ") + matches(condition, bound);
  s.values += bound;
  Matches found{condition, {}};
  SqliteQuery rows(db_, s, fromOutside_);
  while (rows.next())
    if (rows.isInteger(0)) found.keys.push_back(rows.integer(0));
  std::sort(found.keys.begin(), found.keys.end());
  matches_ = std::move(found);
  return matches_->keys;
}

Recordset ListWindow::run(const SqlStatement& statement) const {
  return fromOutside_ ? Recordset::openReadOnly(db_, statement) : Recordset::open(db_, statement);
}

QString ListWindow::from() const { return QStringLiteral("FROM (") + source_.text + QStringLiteral(") AS stelvan_l"); }

QString ListWindow::orderExpression(int key) const {
  const int field = orderKeys_[static_cast<size_t>(key)].field;
  const QString column = fieldOf(db_, names_[field]);
  // Text orders as the list shows it (trimmed, an empty field with the empty ones); a number as a number,
  // an empty one first.
  if (kinds_[static_cast<size_t>(field)] == Kind::Number)
    return QStringLiteral("coalesce(CAST(%1 AS DOUBLE PRECISION), -1e300)").arg(column);
  return collation_->ordered(column);
}

QString ListWindow::orderBy(bool reversed) const {
  QStringList terms;
  for (int k = 0; k < orderWidth(); ++k) {
    const bool ascending = (orderKeys_[static_cast<size_t>(k)].order >= 0) != reversed;
    terms << orderExpression(k) + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
  }
  return terms.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

QString ListWindow::selectList() const {
  QString list = QStringLiteral("stelvan_l.*");
  for (int k = 0; k < orderWidth(); ++k) list += QStringLiteral(", ") + orderExpression(k);
  return list;
}

QString ListWindow::beyond(const QVariantList& values, bool after, QVariantList& bound) const {
  // (a > ?) OR (a = ? AND b > ?) OR ..., each comparison turned for a descending key.
  QStringList alternatives;
  for (int k = 0; k < orderWidth(); ++k) {
    QStringList terms;
    for (int e = 0; e < k; ++e) {
      terms << orderExpression(e) + QStringLiteral(" = ?");
      bound << values.value(e);
    }
    const bool greater = (orderKeys_[static_cast<size_t>(k)].order >= 0) == after;
    terms << orderExpression(k) + (greater ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
    bound << values.value(k);
    alternatives << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
  }
  return alternatives.isEmpty() ? QStringLiteral("1 = 0")
                                : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

std::vector<QVariant> ListWindow::readRows(const QString& where, const QVariantList& bound, bool reversed, int rows,
                                           int offset) {
  SqlStatement s = source_;
  QString page = QLatin1Char(' ') + from();
  if (!where.isEmpty()) page += QStringLiteral(" WHERE ") + where;
  page += orderBy(reversed) + QStringLiteral(" LIMIT %1").arg(rows);
  if (offset > 0) page += QStringLiteral(" OFFSET %1").arg(offset);
  if (keyField_ >= 0) {
    // The database sorts the keys alone, then reads the page's rows by their keys: a sort that carries every
    // field of every row costs several times as much.
    const QString key = fieldOf(db_, names_[keyField_]);
    s.text = QStringLiteral("SELECT ") + selectList() + QLatin1Char(' ') + from() + QStringLiteral(" WHERE ") + key +
             QStringLiteral(" IN (SELECT ") + key + page + QStringLiteral(")") + orderBy(reversed);
    s.values += source_.values;
  } else {
    s.text = QStringLiteral("SELECT ") + selectList() + page;
  }
  s.values += bound;
  const Recordset found = run(s);
  // Keys that repeat (a statement of the user's that joins) would give more rows than asked for.
  const int read = std::min(found.recordCount(), rows);
  const int width = rowWidth();
  std::vector<QVariant> cells;
  cells.reserve(static_cast<size_t>(read) * static_cast<size_t>(width));
  for (int r = 0; r < read; ++r) {
    const int row = reversed ? read - 1 - r : r;
    for (int c = 0; c < width; ++c) cells.push_back(found.value(row, c));
  }
  return cells;
}

void ListWindow::remember(int position, const QVariantList& values) {
  if (anchors_.size() >= 16) anchors_.erase(anchors_.begin());
  anchors_[position] = values;
}

std::map<int, QVariantList>::const_iterator ListWindow::anchorWithin(int first, int end) const {
  const auto at = anchors_.lower_bound(first);
  return at != anchors_.end() && at->first < end ? at : anchors_.end();
}

void ListWindow::keep(int number, Page page) {
  used_.push_front(number);
  page.used = used_.begin();
  pages_[number] = std::move(page);
  while (static_cast<int>(pages_.size()) > kMostPages) {
    pages_.erase(used_.back());
    used_.pop_back();
  }
}

ListWindow::Page& ListWindow::page(int number) {
  if (const auto held = pages_.find(number); held != pages_.end()) {
    used_.splice(used_.begin(), used_, held->second.used);
    return held->second;
  }
  const int start = number * kPageRows;
  const int rows = std::clamp(count_ - start, 0, kPageRows);
  const int width = rowWidth();
  auto fill = [&](std::vector<QVariant> cells, int first) {
    const int read = static_cast<int>(cells.size()) / std::max(1, width);
    // The rows read from first on, split into their pages.
    for (int p = 0; p * kPageRows < read; ++p) {
      const int n = std::min(kPageRows, read - p * kPageRows);
      if (pages_.contains(first + p)) continue;
      Page made;
      made.rows = n;
      const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(p) * kPageRows * width;
      made.cells.assign(begin, begin + static_cast<std::ptrdiff_t>(n) * width);
      keep(first + p, std::move(made));
    }
    if (!pages_.contains(number)) keep(number, Page{});
  };
  if (rows == 0) {
    fill({}, number);
    return pages_.at(number);
  }
  if (held()) {
    // The page's records by their keys, put in the order held; one removed since shows as an empty row.
    SqlStatement s = source_;
    QStringList marks;
    for (int r = 0; r < rows; ++r) {
      marks << QStringLiteral("?");
      s.values << held_[static_cast<size_t>(start + r)];
    }
    s.text = QStringLiteral("SELECT ") + selectList() + QLatin1Char(' ') + from() + QStringLiteral(" WHERE ") +
             fieldOf(db_, names_[keyField_]) + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) +
             QLatin1Char(')');
    const Recordset found = run(s);
    QHash<qint64, int> rowOf;
    for (int r = 0; r < found.recordCount(); ++r) rowOf.insert(found.value(r, keyField_).toLongLong(), r);
    std::vector<QVariant> cells(static_cast<size_t>(rows) * static_cast<size_t>(width));
    for (int r = 0; r < rows; ++r)
      if (const auto at = rowOf.constFind(held_[static_cast<size_t>(start + r)]); at != rowOf.cend())
        for (int c = 0; c < width; ++c) cells[static_cast<size_t>(r * width + c)] = found.value(*at, c);
    fill(std::move(cells), number);
    return pages_.at(number);
  }
  const auto before = pages_.find(number - 1);
  const auto after = pages_.find(number + 1);
  if (keyField_ >= 0 && before != pages_.end() && before->second.rows == kPageRows) {
    // Scrolling on: the rows after the last one held, and the page beyond them too.
    QVariantList values;
    const int last = kPageRows - 1;
    for (int k = 0; k < orderWidth(); ++k)
      values << before->second.cells[static_cast<size_t>(last * width + names_.size() + k)];
    QVariantList bound;
    const QString where = beyond(values, true, bound);
    const int ahead = std::min(count_ - start, 2 * kPageRows);
    fill(readRows(where, bound, false, ahead, 0), number);
  } else if (keyField_ >= 0 && after != pages_.end() && after->second.rows > 0) {
    QVariantList values;
    for (int k = 0; k < orderWidth(); ++k) values << after->second.cells[static_cast<size_t>(names_.size() + k)];
    QVariantList bound;
    const QString where = beyond(values, false, bound);
    fill(readRows(where, bound, true, rows, 0), number);
  } else if (const auto anchor = anchorWithin(start, start + rows); anchor != anchors_.end()) {
    // A row whose place a search found: the rows before it and the rows from it on, each from its edge.
    const int ahead = anchor->first - start;
    std::vector<QVariant> cells;
    if (ahead > 0) {
      QVariantList bound;
      const QString where = beyond(anchor->second, false, bound);
      cells = readRows(where, bound, true, ahead, 0);
    }
    QVariantList bound;
    const QString where = QStringLiteral("NOT ") + beyond(anchor->second, false, bound);
    const std::vector<QVariant> rest = readRows(where, bound, false, rows - ahead, 0);
    cells.insert(cells.end(), rest.begin(), rest.end());
    fill(std::move(cells), number);
  } else if (start + rows > count_ / 2) {
    // Near the end, the list is read backwards: the database passes over fewer rows.
    fill(readRows({}, {}, true, rows, count_ - start - rows), number);
  } else {
    fill(readRows({}, {}, false, rows, start), number);
  }
  return pages_.at(number);
}

QVariant ListWindow::value(int position, int field) {
  if (position < 0 || position >= count_ || field < 0 || field >= names_.size()) return {};
  const Page& p = page(position / kPageRows);
  const int row = position % kPageRows;
  if (row >= p.rows) return {};
  return p.cells[static_cast<size_t>(row * rowWidth() + field)];
}

std::optional<qint64> ListWindow::keyAt(int position) {
  if (keyField_ < 0) return std::nullopt;
  const QVariant v = value(position, keyField_);
  bool ok = false;
  const qint64 key = v.toString().trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return key;
}

QVariantList ListWindow::orderValuesAt(int position) {
  QVariantList values;
  const Page& p = page(position / kPageRows);
  const int row = position % kPageRows;
  if (row >= p.rows) return values;
  for (int k = 0; k < orderWidth(); ++k) values << p.cells[static_cast<size_t>(row * rowWidth() + names_.size() + k)];
  return values;
}

std::vector<qint64> ListWindow::keysBetween(int first, int last) {
  std::vector<qint64> keys;
  first = std::max(0, first);
  last = std::min(count_ - 1, last);
  if (keyField_ < 0 || last < first) return keys;
  if (held()) return {held_.begin() + first, held_.begin() + last + 1};
  // A long range is one statement; a short one is usually held already.
  if (last - first < 2 * kPageRows) {
    for (int p = first; p <= last; ++p)
      if (const auto key = keyAt(p)) keys.push_back(*key);
    return keys;
  }
  SqlStatement s = source_;
  s.text = QStringLiteral("SELECT ") + fieldOf(db_, names_[keyField_]) + QLatin1Char(' ') + from() + orderBy(false) +
           QStringLiteral(" LIMIT %1 OFFSET %2").arg(last - first + 1).arg(first);
  const Recordset found = run(s);
  keys.reserve(static_cast<size_t>(found.recordCount()));
  for (int r = 0; r < found.recordCount(); ++r) {
    bool ok = false;
    const qint64 key = found.value(r, 0).toString().trimmed().toLongLong(&ok);
    if (ok) keys.push_back(key);
  }
  return keys;
}

std::vector<ListWindow::Run> ListWindow::runs(int levels) {
  std::vector<Run> out;
  levels = std::min(levels, static_cast<int>(keys_.size()));
  if (levels <= 0 || count_ == 0) return out;
  QStringList terms, ordered;
  for (int k = 0; k < levels; ++k) {
    terms << orderExpression(k);
    ordered << orderExpression(k) +
                   (orderKeys_[static_cast<size_t>(k)].order >= 0 ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
  }
  SqlStatement s = source_;
  s.text = QStringLiteral("SELECT ") + terms.join(QStringLiteral(", ")) + QStringLiteral(", COUNT(*) ") + from() +
           QStringLiteral(" GROUP BY ") + terms.join(QStringLiteral(", ")) + QStringLiteral(" ORDER BY ") +
           ordered.join(QStringLiteral(", "));
  const Recordset found = run(s);
  out.reserve(static_cast<size_t>(found.recordCount()));
  for (int r = 0; r < found.recordCount(); ++r) {
    Run run;
    for (int k = 0; k < levels; ++k) {
      QVariant v = found.value(r, k);
      // The empty number stands in for no value at all.
      if (kinds_[static_cast<size_t>(keys_[static_cast<size_t>(k)].field)] == Kind::Number && v.toDouble() <= -1e299)
        v = QVariant();
      run.values << v;
    }
    run.length = found.value(r, levels).toInt();
    out.push_back(std::move(run));
  }
  return out;
}

QString ListWindow::matches(const ListCondition& condition, QVariantList& bound) const {
  const auto like = [&](int field, const QString& value, bool anywhere) -> QString {
    // An empty value matches every row, an empty field among them.
    if (value.isEmpty()) return QStringLiteral("1 = 1");
    bound << collation_->matchValue(value, anywhere);
    return collation_->matching(fieldOf(db_, names_[field]), dates_[static_cast<size_t>(field)], anywhere);
  };
  using Mode = ListCondition::Mode;
  switch (condition.mode) {
    case Mode::Prefix:
      return like(condition.field1, condition.value1, false);
    case Mode::Contains:
      return like(condition.field1, condition.value1, true);
    case Mode::All: {
      const QString first = like(condition.field1, condition.value1, false);
      return first + QStringLiteral(" AND ") + like(condition.field2, condition.value2, false);
    }
    case Mode::Any: {
      const QString& second = condition.value2.isEmpty() ? condition.value1 : condition.value2;
      const QString first = like(condition.field1, condition.value1, false);
      return QLatin1Char('(') + first + QStringLiteral(" OR ") + like(condition.field2, second, false) +
             QLatin1Char(')');
    }
  }
  return QStringLiteral("1 = 0");
}

std::optional<int> ListWindow::placeOfFirst(const QString& where, const QVariantList& bound) {
  SqlStatement s = source_;
  QStringList expressions;
  for (int k = 0; k < orderWidth(); ++k) expressions << orderExpression(k);
  s.text = QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")) + QLatin1Char(' ') + from() +
           QStringLiteral(" WHERE ") + where + orderBy(false) + QStringLiteral(" LIMIT 1");
  s.values += bound;
  const Recordset found = run(s);
  if (found.isEmpty()) return std::nullopt;
  QVariantList values;
  for (int k = 0; k < orderWidth(); ++k) values << found.value(0, k);
  // Its place: the rows before it.
  SqlStatement counting = source_;
  QVariantList before;
  counting.text =
      QStringLiteral("SELECT COUNT(*) ") + from() + QStringLiteral(" WHERE ") + beyond(values, false, before);
  counting.values += before;
  const Recordset counted = run(counting);
  if (counted.isEmpty()) return std::nullopt;
  const int position = counted.value(0, 0).toInt();
  remember(position, values);
  return position;
}

std::optional<int> ListWindow::find(int after, const ListCondition& condition) {
  const auto valid = [this](int f) { return f >= 0 && f < names_.size(); };
  const bool twoFields = condition.mode == ListCondition::Mode::All || condition.mode == ListCondition::Mode::Any;
  if (!open_ || count_ == 0 || !valid(condition.field1) || (twoFields && !valid(condition.field2))) return std::nullopt;
  if (after >= count_ - 1) return std::nullopt;
  if (held()) {
    const std::vector<qint64>& found = matchingKeys(condition);
    if (found.empty()) return std::nullopt;
    for (int p = std::max(0, after + 1); p < count_; ++p)
      if (std::binary_search(found.begin(), found.end(), held_[static_cast<size_t>(p)])) return p;
    return std::nullopt;
  }
  QVariantList bound;
  QString where = matches(condition, bound);
  if (after >= 0) {
    QVariantList past;
    where = beyond(orderValuesAt(after), true, past) + QStringLiteral(" AND ") + where;
    bound = past + bound;
  }
  return placeOfFirst(where, bound);
}

std::optional<int> ListWindow::positionOfKey(qint64 key) {
  if (keyField_ < 0 || count_ == 0) return std::nullopt;
  if (held()) {
    const auto at = std::find(held_.begin(), held_.end(), key);
    if (at == held_.end()) return std::nullopt;
    return static_cast<int>(at - held_.begin());
  }
  return placeOfFirst(fieldOf(db_, names_[keyField_]) + QStringLiteral(" = ?"), {key});
}

}  // namespace stelvan
