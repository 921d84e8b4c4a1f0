#include "database/ListCollation.h"

#include "core/Tools.h"
#include "database/SqliteCalls.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <array>
#include <optional>
#include <string>

namespace stelvan {

namespace {

QLocale listLocale() {
  // A machine set to no language at all (the "C" locale of a service) sorts as American English does.
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  return locale;
}

const QCollator& listCollator() {
  // A collator is cheap to use and dear to make; each thread keeps its own, for the language it started with.
  thread_local const QCollator collator = [] {
    QCollator c(listLocale());
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(true);
    return c;
  }();
  return collator;
}

// Where plain ASCII sorts in the languages whose alphabet keeps a to z in order: spaces, then punctuation and
// symbols in the order the Unicode collation gives them, then digits (by value), then letters without case.
// 0: not one of these (a control character, or anything beyond ASCII), which the collator itself compares.
constexpr std::array<unsigned char, 128> kAsciiRank = [] {
  std::array<unsigned char, 128> rank{};
  unsigned char next = 1;
  rank[' '] = next++;
  for (const char c : std::string_view("_-,;:!?.'\"()[]{}@*/\\&#%`^+<=>|~$")) rank[static_cast<size_t>(c)] = next++;
  for (char c = '0'; c <= '9'; ++c) rank[static_cast<size_t>(c)] = next;  // runs of digits compare by value
  ++next;
  for (char c = 'a'; c <= 'z'; ++c) {
    rank[static_cast<size_t>(c)] = next;
    rank[static_cast<size_t>(c - 'a' + 'A')] = next;
    ++next;
  }
  return rank;
}();

}  // namespace

bool plainListAlphabet() {
  // Languages that sort other letters among a to z ("aa" after "z" in Danish) go to the collator every time.
  static const bool plain = [] {
    const QLocale::Language language = listLocale().language();
    return language == QLocale::English || language == QLocale::Spanish || language == QLocale::French ||
           language == QLocale::German || language == QLocale::Italian || language == QLocale::Portuguese;
  }();
  return plain;
}

int asciiListRank(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 128 ? kAsciiRank[u] : 0;
}

namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Plain ASCII compared without the collator; nullopt when the text needs it (or when the two differ only in
// ways the collator decides, such as leading zeros).
std::optional<int> compareAscii(const unsigned char* a, int na, const unsigned char* b, int nb) {
  int i = 0, j = 0;
  bool differs = false;  // equal so far, but not letter for letter
  while (i < na && j < nb) {
    const unsigned char ca = a[i], cb = b[j];
    if (ca >= 128 || cb >= 128 || !kAsciiRank[ca] || !kAsciiRank[cb]) return std::nullopt;
    if (isDigit(ca) && isDigit(cb)) {
      int ei = i, ej = j;
      while (ei < na && isDigit(a[ei])) ++ei;
      while (ej < nb && isDigit(b[ej])) ++ej;
      int si = i, sj = j;
      while (si < ei - 1 && a[si] == '0') ++si;
      while (sj < ej - 1 && b[sj] == '0') ++sj;
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      for (int k = 0; k < ei - si; ++k)
        if (a[si + k] != b[sj + k]) return a[si + k] < b[sj + k] ? -1 : 1;
      if (ei - i != ej - j) differs = true;
      i = ei;
      j = ej;
      continue;
    }
    if (kAsciiRank[ca] != kAsciiRank[cb]) return kAsciiRank[ca] < kAsciiRank[cb] ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < na || j < nb) {
    for (int k = i; k < na; ++k)
      if (a[k] >= 128 || !kAsciiRank[a[k]]) return std::nullopt;
    for (int k = j; k < nb; ++k)
      if (b[k] >= 128 || !kAsciiRank[b[k]]) return std::nullopt;
    return i < na ? 1 : -1;
  }
  if (differs) return std::nullopt;
  return 0;
}

}  // namespace

int compareListText(QStringView a, QStringView b) {
  if (plainListAlphabet()) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    if (const auto fast = compareAscii(reinterpret_cast<const unsigned char*>(ua.constData()), int(ua.size()),
                                       reinterpret_cast<const unsigned char*>(ub.constData()), int(ub.size())))
      return *fast;
  }
  return listCollator().compare(a, b);
}

int compareListText(const char* a, int aSize, const char* b, int bSize) {
  // Compared as the list shows them: without the spaces around.
  while (aSize > 0 && a[aSize - 1] == ' ') --aSize;
  while (aSize > 0 && *a == ' ') ++a, --aSize;
  while (bSize > 0 && b[bSize - 1] == ' ') --bSize;
  while (bSize > 0 && *b == ' ') ++b, --bSize;
  if (plainListAlphabet())
    if (const auto fast = compareAscii(reinterpret_cast<const unsigned char*>(a), aSize,
                                       reinterpret_cast<const unsigned char*>(b), bSize))
      return *fast;
  return listCollator().compare(QString::fromUtf8(a, aSize), QString::fromUtf8(b, bSize));
}

QString foldedForFind(const QString& text) {
  if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) return text.toLower();
  QString out;
  const QString decomposed = text.normalized(QString::NormalizationForm_KD);
  out.reserve(decomposed.size());
  for (const QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) out += c;
  return out.toCaseFolded();
}

QString listText(const QVariant& value) {
  if (value.isNull()) return {};
  if (value.typeId() == QMetaType::QDate) return Tools::shortDate(value.toDate());
  QString t = value.toString().trimmed();
  // Dates kept as ISO text read in the short date form, as dates do elsewhere.
  if (t.size() == 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-') && t[0].isDigit()) {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid()) return Tools::shortDate(d);
  }
  return t;
}

namespace {

int sqliteCompare(void*, int aSize, const void* a, int bSize, const void* b) {
  return compareListText(static_cast<const char*>(a), aSize, static_cast<const char*>(b), bSize);
}

// Trimmed, and false for what may be an ISO date, which finding reads in the short date form.
bool trimAscii(const char*& text, int& size) {
  while (size > 0 && text[size - 1] == ' ') --size;
  while (size > 0 && *text == ' ') ++text, --size;
  return !(size == 10 && text[4] == '-' && text[7] == '-');
}

char lowerAscii(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

// Whether text starts with the value, deciding from plain ASCII alone: the characters after the value's
// length cannot change those before it. Nothing when the text needs more.
std::optional<bool> startsWithAscii(const char* text, int size, std::string_view value) {
  if (!trimAscii(text, size)) return std::nullopt;
  const int n = std::min(size, static_cast<int>(value.size()));
  for (int i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return std::nullopt;
    if (lowerAscii(c) != value[static_cast<size_t>(i)]) return false;
  }
  return size >= static_cast<int>(value.size());
}

// Plain ASCII that is not a date, trimmed and lowered where it lies; false when the text needs more.
bool foldAscii(const char* text, int size, std::string& out) {
  if (!trimAscii(text, size)) return false;
  out.resize(static_cast<size_t>(size));
  for (int i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) return false;
    out[static_cast<size_t>(i)] = lowerAscii(c);
  }
  return true;
}

// stelvan_match(field, value, anywhere): whether the field's text, folded as finding folds it, starts with
// (or holds) the value, which is folded already. One call a row, and no text made for plain ASCII.
void sqliteMatch(void* context, int, void** values) {
  static const SqliteCalls* const calls = SqliteCalls::get();
  const auto answer = [&](bool yes) { calls->resultInt(context, yes ? 1 : 0); };
  if (calls->valueType(values[0]) == SqliteCalls::kNull) return answer(false);
  const auto* text = reinterpret_cast<const char*>(calls->valueText(values[0]));
  const int size = calls->valueBytes(values[0]);
  const std::string_view value(reinterpret_cast<const char*>(calls->valueText(values[1])),
                               static_cast<size_t>(calls->valueBytes(values[1])));
  const bool anywhere = calls->valueBytes(values[2]) > 0 && calls->valueText(values[2])[0] == '1';
  if (!anywhere)
    if (const auto plain = startsWithAscii(text, size, value)) return answer(*plain);
  thread_local std::string plain;
  std::string_view folded;
  QByteArray made;
  if (foldAscii(text, size, plain)) {
    folded = plain;
  } else {
    made = foldedForFind(listText(QString::fromUtf8(text, size))).toUtf8();
    folded = std::string_view(made.constData(), static_cast<size_t>(made.size()));
  }
  answer(anywhere ? folded.find(value) != std::string_view::npos : folded.starts_with(value));
}

// Letters with accents and the plain letters finding reads them as, for the server (which has no function of
// ours): the Latin letters of Western and Central European names.
const QString kAccented = QStringLiteral(
    "àáâãäåāăąçćĉċčďđèéêëēĕėęěĝğġģĥħìíîïĩīĭįıĵķĺļľŀłñńņňòóôõöøōŏőŕŗřśŝşšţťŧùúûüũūŭůűųŵýÿŷźżžÀÁÂÃÄÅĀĂĄÇĆĈĊČĎĐÈÉÊËĒĔĖĘĚĜĞ"
    "ĠĢĤĦÌÍÎÏĨĪĬĮĴĶĹĻĽĿŁÑŃŅŇÒÓÔÕÖØŌŎŐŔŖŘŚŜŞŠŢŤŦÙÚÛÜŨŪŬŮŰŲŴÝŸŶŹŻŽ");
const QString kPlain = QStringLiteral(
    "aaaaaaaaacccccddeeeeeeeeegggghhiiiiiiiiijklllllnnnnooooooooorrrsssstttuuuuuuuuuuwyyyzzzaaaaaaaaacccccddeeeeeeeeegg"
    "gghhiiiiiiiijklllllnnnnooooooooorrrsssstttuuuuuuuuuuwyyyzzz");

// The server's picture of the short date form: "M/d/yyyy" becomes "FMMM/FMDD/YYYY".
QString serverDateFormat() {
  const QString format = Tools::shortDateFormat();
  QString out;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    qsizetype run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (c == QLatin1Char('d'))
      out += run == 1 ? QStringLiteral("FMDD") : QStringLiteral("DD");
    else if (c == QLatin1Char('M'))
      out += run == 1 ? QStringLiteral("FMMM") : QStringLiteral("MM");
    else if (c == QLatin1Char('y'))
      out += run <= 2 ? QStringLiteral("YY") : QStringLiteral("YYYY");
    else
      out += QString(run, c);
    i += run;
  }
  return out;
}

}  // namespace

Result<ListCollation> ListCollation::prepare(const QSqlDatabase& db) {
  ListCollation collation;
  const QSqlDriver* driver = db.driver();
  if (driver && driver->dbmsType() == QSqlDriver::SQLite) {
    const SqliteCalls* calls = SqliteCalls::get();
    void* connection = SqliteCalls::connectionOf(db);
    if (!calls || !connection ||
        calls->createCollation(connection, "stelvan_list", SqliteCalls::kUtf8, nullptr, sqliteCompare, nullptr) !=
            SqliteCalls::kOk ||
        calls->createFunction(connection, "stelvan_match", 3, SqliteCalls::kUtf8 | SqliteCalls::kDeterministic, nullptr,
                              sqliteMatch, nullptr, nullptr, nullptr) != SqliteCalls::kOk)
      return Failure::because(QStringLiteral("The list order could not be given to the database"));
    collation.collation_ = QStringLiteral("stelvan_list");
    return collation;
  }
  // The server sorts with the user's language through ICU, case ignored and numbers by value; the
  // collation lives in the session's own schema, so nothing is added to the practice's.
  collation.server_ = true;
  const QString locale = listLocale().bcp47Name();
  QSqlQuery query(db);
  const QString create =
      QStringLiteral(
          "CREATE COLLATION IF NOT EXISTS pg_temp.stelvan_list (provider = icu, locale = '%1-u-ks-level2-kn-true', "
          "deterministic = false)")
          .arg(QString(locale).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]"))));
  if (!query.exec(create))
    return Failure::because(QStringLiteral("The list order could not be given to the server: ") +
                            query.lastError().text());
  collation.collation_ = QStringLiteral("pg_temp.stelvan_list");
  collation.dateFormat_ = serverDateFormat();
  return collation;
}

QString ListCollation::ordered(const QString& textExpression) const {
  // SQLite's collation trims the text itself, and its text columns hold text: only an empty field needs
  // a value, so that it sorts and compares with the empty ones. The server's text is made text and trimmed.
  if (!server_) return QStringLiteral("coalesce(%1, '') COLLATE %2").arg(textExpression, collation_);
  return QStringLiteral("coalesce(trim(CAST(%1 AS TEXT)), '') COLLATE %2").arg(textExpression, collation_);
}

QString ListCollation::matching(const QString& expression, bool date, bool anywhere, const QString& foldedValue,
                                QVariantList& bound) const {
  if (!server_) {
    bound << foldedValue;
    return QStringLiteral("stelvan_match(%1, ?, %2) = 1")
        .arg(expression, anywhere ? QStringLiteral("1") : QStringLiteral("0"));
  }
  const QString like = likeValue(foldedValue, anywhere);
  if (date) {
    bound << like;
    return foldedDate(expression) + QStringLiteral(" LIKE ? ESCAPE '!'");
  }
  // Plain ASCII is compared as it stands. Text with other letters is folded by translate(), which looks each
  // character up among the letters with accents and costs most of a search: it is tried only on text that
  // has, where the value has them, the characters no accented letter folds to (translate keeps a text's
  // length, so a folded text that matches matches with each letter that could have been folded left open).
  QString open = like;
  for (qsizetype i = 0; i < open.size(); ++i) {
    if (open[i] == QLatin1Char('!'))
      ++i;
    else if (kPlain.contains(open[i]))
      open[i] = QLatin1Char('_');
  }
  bound << like << open << like;
  const QString text = QStringLiteral("CAST(%1 AS TEXT)").arg(expression);
  return QStringLiteral(
             "(CASE WHEN octet_length(%1) = char_length(%1) THEN lower(trim(%1)) LIKE ? ESCAPE '!' "
             "ELSE lower(trim(%1)) LIKE ? ESCAPE '!' AND translate(lower(trim(%1)), '%2', '%3') LIKE ? ESCAPE '!' "
             "END)")
      .arg(text, kAccented, kPlain);
}

int ListCollation::plainCharacters(const QString& folded) {
  return static_cast<int>(std::count_if(folded.begin(), folded.end(), [](QChar c) { return !kPlain.contains(c); }));
}

QString ListCollation::likeValue(const QString& folded, bool anywhere) const {
  // LIKE reads the value literally, '!' being the escape character.
  QString literal;
  for (const QChar c : folded) {
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!')) literal += QLatin1Char('!');
    literal += c;
  }
  return (anywhere ? QStringLiteral("%") : QString()) + literal + QStringLiteral("%");
}

QString ListCollation::foldedDate(const QString& dateExpression) const {
  return QStringLiteral("to_char(%1, '%2')").arg(dateExpression, dateFormat_);
}

}  // namespace stelvan
