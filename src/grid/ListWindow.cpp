#include "grid/ListWindow.h"

#include "database/ServerCalls.h"
#include "database/SqliteCalls.h"

#include <QHash>
#include <QSqlDriver>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <thread>
#include <utility>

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
  // A list whose order is held is counted by reading it.
  toHold_ = canHold();
  if (!toHold_) countRows();
}

void ListWindow::countRows() {
  SqlStatement counting = source_;
  counting.text = QStringLiteral("SELECT COUNT(*) ") + from();
  const Recordset counted = run(counting);
  count_ = counted.isEmpty() ? 0 : counted.value(0, 0).toInt();
}

int ListWindow::count() {
  held();
  return count_;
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
  // Read now, so that a failure is the sort's.
  toHold_ = open_ && canHold();
  held();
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
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const int rank = asciiListRank(c);
    if (!rank) return false;
    if (c >= '0' && c <= '9') {
      size_t end = i;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if ((text[i] == '0' && end - i > 1) || end - i > 200) return false;
      out += static_cast<char>(rank);
      out += static_cast<char>(end - i);
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    out += static_cast<char>(rank);
    ++i;
  }
  return true;
}

template <typename Item, typename Less>
void sortOnBothCores(std::vector<Item>& items, const Less& less) {
  // Each core sorts half; the halves are merged. A short list is not worth a thread.
  if (items.size() < 16384) return std::sort(items.begin(), items.end(), less);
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
    // Open addressing over the distinct texts, which lie one after another in one string.
    if (2 * (values_.size() + 1) > slots_.size()) grow();
    const quint64 hash = hashOf(text);
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const quint32 slot = slots_[i];
      if (slot == 0) {
        const auto id = static_cast<quint32>(values_.size());
        values_.push_back({static_cast<quint32>(texts_.size()), static_cast<quint32>(text.size()), hash, 0, true});
        texts_.append(text);
        slots_[i] = id + 1;
        return id;
      }
      const Value& v = values_[slot - 1];
      if (v.isText && v.hash == hash && textOf(v) == text) return slot - 1;
    }
  }
  // SQLite orders a number before any text, and by its value.
  quint32 addNumber(double number) {
    if (const auto at = numbers_.find(number); at != numbers_.end()) return at->second;
    const auto id = static_cast<quint32>(values_.size());
    numbers_.emplace(number, id);
    values_.push_back({0, 0, 0, number, false});
    return id;
  }
  // Each value's place, by its id; values the order holds equal share one.
  std::vector<quint32> places() const {
    std::vector<std::string> bytes(values_.size());
    std::vector<char> plain(values_.size(), 0);
    for (size_t i = 0; i < values_.size(); ++i)
      if (values_[i].isText && plainListAlphabet()) plain[i] = orderBytes(textOf(values_[i]), bytes[i]) ? 1 : 0;
    const auto compare = [&](quint32 a, quint32 b) {
      const Value &va = values_[a], &vb = values_[b];
      if (!va.isText || !vb.isText) {
        if (va.isText || vb.isText) return va.isText ? 1 : -1;
        return va.number < vb.number ? -1 : (va.number > vb.number ? 1 : 0);
      }
      if (plain[a] && plain[b]) {
        const int c = bytes[a].compare(bytes[b]);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
      }
      const std::string_view ta = textOf(va), tb = textOf(vb);
      return compareListText(ta.data(), int(ta.size()), tb.data(), int(tb.size()));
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
  struct Value {
    quint32 offset;
    quint32 length;
    quint64 hash;
    double number;
    bool isText;
  };
  static quint64 hashOf(std::string_view text) {
    quint64 h = 14695981039346656037ull;  // FNV-1a: short names hash in a few cycles
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (h >> 29);
  }
  std::string_view textOf(const Value& v) const { return std::string_view(texts_).substr(v.offset, v.length); }
  void grow() {
    std::vector<quint32> wider(std::max<size_t>(64, slots_.size() * 2), 0);
    for (size_t id = 0; id < values_.size(); ++id) {
      if (!values_[id].isText) continue;
      size_t i = values_[id].hash & (wider.size() - 1);
      while (wider[i] != 0) i = (i + 1) & (wider.size() - 1);
      wider[i] = static_cast<quint32>(id) + 1;
    }
    slots_ = std::move(wider);
  }

  std::string texts_;
  std::vector<quint32> slots_;  // a value's id + 1, or 0 where none is
  std::map<double, quint32> numbers_;
  std::vector<Value> values_;
};

// How the rows of a held order compare: which of its values are numbers, which run from high to low.
struct HeldOrder {
  bool numbersInText = false;  // SQLite keeps a number put in a text field as a number
  std::vector<bool> number;
  std::vector<bool> descending;
  bool keyDescending = false;
};

// Rows of `Stride` words sorted as unsigned numbers, first word first, in place: that keeps the sort in the
// processor's cache. Gives each row's last word, in order.
// Words sorted a byte at a time from the lowest, each byte's pass moving every word once; bytes that are the
// same in every word are passed over. A million rows take a few passes of a few milliseconds each.
void radixSort(std::vector<quint64>& words) {
  std::vector<std::array<size_t, 256>> counts(8);
  for (auto& c : counts) c.fill(0);
  for (const quint64 w : words)
    for (size_t b = 0; b < 8; ++b) ++counts[b][(w >> (8 * b)) & 0xff];
  std::vector<quint64> other(words.size());
  for (size_t b = 0; b < 8; ++b) {
    std::array<size_t, 256>& c = counts[b];
    if (std::find(c.begin(), c.end(), words.size()) != c.end()) continue;
    size_t start = 0;
    for (size_t& n : c) start += std::exchange(n, start);
    for (const quint64 w : words) other[c[(w >> (8 * b)) & 0xff]++] = w;
    words.swap(other);
  }
}

template <size_t Stride>
std::vector<quint64> sortRows(std::vector<quint64>& words) {
  if constexpr (Stride == 1) {
    radixSort(words);
    return std::exchange(words, {});
  }
  std::vector<std::array<quint64, Stride>> rows(words.size() / Stride);
  std::memcpy(rows.data(), words.data(), words.size() * sizeof(quint64));
  words = {};
  sortOnBothCores(rows, std::less<>());
  std::vector<quint64> last;
  last.reserve(rows.size());
  for (const auto& row : rows) last.push_back(row[Stride - 1]);
  return last;
}

int bitsFor(quint64 largest) { return largest == 0 ? 1 : 64 - std::countl_zero(largest); }

// Whether two rows have the same key; numbers close together, as a table's record numbers are, are marked
// off in a bitmap, anything else sorted.
bool repeatsAKey(const std::vector<quint64>& numbers) {
  qint64 lowest = std::numeric_limits<qint64>::max(), highest = std::numeric_limits<qint64>::min();
  for (const quint64 number : numbers) {
    const auto key = static_cast<qint64>(number);
    lowest = std::min(lowest, key);
    highest = std::max(highest, key);
  }
  const quint64 span = static_cast<quint64>(highest) - static_cast<quint64>(lowest);
  if (span / 16 <= numbers.size()) {
    std::vector<quint64> seen(span / 64 + 1, 0);
    for (const quint64 number : numbers) {
      const quint64 bit = static_cast<quint64>(static_cast<qint64>(number)) - static_cast<quint64>(lowest);
      quint64& word = seen[bit / 64];
      const quint64 mask = quint64(1) << (bit % 64);
      if (word & mask) return true;
      word |= mask;
    }
    return false;
  }
  std::vector<qint64> keys(numbers.begin(), numbers.end());
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Reads each row's key and order values and gives the keys in the list's order; nothing when a record has no
// number, or two have the same, or the order has too many keys to pack. Each text value becomes its place
// among its field's values, each number a word that compares as unsigned; then every value is packed, first
// key in the highest bits, in as few words as its largest value allows (a row of names and a record number
// is usually one word), and the rows of words are sorted.
template <typename Rows>
std::optional<std::vector<qint64>> readSorted(Rows& rows, const HeldOrder& plan, size_t expected) {
  constexpr quint64 sign = quint64(1) << 63;
  const size_t width = plan.number.size();
  const size_t stride = width + 1;
  // Column by column, a text's place in 32 bits: a million rows of three names and a number are 20 MB here,
  // not the 32 MB of a word for every value.
  std::vector<std::vector<quint64>> numbers(width);
  std::vector<std::vector<quint32>> places(width);
  for (size_t k = 0; k < width; ++k) {
    if (plan.number[k])
      numbers[k].reserve(expected);
    else
      places[k].reserve(expected);
  }
  std::vector<quint64> table;  // the keys
  table.reserve(expected);
  std::vector<TextPlaces> texts(width);
  bool ascending = true;  // a table read in the order of its numbers has no number twice
  while (rows.next()) {
    const std::optional<qint64> number = rows.integer(0);
    if (!number) return std::nullopt;
    const qint64 key = *number;
    if (!table.empty() && key <= static_cast<qint64>(table.back())) ascending = false;
    for (size_t k = 0; k < width; ++k) {
      const int column = static_cast<int>(k) + 1;
      if (plan.number[k]) {
        // An empty number sorts first, as -1e300 stands for it in the database's order.
        double x = rows.isNull(column) ? -1e300 : rows.real(column);
        if (x == 0) x = 0;  // -0 is 0
        const quint64 bits = std::bit_cast<quint64>(x);
        numbers[k].push_back((bits & sign) ? ~bits : bits | sign);
      } else if (plan.numbersInText && rows.integer(column)) {
        places[k].push_back(texts[k].addNumber(rows.real(column)));
      } else {
        // Trimmed, as the collation trims.
        std::string_view t = rows.text(column);
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        places[k].push_back(texts[k].add(t));
      }
    }
    table.push_back(static_cast<quint64>(key));
  }
  const size_t count = table.size();
  if (count == 0) return std::vector<qint64>();
  if (!ascending && repeatsAKey(table)) return std::nullopt;
  if (width == 0) {
    // Ordered by the key alone: the keys themselves, sorted unless they came in order.
    std::vector<qint64> keys(table.begin(), table.end());
    table = {};
    if (!ascending) std::sort(keys.begin(), keys.end());
    if (plan.keyDescending) std::reverse(keys.begin(), keys.end());
    return keys;
  }
  // Each field's values as unsigned numbers from 0, turned for a descending key, and the bits the largest needs.
  std::vector<quint64> largest(stride, 0);
  for (size_t k = 0; k < width; ++k) {
    if (plan.number[k]) {
      largest[k] = ~quint64(0);
      continue;
    }
    const std::vector<quint32> place = texts[k].places();
    texts[k] = TextPlaces();
    quint32 most = 0;
    for (const quint32 p : place) most = std::max(most, p);
    largest[k] = most;
    for (quint32& v : places[k]) v = place[v];
  }
  quint64 lowestKey = ~quint64(0), highestKey = 0;
  for (quint64& v : table) {
    v ^= sign;
    lowestKey = std::min(lowestKey, v);
    highestKey = std::max(highestKey, v);
  }
  largest[width] = count ? highestKey - lowestKey : 0;
  std::vector<int> bits(stride);
  size_t words = 1;
  int used = 0;
  for (size_t k = 0; k < stride; ++k) {
    bits[k] = bitsFor(largest[k]);
    if (used + bits[k] > 64) {
      ++words;
      used = 0;
    }
    used += bits[k];
  }
  if (words > 8) return std::nullopt;
  // A row of one word is packed over its key, which is read first: no second table of the list's length.
  std::vector<quint64> packed = words == 1 ? std::move(table) : std::vector<quint64>(count * words);
  const quint64* keysRead = words == 1 ? packed.data() : table.data();
  for (size_t r = 0; r < count; ++r) {
    std::array<quint64, 8> row{};
    const quint64 key = keysRead[r];
    size_t word = 0;
    int free = 64;
    for (size_t k = 0; k < stride; ++k) {
      quint64 v = k == width ? key - lowestKey : (plan.number[k] ? numbers[k][r] : places[k][r]);
      const bool down = k == width ? plan.keyDescending : plan.descending[k];
      if (down) v = largest[k] - v;
      if (bits[k] > free) {
        ++word;
        free = 64;
      }
      free -= bits[k];
      if (bits[k] < 64)
        row[word] |= v << free;
      else
        row[word] = v;
    }
    std::copy_n(row.begin(), words, packed.begin() + static_cast<std::ptrdiff_t>(r * words));
  }
  table = {};
  numbers = {};
  places = {};
  using Sort = std::vector<quint64> (*)(std::vector<quint64>&);
  static constexpr std::array<Sort, 8> sortsByWidth = {&sortRows<1>, &sortRows<2>, &sortRows<3>, &sortRows<4>,
                                                       &sortRows<5>, &sortRows<6>, &sortRows<7>, &sortRows<8>};
  const std::vector<quint64> last = sortsByWidth[words - 1](packed);
  // The key is the last word's lowest bits.
  const quint64 keyMask = bits[width] >= 64 ? ~quint64(0) : (quint64(1) << bits[width]) - 1;
  std::vector<qint64> keys;
  keys.reserve(last.size());
  for (const quint64 word : last) {
    quint64 v = (word >> (64 - used)) & keyMask;
    if (plan.keyDescending) v = largest[width] - v;
    keys.push_back(static_cast<qint64>((v + lowestKey) ^ sign));
  }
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
  if (keyField_ < 0 || !collation_) return false;
  // The server's pages are read by their keys as numbers, which a text field would refuse to compare with;
  // SQLite's columns hold what they are given, and the pass itself sees whether every key is a number.
  if (collation_->onServer())
    return kinds_[static_cast<size_t>(keyField_)] == Kind::Number && ServerQuery::available(db_);
  return SqliteQuery::available(db_);
}

void ListWindow::holdOrder() {
  holding_ = false;
  held_.clear();
  held_.shrink_to_fit();
  if (!canHold()) return countRows();
  // A number key orders the rows alone once it comes: the keys before it are read, it is compared as the key.
  int width = orderWidth();
  bool keyDescending = false;
  if (kinds_[static_cast<size_t>(keyField_)] == Kind::Number)
    for (int k = 0; k < orderWidth(); ++k)
      if (orderKeys_[static_cast<size_t>(k)].field == keyField_) {
        width = k;
        keyDescending = orderKeys_[static_cast<size_t>(k)].order < 0;
        break;
      }
  SqlStatement s = source_;
  QStringList columns{fieldOf(db_, names_[keyField_])};
  // The server gives each field as it is, the pass trims and fills in the empty ones: its work on every row
  // costs more than the reading.
  for (int k = 0; k < width; ++k) {
    const int field = orderKeys_[static_cast<size_t>(k)].field;
    if (!collation_->onServer())
      columns << orderExpression(k);
    else if (kinds_[static_cast<size_t>(field)] == Kind::Number)
      columns << fieldOf(db_, names_[field]);
    else
      columns << QStringLiteral("CAST(%1 AS TEXT)").arg(fieldOf(db_, names_[field]));
  }
  s.text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') + from();
  HeldOrder plan;
  for (int k = 0; k < width; ++k) {
    const ListKey& key = orderKeys_[static_cast<size_t>(k)];
    plan.number.push_back(kinds_[static_cast<size_t>(key.field)] == Kind::Number);
    plan.descending.push_back(key.order < 0);
  }
  plan.keyDescending = keyDescending;
  plan.numbersInText = !collation_->onServer();
  const size_t expected = static_cast<size_t>(count_) + 16;
  std::optional<std::vector<qint64>> keys;
  if (collation_->onServer()) {
    ServerQuery rows(db_, s);
    keys = readSorted(rows, plan, expected);
  } else {
    SqliteQuery rows(db_, s, fromOutside_);
    keys = readSorted(rows, plan, expected);
  }
  if (!keys) return countRows();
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
  const auto read = [&](auto& rows) {
    while (rows.next())
      if (const std::optional<qint64> key = rows.integer(0)) found.keys.push_back(*key);
  };
  if (collation_->onServer()) {
    ServerQuery rows(db_, s, ServerQuery::Reading::AtOnce);
    read(rows);
  } else {
    SqliteQuery rows(db_, s, fromOutside_);
    read(rows);
  }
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
  held();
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
  held();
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
  held();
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
  held();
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
    return collation_->matching(fieldOf(db_, names_[field]), dates_[static_cast<size_t>(field)], anywhere, value,
                                bound);
  };
  using Mode = ListCondition::Mode;
  switch (condition.mode) {
    case Mode::Prefix:
      return like(condition.field1, condition.value1, false);
    case Mode::Contains:
      return like(condition.field1, condition.value1, true);
    case Mode::All: {
      // The condition that rules out the most rows cheaply is tested first: the second is tested only where
      // the first holds.
      const bool swapped =
          ListCollation::plainCharacters(condition.value2) > ListCollation::plainCharacters(condition.value1);
      const QString first =
          swapped ? like(condition.field2, condition.value2, false) : like(condition.field1, condition.value1, false);
      return first + QStringLiteral(" AND ") +
             (swapped ? like(condition.field1, condition.value1, false)
                      : like(condition.field2, condition.value2, false));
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
  held();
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
  held();
  if (keyField_ < 0 || count_ == 0) return std::nullopt;
  if (held()) {
    const auto at = std::find(held_.begin(), held_.end(), key);
    if (at == held_.end()) return std::nullopt;
    return static_cast<int>(at - held_.begin());
  }
  return placeOfFirst(fieldOf(db_, names_[keyField_]) + QStringLiteral(" = ?"), {key});
}

}  // namespace stelvan
