// The grid reads its list a page at a time and lets the database sort and find. Whatever the column and the
// direction, scrolling down, scrolling back up and Find Next must give the rows the whole list gave when it
// was read into memory and sorted there, on either engine.

#include "database/ListCollation.h"
#include "grid/ListWindow.h"
#include "grid/RecordGrid.h"
#include "practice/SamplePractice.h"
#include "support/PracticeDb.h"
#include "view/FindRecords.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <QTableView>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

// The list as the grid sorted it when it held every row: numbers as numbers, text by the user's language
// without case and with numbers by value, an empty field with the empty ones, ties in the order read.
QStringList wholeListOrder(const Recordset& rows, const std::vector<GridKey>& keys) {
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  const int n = rows.recordCount();
  struct Column {
    int order;
    bool numeric = true;
    std::vector<double> numbers;
    QStringList texts;
  };
  std::vector<Column> columns;
  for (const GridKey& k : keys) {
    Column c;
    c.order = k.order;
    const int f = rows.fieldIndex(k.field);
    for (int r = 0; r < n; ++r) {
      const QVariant v = rows.value(r, f);
      const int t = v.typeId();
      const bool number = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double;
      if (!v.isNull() && !number) c.numeric = false;
      c.numbers.push_back(v.isNull() ? -1e300 : v.toDouble());
      c.texts << v.toString().trimmed();
    }
    columns.push_back(std::move(c));
  }
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    for (const Column& c : columns) {
      int d = 0;
      if (c.numeric) {
        const double x = c.numbers[static_cast<size_t>(a)], y = c.numbers[static_cast<size_t>(b)];
        d = x < y ? -1 : x > y ? 1 : 0;
      } else {
        d = collator.compare(c.texts[a], c.texts[b]);
      }
      if (d != 0) return d * c.order < 0;
    }
    return false;
  });
  QStringList keysInOrder;
  const int key = rows.fieldIndex(u"PtNum"_s);
  for (int r : order) keysInOrder << rows.value(r, key).toString();
  return keysInOrder;
}

// Each engine, with the order held as the records' numbers, and sorted by the database page by page (as it
// is for a list whose keys are not numbers).
using ListOrderCase = std::tuple<std::string, bool>;

class ListOrder : public ::testing::TestWithParam<ListOrderCase> {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    p = std::make_unique<PracticeDb>(std::get<0>(GetParam()));
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    SamplePracticeOptions options;
    options.patients = 5000;
    options.seed = 7;
    options.today = QDate(2026, 6, 15);
    createSamplePractice(p->db(), options);
    // Names that sort only with care: accents, case, spaces around, numbers in the text, an empty name.
    const QStringList cols = {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"Address1"_s, u"MidInit"_s};
    const QList<QVariantList> rows = {{9001, u"\u00C5ngstr\u00F6m"_s, u"\u00C9lise"_s, u"12 Main St"_s, QVariant()},
                                      {9002, u"angstrom"_s, u"elise"_s, u"102 Main St"_s, u""_s},
                                      {9003, u"  Zeller"_s, u"Ann "_s, u"2 Main St"_s, u"Q"_s},
                                      {9004, u"O'Brien"_s, u"Sean"_s, u"(unknown)"_s, u"q"_s},
                                      {9005, u"Obrien"_s, u"Sean"_s, u"#4 Elm"_s, QVariant()},
                                      {9006, QVariant(), u"Nobody"_s, QVariant(), QVariant()},
                                      {9007, u"SMITH"_s, u"jo"_s, u"12 main st"_s, u"a"_s},
                                      {9008, u"Mu\u00F1oz"_s, u"Jos\u00E9"_s, u"1-2 Oak"_s, u"B"_s}};
    for (const QVariantList& r : rows) p->insert(u"Identfil"_s, cols, r);
    layout = *readGridLayout(QStringLiteral(STELVAN_APP_DATA "/defaults/TPatientLabels.lyt"));
    whole = p->open({layout.recordSource + u" ORDER BY PtNum"_s, {}});
    if (std::get<1>(GetParam())) {
      ASSERT_TRUE(layout.recordSource.startsWith(u"SELECT PtNum,"_s));
      layout.recordSource.replace(0, 13, u"SELECT CAST(PtNum AS TEXT) AS PtNum,"_s);
    }
    grid.setKeyField(u"PtNum"_s);
    ASSERT_TRUE(grid.loadLayout(layout, p->db()).ok());
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // The records from the first row to the last, as scrolling down shows them.
  QStringList scrolledDown() {
    QStringList out;
    for (int row = 0; row < grid.rowCount(); ++row) out << grid.fieldText(grid.rowRecord(row), u"PtNum"_s);
    return out;
  }
  // The same read from the last row up, with nothing held from before.
  QStringList scrolledUp() {
    EXPECT_TRUE(grid.refresh().ok());
    QStringList out;
    for (int row = grid.rowCount() - 1; row >= 0; --row) out.prepend(grid.fieldText(grid.rowRecord(row), u"PtNum"_s));
    return out;
  }

  std::unique_ptr<PracticeDb> p;
  GridLayout layout;
  Recordset whole;
  RecordGrid grid;
};

TEST_P(ListOrder, EveryColumnEitherWayAsTheWholeListSortedIt) {
  ASSERT_EQ(grid.recordCount(), whole.recordCount());
  EXPECT_EQ(scrolledDown(), wholeListOrder(whole, layout.sortKeys));  // the layout's own: last name, first name
  for (const GridColumn& column : layout.columns) {
    if (!column.visible) continue;
    for (const int order : {1, -1}) {
      grid.setSortKeys({{column.field, order}});
      const QStringList expected = wholeListOrder(whole, {{column.field, order}});
      const QStringList down = scrolledDown();
      EXPECT_EQ(down, expected) << column.field.toStdString() << " " << order;
      if (down == expected) {
        EXPECT_EQ(scrolledUp(), expected) << column.field.toStdString() << " " << order;
      }
    }
  }
  // Several keys, directions mixed.
  const std::vector<GridKey> keys = {{u"State"_s, 1}, {u"City"_s, -1}, {u"FirstNam"_s, 1}};
  grid.setSortKeys(keys);
  EXPECT_EQ(scrolledDown(), wholeListOrder(whole, keys));
}

TEST_P(ListOrder, FindNextVisitsTheMatchesInTheOrderShown) {
  // The whole list's answer: every record whose names, without accents or case, start with the texts.
  const QStringList order = wholeListOrder(whole, layout.sortKeys);
  const int last = whole.fieldIndex(u"LastNam"_s), first = whole.fieldIndex(u"FirstNam"_s),
            key = whole.fieldIndex(u"PtNum"_s);
  const struct {
    const char* findTemplate;
    QString text, lastName, firstName;
  } cases[] = {
      {"lastnam like string", u"mu"_s, u"mu"_s, {}},
      {"lastnam like string", u"angst"_s, u"angst"_s, {}},
      {"lastnam like string", u"o'b"_s, u"o'b"_s, {}},
      // Both names: the server tests the first name second, as it rules out fewer rows before folding.
      {"firstnam like string and lastnam like string", u"mu, j"_s, u"mu"_s, u"j"_s},
  };
  for (const auto& [findTemplate, text, lastName, firstName] : cases) {
    QSet<QString> matching;
    const auto starts = [&](int r, int field, const QString& with) {
      return foldedForFind(whole.value(r, field).toString().trimmed()).startsWith(with);
    };
    for (int r = 0; r < whole.recordCount(); ++r)
      if (starts(r, last, lastName) && starts(r, first, firstName)) matching << whole.value(r, key).toString();
    QStringList expected;
    for (const QString& k : order)
      if (matching.contains(k)) expected << k;
    ASSERT_FALSE(expected.isEmpty()) << text.toStdString();
    int lastFound = 0;
    bool fresh = true;
    QStringList found;
    for (qsizetype i = 0; i <= expected.size(); ++i) {
      ASSERT_GT(findInGrid(grid, QString::fromLatin1(findTemplate), text, lastFound, fresh), 0) << findTemplate;
      found << grid.fieldText(grid.currentRecord(), u"PtNum"_s);
    }
    expected << expected.constFirst();  // then it wraps to the first again
    EXPECT_EQ(found, expected) << text.toStdString();
    EXPECT_EQ(grid.rowOfRecord(grid.currentRecord()), order.indexOf(expected.constFirst()));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ListOrder,
                         ::testing::Combine(::testing::ValuesIn(stelvan::testing::kEngines), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ListOrderCase>& run) {
                           return std::get<0>(run.param) + (std::get<1>(run.param) ? "Paged" : "Held");
                         });

// On SQLite the grid sorts the list itself: it must order exactly as the database orders the same list, with
// a number field, numbers SQLite keeps among a field's text, and keys running either way.
TEST(HeldOrder, OrdersAsTheDatabaseItselfOrders) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  PracticeDb p("sqlite");
  ASSERT_TRUE(p.ok()) << p.error().toStdString();
  SamplePracticeOptions options;
  options.patients = 3000;
  options.seed = 11;
  options.today = QDate(2026, 6, 15);
  createSamplePractice(p.db(), options);
  const QString source =
      u"SELECT PtNum, Autobill, LastNam, CASE WHEN PtNum % 7 = 0 THEN PtNum * 3 ELSE FirstNam END AS Mixed "
      "FROM Identfil"_s;
  ListWindow list;
  list.open(p.db(), {source, {}}, u"PtNum"_s, false);
  struct Case {
    std::vector<ListKey> keys;
    QString databaseOrder;
  };
  const Case cases[] = {
      {{{1, -1}, {2, 1}},
       u"coalesce(CAST(Autobill AS DOUBLE PRECISION), -1e300) DESC, coalesce(LastNam, '') COLLATE stelvan_list, "
       "PtNum"_s},
      {{{3, -1}}, u"coalesce(Mixed, '') COLLATE stelvan_list DESC, PtNum"_s},
      {{{2, 1}, {0, -1}}, u"coalesce(LastNam, '') COLLATE stelvan_list, PtNum DESC"_s},
  };
  for (const Case& c : cases) {
    list.setOrder(c.keys);
    const Recordset expected = p.open({u"SELECT PtNum FROM ("_s + source + u") ORDER BY "_s + c.databaseOrder, {}});
    std::vector<qint64> expectedKeys;
    for (int r = 0; r < expected.recordCount(); ++r) expectedKeys.push_back(expected.value(r, 0).toLongLong());
    EXPECT_EQ(list.keysBetween(0, list.count() - 1), expectedKeys) << c.databaseOrder.toStdString();
  }
  QLocale::setDefault(QLocale::c());
}

// The comparison SQLite's list order makes for plain ASCII, without the collator, agrees with the collator.
TEST(ListText, PlainTextComparesAsTheCollatorDoes) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(true);
  const QStringList words = {u"smith"_s,   u"Smith"_s,   u"smithe"_s,  u"smith jr"_s, u"O'Brien"_s, u"Obrien"_s,
                             u"O Brien"_s, u"O-Brien"_s, u"12 Main"_s, u"102 Main"_s, u"2 main"_s,  u"002 Main"_s,
                             u"(555) 1"_s, u"555-1"_s,   u"#4"_s,      u"$5"_s,       u"a.b"_s,     u"a,b"_s,
                             u"a_b"_s,     u"a/b"_s,     u"a&b"_s,     u"a+b"_s,      u"a=b"_s,     u"a~b"_s,
                             u"a@b"_s,     u"a!b"_s,     u"a?b"_s,     u"a;b"_s,      u"a:b"_s,     u"a\"b"_s,
                             u"a[b"_s,     u"a{b"_s,     u"a*b"_s,     u"a\\b"_s,     u"a%b"_s,     u"a`b"_s,
                             u"a^b"_s,     u"a<b"_s,     u"a|b"_s,     u"ab"_s,       u""_s,        u"Z9"_s};
  for (const QString& a : words)
    for (const QString& b : words) {
      const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
      const int expected = collator.compare(a, b);
      const int got = compareListText(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
      EXPECT_EQ((got > 0) - (got < 0), (expected > 0) - (expected < 0)) << a.toStdString() << " | " << b.toStdString();
    }
  QLocale::setDefault(QLocale::c());
}

}  // namespace
