// Reading a server's rows straight from its client library: values bound as the driver binds them, a list
// longer than a batch read whole, and the connection left as it was found, whether the read ends or fails.

#include "database/ServerCalls.h"
#include "support/PracticeDb.h"

#include <QDate>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;
using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

// Each ? outside quotes and comments becomes $1, $2 and so on, in order. Quoted strings, including
// doubled quotes, double-quoted names, line comments and block comments are skipped, and an
// unterminated string leaves the rest of the text untouched.
TEST(NumberedMarks, NumbersOnlyTheMarksOutsideQuotesAndComments) {
  const struct {
    QString sql;
    QString numbered;
  } cases[] = {
      {u"a = ? AND b = ?"_s, u"a = $1 AND b = $2"_s},
      {u"a = '?' AND b = ?"_s, u"a = '?' AND b = $1"_s},
      {u"a = 'it''s ?' OR \"odd?\" = ?"_s, u"a = 'it''s ?' OR \"odd?\" = $1"_s},
      {u"a = ? -- why?\n AND b = ? /* ? */"_s, u"a = $1 -- why?\n AND b = $2 /* ? */"_s},
      {u"a = 'open ?"_s, u"a = 'open ?"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(numberedMarks(c.sql), c.numbered) << c.sql.toStdString();
}

// Every test here runs against the PostgreSQL engine only.
class ServerQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<PracticeDb>("postgresql");
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
  }
  // Reads the connection's transaction status from the client library; any status but idle counts
  // as inside a transaction.
  bool inTransaction() const {
    const ServerCalls* calls = ServerCalls::get();
    return calls->transactionStatus(ServerCalls::connectionOf(p->db())) != ServerCalls::kIdle;
  }
  std::unique_ptr<PracticeDb> p;
};

TEST_F(ServerQueryTest, BindsEachKindOfValue) {
  // Both reading modes must give the same values.
  for (const auto reading : {ServerQuery::Reading::InBatches, ServerQuery::Reading::AtOnce}) {
    ServerQuery rows(p->db(),
                     {u"SELECT CAST(? AS INTEGER) + 1, CAST(? AS TEXT), CAST(? AS DATE) + 1, CAST(? AS TEXT) IS NULL, "
                      "NOT CAST(? AS BOOLEAN), CAST(? AS DOUBLE PRECISION) * 2, '?'"_s,
                      {41, u"Mu\u00F1oz's"_s, QDate(2024, 2, 28), QVariant(), true, 0.25}},
                     reading);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(0), 42);
    EXPECT_EQ(QString::fromUtf8(rows.text(1)), u"Mu\u00F1oz's"_s);
    // One day is added to the bound value and crosses a leap day, which shows it was bound as a
    // date and not as text.
    EXPECT_EQ(rows.text(2), "2024-02-29");
    // The server writes booleans as t or f.
    EXPECT_EQ(rows.text(3), "t");
    EXPECT_EQ(rows.text(4), "f");
    EXPECT_EQ(rows.real(5), 0.5);
    // A value that is not a whole number has no integer reading.
    EXPECT_EQ(rows.integer(5), std::nullopt);
    // A quoted ? is not a mark, so the six values fill the six real marks.
    EXPECT_EQ(rows.text(6), "?");
    EXPECT_FALSE(rows.next());
  }
  // Both reads leave no transaction behind.
  EXPECT_FALSE(inTransaction());
}

// integer() accepts only the whole range of qint64. One past either limit, empty text, a lone
// sign, a trailing letter or a decimal point gives no value.
TEST_F(ServerQueryTest, ReadsWholeNumbersAsTheServerWritesThem) {
  const struct {
    const char* text;
    std::optional<qint64> number;
  } cases[] = {
      {"0", 0},
      {"-17", -17},
      {"9223372036854775807", std::numeric_limits<qint64>::max()},
      {"-9223372036854775808", std::numeric_limits<qint64>::min()},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"12a", std::nullopt},
      {"1.5", std::nullopt},
  };
  for (const auto& c : cases) {
    ServerQuery rows(p->db(), {u"SELECT CAST(? AS TEXT)"_s, {QString::fromLatin1(c.text)}});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.integer(0), c.number) << c.text;
  }
}

TEST_F(ServerQueryTest, ReadsAListLongerThanABatchInTheHostsTransactionOrItsOwn) {
  for (const bool hostTransaction : {false, true}) {
    QSqlDatabase db = p->db();
    if (hostTransaction) {
      ASSERT_TRUE(db.transaction());
    }
    {
      // 50000 rows, more than one batch; every seventh row has a null second column.
      ServerQuery rows(
          db, {u"SELECT n, CASE WHEN n % 7 = 0 THEN NULL ELSE 'x' END FROM generate_series(1, ?) AS n"_s, {50000}});
      qint64 count = 0, sum = 0, empty = 0;
      while (rows.next()) {
        ++count;
        sum += rows.integer(0).value_or(0);
        if (rows.isNull(1)) ++empty;
      }
      EXPECT_EQ(count, 50000);
      // 1 + 2 + … + 50000 = 50000 × 50001 / 2 = 1250025000.
      EXPECT_EQ(sum, 50000LL * 50001 / 2);
      // Multiples of 7 up to 50000: 50000 / 7 = 7142 in whole numbers.
      EXPECT_EQ(empty, 50000 / 7);
    }
    // The host's transaction stays the host's; a read of our own ends with it.
    EXPECT_EQ(inTransaction(), hostTransaction);
    if (hostTransaction) {
      ASSERT_TRUE(db.commit());
    }
  }
}

TEST_F(ServerQueryTest, AFailedStatementLeavesTheConnectionUsable) {
  // The constructor itself throws when the statement is refused.
  EXPECT_THROW(ServerQuery(p->db(), {u"SELECT * FROM no_such_table WHERE a = ?"_s, {1}}), DatabaseError);
  EXPECT_FALSE(inTransaction());
  // A failure midway, past the first batch.
  EXPECT_THROW(
      {
        ServerQuery rows(p->db(), {u"SELECT 1 / (40000 - n) FROM generate_series(1, 50000) AS n"_s, {}});
        while (rows.next()) {
        }
      },
      DatabaseError);
  // n reaches 40000 and the division by zero fails after the first batch has been read; the read
  // still leaves no transaction behind.
  EXPECT_FALSE(inTransaction());
  // A read let go midway, with the next batch already asked for, in the host's transaction and in its own.
  for (const bool hostTransaction : {false, true}) {
    QSqlDatabase db = p->db();
    if (hostTransaction) {
      ASSERT_TRUE(db.transaction());
    }
    {
      // 100000 rows, dropped after 20000 with the next batch already asked for.
      ServerQuery rows(db, {u"SELECT n FROM generate_series(1, 100000) AS n"_s, {}});
      for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(rows.next());
      }
    }
    // Dropping the read ends its own transaction but leaves the host's open.
    EXPECT_EQ(inTransaction(), hostTransaction);
    // The connection still answers a new statement.
    EXPECT_EQ(p->open({u"SELECT 2"_s, {}}).value(0, 0).toInt(), 2);
    if (hostTransaction) {
      ASSERT_TRUE(db.commit());
    }
  }
  const Recordset after = p->open({u"SELECT 1"_s, {}});
  // After everything, the connection reads normally.
  EXPECT_EQ(after.value(0, 0).toInt(), 1);
}

}  // namespace
