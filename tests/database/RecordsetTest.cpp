/*
 * Runs each Recordset test once per engine in kEngines; the parameter names the engine for
 * PracticeDb, which opens a practice database and inserts rows. Rows are read whole with
 * PracticeDb::open, which gives counts and bookmarks, or one at a time with Recordset::stream.
 * Field names match in any case, text is trimmed, and nulls read as empty text or empty results. A
 * failure in a statement or in any row surfaces as DatabaseError, and openReadOnly refuses
 * statements that change data or call functions that act on the server.
 */
#include "database/Recordset.h"
#include "support/PracticeDb.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {
// The parameter is the engine name that PracticeDb opens.
class RecordsetOn : public ::testing::TestWithParam<std::string> {};
}  // namespace

TEST_P(RecordsetOn, ReadsFieldsTypedAndByBookmark) {
  PracticeDb p(GetParam());
  ASSERT_TRUE(p.ok()) << p.error().toStdString();
  const QStringList cols = {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"BirthDay"_s, u"Autobill"_s, u"Refnum"_s};
  // A QVariant built from a QMetaType is a typed null of that column's type.
  p.insert(u"Identfil"_s, cols,
           {1, u"  O'Brien "_s, QVariant(QMetaType(QMetaType::QString)), QDate(1975, 3, 31), true, 12});
  p.insert(
      u"Identfil"_s, cols,
      {2, u"Núñez"_s, u"Inés"_s, QVariant(QMetaType(QMetaType::QDate)), false, QVariant(QMetaType(QMetaType::Int))});

  Recordset rs = p.open({QStringLiteral("SELECT * FROM Identfil ORDER BY PtNum"), {}});
  ASSERT_EQ(rs.recordCount(), 2);
  // Names match in any case, and leading and trailing spaces are trimmed.
  EXPECT_EQ(rs.text(u"lastnam"_s), QStringLiteral("O'Brien"));
  // A null reads as empty text; isNull is what tells it from an empty value.
  EXPECT_EQ(rs.text(u"FIRSTNAM"_s), QString());
  EXPECT_TRUE(rs.isNull(u"FirstNam"_s));
  EXPECT_EQ(rs.date(u"BirthDay"_s), QDate(1975, 3, 31));
  EXPECT_EQ(rs.boolean(u"Autobill"_s), true);
  EXPECT_EQ(rs.integer(u"Refnum"_s), 12);
  // The bookmark lets the test come back to the first row after walking off the end.
  const Recordset::Bookmark first = rs.bookmark();

  rs.moveNext();
  EXPECT_EQ(rs.text(u"LastNam"_s), QStringLiteral("Núñez"));
  // A null date, integer or number gives an empty result rather than a zero value.
  EXPECT_FALSE(rs.date(u"BirthDay"_s));
  EXPECT_EQ(rs.boolean(u"Autobill"_s), false);
  EXPECT_FALSE(rs.integer(u"Refnum"_s));
  EXPECT_FALSE(rs.number(u"Refnum"_s));
  rs.moveNext();
  EXPECT_TRUE(rs.atEnd());
  // Reading past the last row throws instead of giving empty text.
  EXPECT_THROW(rs.text(u"LastNam"_s), DatabaseError);  // no current record

  rs.setBookmark(first);
  EXPECT_EQ(rs.integer(u"PtNum"_s), 1);
  // An unknown field name throws rather than reading as null.
  EXPECT_THROW(rs.text(u"NoSuchField"_s), DatabaseError);
}

TEST_P(RecordsetOn, RefusedStatementsSayWhy) {
  PracticeDb p(GetParam());
  ASSERT_TRUE(p.ok()) << p.error().toStdString();
  try {
    p.open({QStringLiteral("SELECT * FROM NoSuchTable"), {}});
    FAIL() << "expected a DatabaseError";
  } catch (const DatabaseError& e) {
    // The error's description names the missing table.
    EXPECT_TRUE(e.description().contains(QStringLiteral("NoSuchTable"), Qt::CaseInsensitive));
  }
}

TEST_P(RecordsetOn, ARowThatCannotBeReadFailsTheWholeRead) {
  PracticeDb p(GetParam());
  ASSERT_TRUE(p.ok()) << p.error().toStdString();
  for (int n = 1; n <= 3; ++n) p.insert(u"Identfil"_s, {u"PtNum"_s}, {n});
  // Row 2 fails only once the rows are being read (an overflow on SQLite, a division by zero on the server).
  const QString boom = GetParam() == "sqlite" ? QStringLiteral("abs(-9223372036854775808)") : QStringLiteral("1/0");
  // The whole open throws rather than returning the row read before the failing one.
  EXPECT_THROW(
      p.open(
          {QStringLiteral("SELECT PtNum, CASE WHEN PtNum = 2 THEN %1 END AS x FROM Identfil ORDER BY PtNum").arg(boom),
           {}}),
      DatabaseError);
}

TEST_P(RecordsetOn, AnOutsideQueryChangesNothing) {
  PracticeDb p(GetParam());
  ASSERT_TRUE(p.ok()) << p.error().toStdString();
  for (int n = 1; n <= 3; ++n) p.insert(u"Identfil"_s, {u"PtNum"_s}, {n});
  // openReadOnly runs text it is given on the test's own connection.
  EXPECT_EQ(Recordset::openReadOnly(p.db(), QStringLiteral("SELECT * FROM Identfil")).recordCount(), 3);
  // A SELECT that would change rows (a data-changing WITH on the server) is refused by the database itself.
  EXPECT_THROW(Recordset::openReadOnly(
                   p.db(), QStringLiteral("WITH gone AS (DELETE FROM Identfil RETURNING PtNum) SELECT * FROM gone")),
               DatabaseError);
  // A plain DELETE is refused as well.
  EXPECT_THROW(Recordset::openReadOnly(p.db(), QStringLiteral("DELETE FROM Identfil")), DatabaseError);
  // Functions that act on the server rather than read rows are refused before anything runs.
  for (const char* call : {"SELECT lo_import('/etc/passwd')", "SELECT \"pg_terminate_backend\"(1)",
                           "SELECT PtNum, pg_catalog.pg_sleep (60) FROM Identfil", "SELECT load_extension('x')"})
    EXPECT_THROW(Recordset::openReadOnly(p.db(), QString::fromLatin1(call)), DatabaseError) << call;
  // The call names appear only inside a string literal and after a comment mark, so nothing is
  // reported.
  EXPECT_EQ(forbiddenCall(QStringLiteral("SELECT 'lo_import(' AS t, Slow_Pay FROM x -- pg_sleep(1)")), QString());
  // Ordinary reads still work after the refusals.
  EXPECT_EQ(p.open({QStringLiteral("SELECT * FROM Identfil"), {}}).recordCount(), 3);
  p.insert(u"Identfil"_s, {u"PtNum"_s}, {4});  // and the connection still takes changes afterwards
}

TEST_P(RecordsetOn, AStreamedListGivesTheSameRowsOneAtATime) {
  PracticeDb p(GetParam());
  ASSERT_TRUE(p.ok()) << p.error().toStdString();
  for (int n = 1; n <= 5; ++n)
    p.insert(
        u"Identfil"_s, {u"PtNum"_s, u"LastNam"_s, u"BirthDay"_s},
        {n, QStringLiteral("  Name %1 ").arg(n), n == 3 ? QVariant(QMetaType(QMetaType::QDate)) : QDate(1980, 1, n)});
  // Rows 2 to 5 in descending order; row 3's birth date is null.
  const SqlStatement list{QStringLiteral("SELECT * FROM Identfil WHERE PtNum > ? ORDER BY PtNum DESC"), {1}};
  Recordset held = p.open(list);
  Recordset streamed = Recordset::stream(p.db(), list);
  int rows = 0;
  // Both recordsets are walked in step, so each streamed row is compared with the held row at the
  // same place.
  for (streamed.moveFirst(); !streamed.atEnd(); streamed.moveNext(), held.moveNext(), ++rows) {
    ASSERT_FALSE(held.atEnd());
    EXPECT_EQ(streamed.integer(u"ptnum"_s), held.integer(u"PtNum"_s));
    EXPECT_EQ(streamed.text(u"LastNam"_s), held.text(u"LastNam"_s));
    EXPECT_EQ(streamed.date(u"BirthDay"_s), held.date(u"BirthDay"_s));
  }
  // Four rows pass PtNum > 1.
  EXPECT_EQ(rows, 4);
  EXPECT_TRUE(held.atEnd());
  // After being walked to the end, the stream reports the same count as the held read.
  EXPECT_EQ(streamed.recordCount(), 4);
  EXPECT_THROW(streamed.text(u"LastNam"_s), DatabaseError);  // no current record

  // A query with no rows gives an empty stream.
  EXPECT_TRUE(Recordset::stream(p.db(), {QStringLiteral("SELECT * FROM Identfil WHERE PtNum > 9"), {}}).isEmpty());
  // A row that cannot be read part-way is an error, never an early end of the list.
  const QString boom = GetParam() == "sqlite" ? QStringLiteral("abs(-9223372036854775808)") : QStringLiteral("1/0");
  // Fails at row 4, after the stream has already handed out rows 1 to 3.
  const auto walk = [&] {
    Recordset rs = Recordset::stream(
        p.db(),
        {QStringLiteral("SELECT PtNum, CASE WHEN PtNum = 4 THEN %1 END AS x FROM Identfil ORDER BY PtNum").arg(boom),
         {}});
    while (!rs.atEnd()) rs.moveNext();
  };
  EXPECT_THROW(walk(), DatabaseError);
}

// engineName turns each parameter into the test name, so a failure names its engine.
INSTANTIATE_TEST_SUITE_P(Engines, RecordsetOn, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);
