// Reading a practice the way a server practice needs it: records and their lookups a batch at a time,
// long lists in flat memory beside other statements, and recall dates cleared by two workstations at once.

#include "core/ErrorReporter.h"
#include "labels/LabelQueries.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "merge/PatientFields.h"
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"
#include "report/ReportEngine.h"
#include "support/PracticeDb.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <malloc.h>
#include <latch>
#include <thread>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapMeasured = false;
#else
constexpr bool kHeapMeasured = true;
#endif
#else
constexpr bool kHeapMeasured = true;
#endif

// Every label's text, page by page.
QStringList labelTexts(const ReportDocument& doc) {
  QStringList out;
  for (const ReportPage& page : doc.pages)
    for (const ReportItem& item : page.items) out << item.text;
  return out;
}

class ServerReading : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    dir.copyAppData();
  }
  std::unique_ptr<PracticeDb> p;
  stelvan::testing::TempFolder dir;
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
};

}  // namespace

// Records and their lookups read a batch at a time give the labels that reading each record alone gives,
// label for label, with a statement per lookup per batch instead of per record.
TEST_P(ServerReading, BatchesGiveTheLabelsOfOneRecordAtATime) {
  SamplePracticeOptions sample;
  sample.patients = 1100;  // two whole batches and part of a third
  sample.seed = 26;
  createSamplePractice(p->db(), sample);
  // Every field with a value but the clock's, so every lookup is read.
  QByteArray body;
  for (const PatientFields::Row& field : PatientFields::rows())
    if (field.value && qstrcmp(field.name, "Time") != 0 && qstrcmp(field.name, "\\n") != 0)
      body += QByteArray("[") + field.name + "] ";
  dir.write(u"every.rtf"_s, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs8 " + body + "\\par}");

  LabelJob job;
  job.appPath = dir.path();
  job.stock = u"1   Avery 5160"_s;
  job.printer.printableWidth = 8.5 * 1440;
  job.templateFile = dir.file(u"every.rtf"_s);

  // Ticked in no order, with repeats and a number that is no patient.
  QList<qint64> ticked;
  QRandomGenerator pick(7);
  for (int i = 0; i < 700; ++i) ticked << pick.bounded(1, 1200);
  const struct {
    const char* name;
    std::function<std::unique_ptr<LabelSource>()> source;
  } sources[] = {
      {"the whole list", [] { return std::make_unique<KeyListSource>(KeyListSource::wholeTable()); }},
      {"ticked records", [&] { return std::make_unique<KeyListSource>(ticked); }},
  };
  for (const auto& s : sources) {
    SCOPED_TRACE(s.name);
    auto oneByOne = s.source();
    LabelReport alone(job, p->db(), oneByOne.get(), reporter);
    alone.setBatchSize(1);
    const QStringList expected = labelTexts(runReport(alone));
    ASSERT_TRUE(alone.failure().ok()) << alone.failure()->reason.toStdString();
    ASSERT_GT(expected.size(), 600);

    auto batched = s.source();
    LabelReport together(job, p->db(), batched.get(), reporter);
    const QStringList labels = labelTexts(runReport(together));
    ASSERT_TRUE(together.failure().ok()) << together.failure()->reason.toStdString();
    ASSERT_EQ(labels.size(), expected.size());
    for (qsizetype i = 0; i < labels.size(); ++i) ASSERT_EQ(labels[i], expected[i]) << "label " << i;
    // Each batch of 500 is its records' statement and one per lookup (three ledger sums among them).
    EXPECT_LT(together.queriesRun(), 40);
    EXPECT_GT(alone.queriesRun(), 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerReading, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);

namespace {

class OnTheServer : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<PracticeDb>("postgresql");
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
  }
  // A connection of another workstation, to the same practice.
  static QSqlDatabase workstation(const QString& name, const QString& schemas) {
    QSqlDatabase db = stelvan::testing::openedPractice(QString::fromStdString(PracticeDb::serverUrl()), name);
    Recordset::execute(db, {u"SELECT set_config('search_path', ?, false)"_s, {schemas}});
    return db;
  }
  QString schemas() const {
    return Recordset::open(p->db(), {u"SELECT current_setting('search_path') AS s"_s, {}}).text(u"s"_s);
  }
  std::unique_ptr<PracticeDb> p;
};

}  // namespace

// A list far longer than memory should hold is read a row at a time, while other statements run on the
// connection between rows, as a label's lookups do.
TEST_F(OnTheServer, ALongListIsReadInFlatMemoryBesideOtherStatements) {
  const SqlStatement list{u"SELECT g AS n, repeat('x', 2000) AS wide FROM generate_series(1, 20000) AS g"_s, {}};
  auto heap = [] { return static_cast<qint64>(mallinfo2().uordblks); };

  const qint64 before = heap();
  qint64 most = 0;
  qint64 rows = 0, sum = 0;
  {
    Recordset stream = Recordset::stream(p->db(), list);
    for (; !stream.atEnd(); stream.moveNext()) {
      ++rows;
      sum += *stream.integer(u"n"_s);
      if (rows % 100 == 0) {
        EXPECT_EQ(Recordset::open(p->db(), {u"SELECT ? AS k"_s, {rows}}).integer(u"k"_s), rows);
        most = std::max(most, heap() - before);
      }
    }
  }
  EXPECT_EQ(rows, 20000);
  EXPECT_EQ(sum, 20000LL * 20001 / 2);
  if (!kHeapMeasured) GTEST_SKIP() << "the heap is not measured under the address sanitizer";
  // The list read whole holds some 40 MB of text; read as a stream it holds a row.
  const qint64 wholeBefore = heap();
  const Recordset whole = Recordset::open(p->db(), list);
  const qint64 wholeHeld = heap() - wholeBefore;
  EXPECT_GT(wholeHeld, 40LL << 20);
  EXPECT_LT(most, 4LL << 20) << "read whole it held " << wholeHeld;
}

// Two workstations that printed the same month clear it at the same moment: every printed date is cleared
// once, none twice, and a date set anew meanwhile stays.
TEST_F(OnTheServer, TwoWorkstationsClearTheSameRecallsAtOnce) {
  const QDate month(2027, 2, 1);
  const int patients = 400;
  Recordset::execute(p->db(),
                     {u"INSERT INTO Identfil (PtNum, LastNam, Recall) SELECT g, 'P' || g, CAST(? AS date) + (g % 28) "
                      "FROM generate_series(1, ?) AS g"_s,
                      {p->dialect().dateValue(month), patients}});
  QList<PrintedRecall> printed;
  for (Recordset rs = p->open(recallListSQL(p->dialect(), month)); !rs.atEnd(); rs.moveNext())
    printed.push_back({*rs.integer(u"PtNum"_s), rs.value(u"Recall"_s)});
  ASSERT_EQ(printed.size(), patients);
  // After printing, a third workstation books patient 7 for another day of the month.
  Recordset::execute(p->db(), {u"UPDATE Identfil SET Recall = ? WHERE PtNum = 7"_s, {p->dialect().dateValue(month)}});

  const QString path = schemas();
  std::latch start(2);
  Result<RecallsCleared> results[2] = {RecallsCleared{}, RecallsCleared{}};
  auto clear = [&](int which) {
    const QString name = u"workstation-%1"_s.arg(which);
    {
      QSqlDatabase db = workstation(name, path);
      QList<PrintedRecall> mine = printed;
      if (which == 1) std::reverse(mine.begin(), mine.end());  // read in another order
      start.arrive_and_wait();
      results[which] = clearPrintedRecalls(db, mine);
    }
    QSqlDatabase::removeDatabase(name);
  };
  std::thread a(clear, 0), b(clear, 1);
  a.join();
  b.join();
  for (const auto& r : results) ASSERT_TRUE(r) << r.failure().reason.toStdString();
  EXPECT_EQ(results[0]->cleared + results[1]->cleared, patients - 1);
  for (const auto& r : results) EXPECT_EQ(r->cleared + r->leftAlone, patients);
  Recordset left = p->open({u"SELECT PtNum, Recall FROM Identfil WHERE Recall IS NOT NULL"_s, {}});
  ASSERT_EQ(left.recordCount(), 1);
  EXPECT_EQ(left.integer(u"PtNum"_s), 7);
  EXPECT_EQ(left.date(u"Recall"_s), month);
}
