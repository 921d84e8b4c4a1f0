#include "grid/ListWindow.h"

#include <QSqlDriver>

#include <algorithm>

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
  opened.setOrder({});
  opened.reload();
  *this = std::move(opened);
}

void ListWindow::reload() {
  pages_.clear();
  used_.clear();
  anchors_.clear();
  if (!open_) return;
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
  std::erase_if(keys, [this](const ListKey& k) { return k.field < 0 || k.field >= names_.size(); });
  keys_ = keys;
  orderKeys_ = std::move(keys);
  if (keyField_ >= 0) orderKeys_.push_back({keyField_, 1});
  pages_.clear();
  used_.clear();
  anchors_.clear();
}

Recordset ListWindow::run(const SqlStatement& statement) const {
  return fromOutside_ ? Recordset::openReadOnly(db_, statement) : Recordset::open(db_, statement);
}

QString ListWindow::from() const { return QStringLiteral("FROM (") + source_.text + QStringLiteral(") AS stelvan_l"); }

namespace {
QString fieldOf(const QSqlDatabase& db, const QString& name) {
  return QStringLiteral("stelvan_l.") + db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}
}  // namespace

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
  return placeOfFirst(fieldOf(db_, names_[keyField_]) + QStringLiteral(" = ?"), {key});
}

}  // namespace stelvan
