/*
 * Tests the sample practice generator, the practice opener, the stelvan-sampledb tool and how
 * server addresses become connection options. SampleOn runs its tests once for each engine in
 * kEngines. In those tests, fingerprint and count read the generated Identfil, PatIns and PostFile
 * tables through PracticeDb. The generator must repeat itself for a seed, change with another
 * seed, and put the awkward data of a real practice into a 1500-patient sample. The remaining
 * tests hold that a missing file is not created and that the tool overwrites only with --replace.
 * They also check that address parameters are passed on or refused whole, and that a TLS demand
 * against a plain server fails.
 */
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"
#include "support/PracticeDb.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <QProcess>

#include <QUrl>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

class SampleOn : public ::testing::TestWithParam<std::string> {};

// Patients are read in PtNum order, with a '|' after every one of seven fields, so equal strings
// mean the same rows with the same values in the same order.
QString fingerprint(const PracticeDb& p) {
  Recordset rs = p.open(
      {QStringLiteral("SELECT PtNum, LastNam, FirstNam, ZIP, HomPhone, BirthDay, Recall FROM Identfil ORDER BY PtNum"),
       {}});
  QString all;
  for (; !rs.atEnd(); rs.moveNext())
    for (const char* f : {"PtNum", "LastNam", "FirstNam", "ZIP", "HomPhone", "BirthDay", "Recall"})
      all += rs.text(QLatin1String(f)) + QLatin1Char('|');
  return all;
}

// The query must call its count column n; the returned integer is dereferenced without a check.
int count(const PracticeDb& p, const QString& sql, const QVariantList& values = {}) {
  return static_cast<int>(*p.open({sql, values}).integer(u"n"_s));
}

}  // namespace

TEST_P(SampleOn, SameSeedSamePractice) {
  PracticeDb a(GetParam()), b(GetParam());
  ASSERT_TRUE(a.ok() && b.ok()) << a.error().toStdString();
  SamplePracticeOptions o;
  o.patients = 400;
  o.seed = 42;
  // A fixed today keeps the generated dates, and so the fingerprints, independent of the day the
  // test runs.
  o.today = QDate(2026, 12, 13);
  const SamplePracticeCounts ca = createSamplePractice(a.db(), o);
  createSamplePractice(b.db(), o);
  EXPECT_EQ(ca.patients, 400);
  EXPECT_EQ(fingerprint(a), fingerprint(b));
  o.seed = 43;
  // Rebuilding b with seed 43 must change its rows, so the seed is shown to steer the data.
  createSamplePractice(b.db(), o);
  EXPECT_NE(fingerprint(a), fingerprint(b));
}

TEST_P(SampleOn, HoldsTheAwkwardCasesARealPracticeHas) {
  PracticeDb p(GetParam());
  ASSERT_TRUE(p.ok()) << p.error().toStdString();
  SamplePracticeOptions o;
  o.patients = 1500;
  o.seed = 3;
  o.today = QDate(2026, 12, 13);
  createSamplePractice(p.db(), o);
  const SqlDialect& d = p.dialect();
  // In SQL, '' inside a literal is one quote, so the pattern matches any surname containing an
  // apostrophe.
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE LastNam LIKE '%''%'"_s), 0);  // O'Brien
  // The name is bound as a value, so the ñ never passes through the SQL text.
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE LastNam = ?"_s, {QStringLiteral("Muñoz")}), 0);
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE Address2 IS NOT NULL"_s), 0);
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE LENGTH(ZIP) = 9"_s), 0);
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE HomPhone IS NULL"_s), 0);
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE MidInit = ''"_s), 0);
  // Both spellings of the flag count.
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM PatIns WHERE ASSGN = 'n' OR ASSGN = 'N'"_s), 0);
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE PtNum NOT IN (SELECT PtNum FROM PatIns)"_s), 0);
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE PtNum NOT IN (SELECT PtNum FROM PostFile)"_s), 0);
  // The true literal differs between engines, so the dialect supplies it.
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM PostFile WHERE Posted <> "_s + d.trueLiteral()), 0);
  // Each of the twelve birth months must be present; the dialect writes the month extraction for
  // its engine.
  for (int m = 1; m <= 12; ++m)
    EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE "_s + d.monthOf(u"BirthDay"_s) + u" = ?"_s, {m}), 0)
        << m;
  // Every aging window holds money.
  const QDate today = o.today;
  // Each pair is a window of days before today, tested as Dte > today - hi and Dte <= today - lo.
  // For example, {30, 60} takes dates from 60 days back (excluded) to 30 days back (included), so
  // neighbouring windows never share a day.
  const int bounds[][2] = {{0, 30}, {30, 60}, {60, 90}, {90, 120}};
  for (const auto& b : bounds)
    EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM PostFile WHERE Typ = 'C' AND Dte > ? AND Dte <= ?"_s,
                    {d.dateValue(today.addDays(-b[1])), d.dateValue(today.addDays(-b[0]))}),
              0)
        << b[1];
  // Charges older than the last window, from 120 days back and before.
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM PostFile WHERE Typ = 'C' AND Dte <= ?"_s,
                  {d.dateValue(today.addDays(-120))}),
            0);
  // Recalls due in December 2026, the month of the fixed today.
  EXPECT_GT(count(p, u"SELECT COUNT(*) AS n FROM Identfil WHERE Recall >= ? AND Recall < ?"_s,
                  {d.dateValue(QDate(2026, 12, 1)), d.dateValue(QDate(2027, 1, 1))}),
            0);
}

// engineName gives each instance a readable suffix.
INSTANTIATE_TEST_SUITE_P(Engines, SampleOn, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);

TEST(PracticeFile, AMissingFileIsNeverCreated) {
  stelvan::testing::TempFolder dir;
  // The folder "typo" does not exist, so creating the file would also mean creating a folder.
  const QString path = dir.file(QStringLiteral("typo/practise.sqlite"));
  {
    const Result<QSqlDatabase> opened = openPracticeDatabase(path, QStringLiteral("missing"));
    ASSERT_FALSE(opened) << "opened a practice that is not there";
    EXPECT_EQ(opened.failure().reason, QStringLiteral("No practice database at ") + path);
  }
  // Checked after the scope ends and the Result is released, so nothing can still be holding the
  // path open.
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SampleTool, AnExistingPracticeIsReplacedOnlyWhenAsked) {
  stelvan::testing::TempFolder dir;
  const QString target = dir.file(QStringLiteral("practice.sqlite"));
  // The tool always writes to the same target; it waits up to 120 s and returns the exit code and
  // stderr.
  auto tool = [&](QStringList args) {
    QProcess p;
    p.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-sampledb"), QStringList{u"--out"_s, target} + args);
    p.waitForFinished(120000);
    return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
  };
  auto patients = [&] {
    // The connection name "count" is reused, so it is removed after each use, once this lambda's
    // handles are gone.
    const QSqlDatabase db = stelvan::testing::openedPractice(target, QStringLiteral("count"));
    const int n = static_cast<int>(
        *Recordset::open(db, {QStringLiteral("SELECT COUNT(*) AS n FROM Identfil"), {}}).integer(u"n"_s));
    return n;
  };
  ASSERT_EQ(tool({u"--patients"_s, u"200"_s}).first, 0);
  // A second run without --replace must exit with 1, name the flag in its complaint and leave the
  // 200 patients as they were.
  const auto refused = tool({u"--patients"_s, u"3"_s});
  EXPECT_EQ(refused.first, 1);
  EXPECT_TRUE(refused.second.contains(QStringLiteral("--replace"))) << refused.second.toStdString();
  EXPECT_EQ(patients(), 200);
  // This releases the connection before the tool replaces the file it points at.
  QSqlDatabase::removeDatabase(QStringLiteral("count"));
  EXPECT_EQ(tool({u"--patients"_s, u"3"_s, u"--replace"_s}).first, 0);
  EXPECT_EQ(patients(), 3);
  QSqlDatabase::removeDatabase(QStringLiteral("count"));
}

// A server address's parameters are honoured as written, or the address is refused: never a weaker
// connection than the practice asked for, and never a value read as another parameter.
TEST(ServerAddress, ItsParametersAreHonouredOrRefused) {
  struct Case {
    const char* address;
    const char* adds;     // what the options end with; empty: the base options alone
    const char* refused;  // the start of why it is refused; empty: taken
  };
  // An address without a query yields only the base options, which end with the TCP timeout.
  // Addresses 5 and 6 smuggle a second parameter into the sslmode value through a decoded space or
  // a ';'. options and unknown names are refused outright.
  const Case cases[] = {
      {"postgresql://u@h/db", "tcp_user_timeout=30000", ""},
      {"postgresql://u@h/db?sslmode=require", ";sslmode=require", ""},
      {"postgresql://u@h/db?sslmode=verify-full&sslrootcert=/etc/ssl/root.crt",
       ";sslmode=verify-full;sslrootcert=/etc/ssl/root.crt", ""},
      {"postgresql://u@h/db?connect_timeout=20", ";connect_timeout=20", ""},
      {"postgresql://u@h/db?sslmode=require%20host=evil", "", "The database address gives sslmode a value"},
      {"postgresql://u@h/db?sslmode=disable;host=evil", "", "The database address gives sslmode a value"},
      {"postgresql://u@h/db?options=-c%20search_path=x", "", "The database address names options"},
      {"postgresql://u@h/db?nosuch=1", "", "The database address names nosuch"},
  };
  for (const Case& c : cases) {
    const ServerOptions made = serverOptionsOf(QString::fromUtf8(c.address));
    if (*c.refused) {
      EXPECT_TRUE(made.refused.startsWith(QString::fromUtf8(c.refused)))
          << c.address << ": " << made.refused.toStdString();
      // A refused address yields no options at all, so nothing partial can be used to connect.
      EXPECT_TRUE(made.connectOptions.isEmpty()) << c.address;
    } else {
      EXPECT_EQ(made.refused, QString()) << c.address;
      // Every accepted address keeps the base options in front; its own parameters are appended
      // after a ';'.
      EXPECT_TRUE(made.connectOptions.startsWith(u"connect_timeout=5;keepalives=1;"_s)) << c.address;
      EXPECT_TRUE(made.connectOptions.endsWith(QString::fromUtf8(c.adds))) << made.connectOptions.toStdString();
    }
  }
}

// TLS the address asks for is required of the server: the private test server has none, so it is refused.
TEST(ServerAddress, ARequiredTlsIsNeverDroppedAgainstAServerWithout) {
  QUrl server(qEnvironmentVariable("STELVAN_TEST_PG_URL"));
  ASSERT_TRUE(server.isValid() && !server.host().isEmpty())
      << "STELVAN_TEST_PG_URL is not set: run the tests through ./run.sh test, which starts the server";
  // This replaces any query the test URL had, so sslmode=require is the only parameter.
  server.setQuery(u"sslmode=require"_s);
  {
    const Result<QSqlDatabase> opened = openPracticeDatabase(server.toString(), u"tls-required"_s);
    ASSERT_FALSE(opened) << "connected in plain text where TLS was required";
    // The reason must name SSL, so the failure is the TLS demand and not some other connection
    // error.
    EXPECT_TRUE(opened.failure().reason.contains(u"SSL"_s)) << opened.failure().reason.toStdString();
  }
}
