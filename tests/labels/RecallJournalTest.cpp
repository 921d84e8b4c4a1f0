// Clearing a month's recall dates can be undone: the journal written with the clearing puts the dates back,
// leaving alone any date set since.

#include "labels/LabelQueries.h"
#include "labels/RecallJournal.h"
#include "support/PracticeDb.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;
using stelvan::testing::TempFolder;

namespace {

const QDate kMarch(2026, 3, 1);

class Journal : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    const QStringList cols = {u"PtNum"_s, u"LastNam"_s, u"Recall"_s};
    p->insert(u"Identfil"_s, cols, {1, u"Adams"_s, QDate(2026, 3, 3)});
    p->insert(u"Identfil"_s, cols, {2, u"Baker"_s, QDate(2026, 3, 17)});
    p->insert(u"Identfil"_s, cols, {3, u"Clark"_s, QDate(2026, 3, 31)});
    p->insert(u"Identfil"_s, cols, {4, u"Dunn"_s, QDate(2026, 4, 1)});
  }
  // Every patient's recall date, in patient order ("-" for none).
  QStringList recalls() const {
    QStringList out;
    for (Recordset rs = p->open({u"SELECT Recall FROM Identfil ORDER BY PtNum"_s, {}}); !rs.atEnd(); rs.moveNext())
      out << (rs.date(u"Recall"_s) ? rs.date(u"Recall"_s)->toString(Qt::ISODate) : u"-"_s);
    return out;
  }
  QList<PrintedRecall> printedMarch() const {
    QList<PrintedRecall> printed;
    for (Recordset rs = p->open(recallListSQL(p->dialect(), kMarch)); !rs.atEnd(); rs.moveNext())
      printed.push_back({*rs.integer(u"PtNum"_s), rs.value(u"Recall"_s)});
    return printed;
  }
  std::unique_ptr<PracticeDb> p;
  TempFolder dir;
};

}  // namespace

TEST_P(Journal, ClearingThenRestoringLeavesThePracticeAsItWasButForDatesSetSince) {
  const QStringList before = recalls();
  const RecallJournal journal = RecallJournal::in(dir.path());
  const Result<RecallsCleared> cleared = clearPrintedRecalls(p->db(), printedMarch(), kMarch, journal);
  ASSERT_TRUE(cleared) << cleared.failure().reason.toStdString();
  EXPECT_EQ(cleared->cleared, 3);
  EXPECT_EQ(recalls(), (QStringList{u"-"_s, u"-"_s, u"-"_s, u"2026-04-01"_s}));

  Result<QList<RecallClearing>> kept = journal.read();
  ASSERT_TRUE(kept) << kept.failure().reason.toStdString();
  ASSERT_EQ(kept->size(), 1);
  EXPECT_EQ(kept->first().month, kMarch);
  EXPECT_EQ(kept->first().cleared.size(), 3);

  // Put back at once: the practice is as it was.
  Result<RecallsRestored> restored = restoreRecalls(p->db(), kept->first());
  ASSERT_TRUE(restored) << restored.failure().reason.toStdString();
  EXPECT_EQ(restored->restored, 3);
  EXPECT_EQ(recalls(), before);

  // Cleared again; meanwhile another workstation books Baker for May: that date stays.
  ASSERT_TRUE(clearPrintedRecalls(p->db(), printedMarch(), kMarch, journal));
  Recordset::execute(
      p->db(), {u"UPDATE Identfil SET Recall = ? WHERE PtNum = 2"_s, {p->dialect().dateValue(QDate(2026, 5, 5))}});
  kept = journal.read();
  ASSERT_EQ(kept->size(), 2);  // newest first
  restored = restoreRecalls(p->db(), kept->first());
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->restored, 2);
  EXPECT_EQ(restored->leftAlone, 1);
  EXPECT_EQ(recalls(), (QStringList{u"2026-03-03"_s, u"2026-05-05"_s, u"2026-03-31"_s, u"2026-04-01"_s}));
}

TEST_P(Journal, AJournalThatCannotBeWrittenClearsNothing) {
  const QStringList before = recalls();
  // The journal's place is taken by a folder: it cannot be written there.
  QDir(dir.path()).mkpath(u"RecallJournal.json"_s);
  const Result<RecallsCleared> cleared =
      clearPrintedRecalls(p->db(), printedMarch(), kMarch, RecallJournal::in(dir.path()));
  ASSERT_FALSE(cleared);
  EXPECT_TRUE(cleared.failure().reason.contains(u"recall journal"_s)) << cleared.failure().reason.toStdString();
  EXPECT_EQ(recalls(), before);
}

// Restoring an older clearing after a newer one: the newer clearing's date is the patient's, so the older
// one's is not put back over it, and the newer clearing still restores; a patient deleted since is not said
// to have a date set since.
TEST_P(Journal, AnOlderClearingLeavesTheNewerOnesPatientsToIt) {
  const RecallJournal journal = RecallJournal::in(dir.path());
  ASSERT_TRUE(clearPrintedRecalls(p->db(), printedMarch(), kMarch, journal));
  // Adams is booked again in March and cleared again; Clark leaves the practice.
  Recordset::execute(
      p->db(), {u"UPDATE Identfil SET Recall = ? WHERE PtNum = 1"_s, {p->dialect().dateValue(QDate(2026, 3, 20))}});
  ASSERT_TRUE(clearPrintedRecalls(p->db(), printedMarch(), kMarch, journal));
  Recordset::execute(p->db(), {u"DELETE FROM Identfil WHERE PtNum = 3"_s, {}});

  const Result<QList<RecallClearing>> kept = journal.read();
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 2);
  const RecallClearing& older = kept->at(1);
  Result<RecallsRestored> restored = restoreRecalls(p->db(), older, patientsClearedAfter(*kept, older.when));
  ASSERT_TRUE(restored) << restored.failure().reason.toStdString();
  EXPECT_EQ(restored->restored, 1);      // Baker
  EXPECT_EQ(restored->clearedAgain, 1);  // Adams
  EXPECT_EQ(restored->gone, 1);          // Clark
  EXPECT_EQ(restored->leftAlone, 0);
  EXPECT_EQ(recalls(), (QStringList{u"-"_s, u"2026-03-17"_s, u"2026-04-01"_s}));

  restored = restoreRecalls(p->db(), kept->at(0), patientsClearedAfter(*kept, kept->at(0).when));
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->restored, 1);
  EXPECT_EQ(recalls(), (QStringList{u"2026-03-20"_s, u"2026-03-17"_s, u"2026-04-01"_s}));
}

INSTANTIATE_TEST_SUITE_P(Engines, Journal, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);

// Two workstations clearing two months at once through one shared folder: each keeps the other's clearing.
TEST(JournalFile, TwoWritersAtOnceKeepEachOthersClearings) {
  TempFolder dir;
  const QString file = dir.file(u"RecallJournal.json"_s);
  constexpr int kEach = 10;
  auto clear = [&file](int month) {
    const RecallJournal journal(file);  // each writer its own, as each workstation has
    for (int n = 0; n < kEach; ++n) {
      const Outcome added = journal.add(
          {QDate(2026, month, 1), QDateTime(QDate(2026, month, 1), QTime(9, 0, n)), {{n + 1, QDate(2026, month, 5)}}});
      if (!added) return added->reason;
    }
    return QString();
  };
  QString marchSaid, aprilSaid;
  std::thread march([&] { marchSaid = clear(3); });
  std::thread april([&] { aprilSaid = clear(4); });
  march.join();
  april.join();
  EXPECT_EQ(marchSaid, QString());
  EXPECT_EQ(aprilSaid, QString());
  const Result<QList<RecallClearing>> kept = RecallJournal(file).read();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 2 * kEach);
}

// A patient number past what a JSON number holds exactly comes back whole.
TEST(JournalFile, KeepsEveryPatientNumberWhole) {
  TempFolder dir;
  const RecallJournal journal(dir.file(u"RecallJournal.json"_s));
  constexpr qint64 kBig = (qint64(1) << 53) + 1;
  ASSERT_TRUE(journal
                  .add({QDate(2026, 3, 1),
                        QDateTime(QDate(2026, 3, 2), QTime(9, 0)),
                        {{kBig, QDate(2026, 3, 5)}, {7, QDate(2026, 3, 6)}}})
                  .ok());
  const Result<QList<RecallClearing>> kept = journal.read();
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->size(), 1);
  ASSERT_EQ(kept->front().cleared.size(), 2);
  EXPECT_EQ(kept->front().cleared[0].patient, kBig);
  EXPECT_EQ(kept->front().cleared[1].patient, 7);
}

// What this version cannot read stays in the journal as it was; a journal far larger than we write is not
// read into memory, and nothing is cleared on its strength.
TEST(JournalFile, KeepsWhatItCannotReadAndRefusesWhatItNeverWrote) {
  TempFolder dir;
  const QString file = dir.file(u"RecallJournal.json"_s);
  const QByteArray foreign = R"({"month":"2026-02-01","patients":[[1,"2026-02-03"]],"when":"someday"})";
  dir.write(u"RecallJournal.json"_s, "[" + foreign + "]");
  const RecallJournal journal(file);
  ASSERT_TRUE(
      journal.add({QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 2), QTime(9, 0)), {{7, QDate(2026, 3, 6)}}}).ok());
  const Result<QList<RecallClearing>> kept = journal.read();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 1);
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.readAll().simplified().replace(" ", "").contains(foreign));
  written.close();

  ASSERT_TRUE(QFile::resize(file, RecallJournal::kMostBytes + 1));  // sparse: nothing is written
  const Outcome refused =
      journal.add({QDate(2026, 4, 1), QDateTime(QDate(2026, 4, 2), QTime(9, 0)), {{7, QDate(2026, 4, 6)}}});
  ASSERT_FALSE(refused.ok());
  EXPECT_TRUE(refused->reason.contains(u"larger than"_s)) << refused->reason.toStdString();
  EXPECT_EQ(QFileInfo(file).size(), RecallJournal::kMostBytes + 1);
}
