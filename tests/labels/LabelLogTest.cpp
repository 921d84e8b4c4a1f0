// The label log: entries with their outcomes, kept on both engines, a chain that names the first entry
// changed, removed or put in, the history a patient asks for, and a job stopped when the log cannot be
// written.

#include "labels/LabelLog.h"
#include "support/FileSizeLimit.h"
#include "support/PracticeDb.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cstring>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

TEST(PrintedKeys, RunsReadBackInPrintOrder) {
  struct Case {
    // Each case adds records at print positions and checks the compact text, that parse gives back
    // one (key, copies) pair per add, and that records() matches. For example, 7 and 8 with two
    // copies each at positions 0 and 2 fill 0–3 without a gap and form the run "7..8*2". The two
    // 3s at positions 4 and 5 stay "3,3" because they were added as separate records.
    std::vector<std::tuple<qint64, int, int>> added;  // key, position, copies
    const char* text;
  };
  const Case cases[] = {
      {{{1, 0, 1}, {2, 1, 1}, {3, 2, 1}}, "1..3"},
      {{{7, 0, 2}, {8, 2, 2}, {3, 4, 1}, {3, 5, 1}}, "7..8*2,3,3"},
      // A record passed over (a label without text) breaks the run: its place stays empty.
      {{{1, 0, 1}, {2, 2, 1}}, "1,2"},
      {{{-4, 0, 1}, {-3, 1, 1}}, "-4..-3"},
  };
  for (const Case& c : cases) {
    PrintedKeys keys;
    QList<std::pair<qint64, int>> expected;
    // Copies are not expanded here, so a run such as 7..8*2 reads back as (7,2),(8,2).
    for (const auto& [key, position, copies] : c.added) {
      keys.add(key, position, copies);
      expected.push_back({key, copies});
    }
    EXPECT_EQ(keys.text(), QLatin1String(c.text));
    const auto parsed = PrintedKeys::parse(keys.text());
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, expected) << c.text;
    EXPECT_EQ(keys.records(), expected) << c.text;
  }
  // Each of these fails to parse: a letter, a descending run, zero copies, two range marks, and a
  // star with no count.
  for (const char* bad : {"x", "3..1", "1*0", "1..2..3", "5*"})
    EXPECT_FALSE(PrintedKeys::parse(QLatin1String(bad))) << bad;
  // Whether a record is named, read straight from the text.
  const QString named = u"3,7..9*2,-2,40"_s;
  // Matching is by whole key, with both ends of a run included. 8 is inside 7..9, but 4 is not
  // named by 40, and 2 is not named by -2.
  for (qint64 key : {3, 7, 8, 9, -2, 40}) EXPECT_TRUE(PrintedKeys::mentions(named, key)) << key;
  for (qint64 key : {2, 4, 10, 0, 41}) EXPECT_FALSE(PrintedKeys::mentions(named, key)) << key;
}

TEST(PrintedKeys, SheetsPrintedKeepTheirRecordsAndCopies) {
  // Four labels a sheet: record 10 at 0-2, record 11 at 3-5 (across the sheets' edge), record 12 at 6-8.
  PrintedKeys keys;
  keys.add(10, 0, 3);
  keys.add(11, 3, 3);
  keys.add(12, 6, 3);
  // Sheet 1 holds positions 4–7. Record 11 fills 3–5, so two of its copies fall there (4, 5).
  // Record 12 fills 6–8, so two of its copies fall there too (6, 7). Together they give
  // "11..12*2".
  EXPECT_EQ(keys.onSheets(4, 1, 1).text(), u"11..12*2"_s);
  // Sheet 0 holds positions 0–3: all three copies of 10 and the one copy of 11 at position 3.
  EXPECT_EQ(keys.onSheets(4, 0, 0).text(), u"10*3,11"_s);
  EXPECT_EQ(keys.onSheets(4, 0, 2).text(), u"10..12*3"_s);
  EXPECT_EQ(keys.onSheets(4, 0, 2).labelCount(), 9);
  // Sheets 3–5 start at position 12, past the last label at 8, so nothing is on them.
  EXPECT_TRUE(keys.onSheets(4, 3, 5).isEmpty());
  // A job printed twice over: the whole list again, after the first pass.
  EXPECT_EQ(keys.onSheets(4, 1, 1).repeated(2).text(), u"11..12*2,11..12*2"_s);
  // Two passes over all nine labels give 18.
  EXPECT_EQ(keys.repeated(2).labelCount(), 18);
}

// The fixture is parameterised by engine name, and SetUp opens a fresh practice database for that
// engine.
class Log : public ::testing::TestWithParam<std::string> {
 public:
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
  }
  // A clock that says what the test says.
  LogIdentity identity(const QString& hostUser = {}) {
    // The clock lambda reads the fixture's now when called. Moving now in a test therefore moves
    // the time of every later entry.
    return {u"frontdesk"_s, hostUser, u"desk-2"_s, [this] { return now; }};
  }
  // One print of patients 5, 3, 3 and 9, two copies of 9, completed as printed.
  LogReceipt print(LabelLog& log, QList<qint64> patients, LogOutcome became = LogOutcome::Printed) {
    PrintedKeys keys;
    int position = 0;
    // A repeated key such as 3, 3 becomes two records at adjacent positions, not one record with
    // two copies.
    for (qint64 key : patients) keys.add(key, position++, 1);
    Disclosure d{
        LogProgram::BatchTool, ListKind::Patients, keys, int(patients.size()), 1, {}, true, u"Front"_s, u"print"_s};
    Result<LogReceipt> entry = log.record(d);
    EXPECT_TRUE(entry) << entry.failure().reason.toStdString();
    EXPECT_TRUE(log.complete(*entry, became).ok());
    return *entry;
  }
  // A failing statement ends the test, reporting the SQL and the driver's message.
  void exec(const QString& statement) {
    QSqlQuery q(p->db());
    ASSERT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
  }
  // Whoever edits the log by hand takes the guard off first.
  void dropGuards() {
    // PostgreSQL triggers are dropped with ON and the table name; the other engine drops them by
    // name alone. Each trigger name is the table name plus its suffix.
    if (p->dialect().engine() == SqlDialect::Engine::PostgreSQL) {
      for (const char* table : {kLabelLogTable, kLabelLogOutcomeTable})
        for (const char* trigger : {"Kept", "NotEmptied"})
          exec(u"DROP TRIGGER %1%2 ON %1"_s.arg(QLatin1String(table), QLatin1String(trigger)));
    } else {
      for (const char* table : {kLabelLogTable, kLabelLogOutcomeTable})
        for (const char* trigger : {"NoUpdate", "NoDelete"})
          exec(u"DROP TRIGGER %1%2"_s.arg(QLatin1String(table), QLatin1String(trigger)));
    }
  }
  std::unique_ptr<PracticeDb> p;
  // A fixed UTC instant, so the written timestamps can be compared exactly.
  QDateTime now{QDate(2026, 12, 14), QTime(9, 30), Qt::UTC};
};

TEST_P(Log, EntriesHoldWhoWhatWhereAndTheirOutcome) {
  LabelLog log(p->db(), identity(u"Dr. Ann Lee"_s));
  ASSERT_TRUE(log.prepare().ok());
  print(log, {5, 3, 3, 9});
  // A day later, so the date filters below can tell the two entries apart.
  now = now.addDays(1);
  const stelvan::testing::TempFolder folder;
  // A real template file, so the log can record its name and a 64-character digest of it.
  const QString templ = folder.write(u"PatientLabels.rtf"_s, "{\\rtf1 [FirstName]}");
  PrintedKeys keys;
  keys.add(9, 0, 2);
  // A preview export of recall labels: record 9 with two copies, going to a PDF path rather than a
  // printer.
  const Result<LogReceipt> exported = log.record(
      {LogProgram::Preview, ListKind::Recall, keys, 2, 1, templ, false, u"/tmp/out/recalls.pdf"_s, u"pdf"_s});
  ASSERT_TRUE(exported);
  // A failed outcome keeps its detail text, which comes back as outcomeDetail.
  ASSERT_TRUE(log.complete(*exported, LogOutcome::Failed, u"Cannot write /tmp/out/recalls.pdf: No space left"_s).ok());

  const auto entries = labelLogEntries(p->db());
  ASSERT_TRUE(entries) << entries.failure().reason.toStdString();
  ASSERT_EQ(entries->size(), 2u);
  const LabelLogEntry& first = entries->at(0);
  EXPECT_EQ(first.id, 1);
  // The injected clock's time, written as ISO text with milliseconds and a Z.
  EXPECT_EQ(first.atUtc, u"2026-12-14T09:30:00.000Z"_s);
  EXPECT_EQ(first.account, u"frontdesk"_s);
  EXPECT_EQ(first.hostUser, u"Dr. Ann Lee"_s);
  EXPECT_EQ(first.workstation, u"desk-2"_s);
  EXPECT_EQ(first.program, u"batch"_s);
  EXPECT_EQ(first.kind, u"patients"_s);
  // 5, 3, 3, 9 are not an ascending run, so each is listed; the two 3s stay separate records.
  EXPECT_EQ(first.records, u"5,3,3,9"_s);
  // The true flag in print() is read back as the printer destination; the preview's false gives
  // the PDF path as target.
  EXPECT_EQ(first.destination, u"printer"_s);
  EXPECT_EQ(first.target, u"Front"_s);
  EXPECT_EQ(first.outcome, u"printed"_s);
  EXPECT_TRUE(first.templateName.isEmpty());
  const LabelLogEntry& second = entries->at(1);
  EXPECT_EQ(second.program, u"preview"_s);
  EXPECT_EQ(second.kind, u"recalls"_s);
  // One record with two copies reads back as 9*2.
  EXPECT_EQ(second.records, u"9*2"_s);
  EXPECT_EQ(second.templateName, u"PatientLabels.rtf"_s);
  EXPECT_EQ(second.templateDigest.size(), 64);
  EXPECT_EQ(second.target, u"/tmp/out/recalls.pdf"_s);
  EXPECT_EQ(second.outcome, u"failed"_s);
  EXPECT_EQ(second.outcomeDetail, u"Cannot write /tmp/out/recalls.pdf: No space left"_s);

  // A patient's request: the entries that printed them, within the days asked for.
  auto ids = [&](const LogFilter& filter) {
    std::vector<qint64> found;
    const auto listed = labelLogEntries(p->db(), filter);
    for (const LabelLogEntry& e : *listed) found.push_back(e.id);
    return found;
  };
  // An empty date leaves that end open; the zone decides which calendar day each entry falls on.
  auto days = [](std::optional<qint64> patient, const QDate& from, const QDate& to, const QTimeZone& zone) {
    LogFilter filter = LogFilter::days(from, to, zone);
    filter.patient = patient;
    return filter;
  };
  const QTimeZone utc = QTimeZone::utc();
  EXPECT_EQ(ids(days(9, {}, {}, utc)), (std::vector<qint64>{1, 2}));
  // Patient 3 is only in the first entry; patient 4 is in none.
  EXPECT_EQ(ids(days(3, {}, {}, utc)), (std::vector<qint64>{1}));
  EXPECT_EQ(ids(days(4, {}, {}, utc)), (std::vector<qint64>{}));
  // From the 15th drops the first entry, made on the 14th. Up to the 14th keeps it, so the end
  // date includes its whole day.
  EXPECT_EQ(ids(days(9, QDate(2026, 12, 15), {}, utc)), (std::vector<qint64>{2}));
  EXPECT_EQ(ids(days({}, {}, QDate(2026, 12, 14), utc)), (std::vector<qint64>{1}));
  // Ten hours west, the second entry (09:30 UTC on the 15th) was made on the evening of the 14th, the first
  // on the 13th: a day is the user's day, not UTC's.
  const QTimeZone hawaii(-10 * 3600);
  EXPECT_EQ(ids(days({}, QDate(2026, 12, 14), QDate(2026, 12, 14), hawaii)), (std::vector<qint64>{2}));

  // One header line plus the two entries, split on CRLF. The records field is quoted because it
  // holds commas.
  const QStringList csv = labelLogCsv(*entries).split(u"\r\n"_s, Qt::SkipEmptyParts);
  ASSERT_EQ(csv.size(), 3);
  EXPECT_TRUE(csv[1].contains(u",\"5,3,3,9\","_s)) << csv[1].toStdString();

  // Nothing but numbers: no value of a record is in the log.
  const auto check = verifyLabelLog(p->db());
  // The check walks both tables and counts entries and outcomes separately: two of each here.
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->broken) << check->broken->text().toStdString();
  EXPECT_EQ(check->entries, 2);
  EXPECT_EQ(check->outcomes, 2);
}

TEST_P(Log, TheDatabaseRefusesToChangeOrDeleteTheLog) {
  LabelLog log(p->db(), identity());
  ASSERT_TRUE(log.prepare().ok());
  print(log, {1});
  // Both an UPDATE and a DELETE on each of the two tables must fail with the guard's message.
  for (const QString& change : {u"UPDATE %1 SET AtUtc = ''"_s, u"DELETE FROM %1"_s})
    for (const char* table : {kLabelLogTable, kLabelLogOutcomeTable}) {
      QSqlQuery q(p->db());
      EXPECT_FALSE(q.exec(change.arg(QLatin1String(table)))) << change.arg(QLatin1String(table)).toStdString();
      EXPECT_TRUE(q.lastError().text().contains(u"kept as written"_s)) << q.lastError().text().toStdString();
    }
  // The refused statements left the chain whole.
  EXPECT_FALSE(verifyLabelLog(p->db())->broken);
}

TEST_P(Log, AChangedRemovedOrInsertedEntryIsNamed) {
  struct Case {
    const char* name;
    std::function<void(Log&)> tamper;
    const char* named;  // what the break says
  };
  const Case cases[] = {
      {"changed", [](Log& t) { t.exec(u"UPDATE StelvanLabelLog SET RecordKeys = '7' WHERE EntryId = 2"_s); },
       "entry 2: its content no longer matches"},
      {"target changed", [](Log& t) { t.exec(u"UPDATE StelvanLabelLog SET Target = 'Back' WHERE EntryId = 3"_s); },
       "entry 3: its content"},
      {"removed", [](Log& t) { t.exec(u"DELETE FROM StelvanLabelLog WHERE EntryId = 2"_s); },
       "entry 3: the one before it, 2, was removed"},
      {"removed with its outcome",
       [](Log& t) {
         // Entry 3 is removed with its outcome. The break then shows at 4, whose link still points
         // back to 3.
         t.exec(u"DELETE FROM StelvanLabelLog WHERE EntryId = 3"_s);
         t.exec(u"DELETE FROM StelvanLabelLogOutcome WHERE EntryId = 3"_s);
       },
       "entry 4: the one before it, 3, was removed"},
      {"last removed", [](Log& t) { t.exec(u"DELETE FROM StelvanLabelLog WHERE EntryId = 4"_s); },
       "entry 4: it was removed (outcome 4 completes it)"},
      // A copy of entry 2 under the next number does not match its digest.
      {"copied",
       [](Log& t) {
         t.exec(
             u"INSERT INTO StelvanLabelLog SELECT 5, AtUtc, Account, HostUser, Workstation, Program, ListKind, "
             "RecordKeys, Labels, Pages, TemplateName, TemplateDigest, Destination, Target, Format, "
             "PreviousDigest, Digest FROM StelvanLabelLog WHERE EntryId = 2"_s);
       },
       "entry 5: its content no longer matches"},
      // The last entry taken away and another written in its place: the chain of entries holds, but the
      // outcome written for the first no longer completes it.
      {"replaced",
       [](Log& t) {
         // The replacement gets number 4 again. Its outcome chain no longer agrees, which is what
         // the check reports.
         t.exec(u"DELETE FROM StelvanLabelLog WHERE EntryId = 4"_s);
         LabelLog again(t.p->db(), t.identity());
         t.print(again, {99});
       },
       "entry 4: it is not the entry outcome 4 completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again on a fresh database, since the previous case both dropped the guards
    // and damaged the log.
    SetUp();
    LabelLog log(p->db(), identity());
    ASSERT_TRUE(log.prepare().ok());
    for (qint64 patient : {1, 2, 3, 4}) print(log, {patient});
    // The chain is known whole before tampering, so any break comes from the tamper.
    ASSERT_FALSE(verifyLabelLog(p->db())->broken);
    // Without this, the tamper statements would be refused by the guards.
    dropGuards();
    c.tamper(*this);
    const auto check = verifyLabelLog(p->db());
    ASSERT_TRUE(check);
    ASSERT_TRUE(check->broken);
    // Only the part of the message that names the entry is compared.
    EXPECT_TRUE(check->broken->text().contains(QLatin1String(c.named))) << check->broken->text().toStdString();
  }
}

TEST_P(Log, AnEntryTheDatabaseWillNotTakeStopsTheJobOrGoesToThePrivateFile) {
  LabelLog log(p->db(), identity());
  ASSERT_TRUE(log.prepare().ok());
  // Entry 1 exists, so the constraint or trigger below only stops new rows.
  print(log, {1});
  // The practice's role may add rows; here it may not even do that.
  dropGuards();
  // On PostgreSQL, NOT VALID leaves the existing row unchecked, and EntryId < 2 refuses every
  // later entry. On the file engine, a trigger aborts every insert.
  exec(
      p->dialect().engine() == SqlDialect::Engine::PostgreSQL
          ? u"ALTER TABLE StelvanLabelLog ADD CONSTRAINT nothing_more CHECK (EntryId < 2) NOT VALID"_s
          : u"CREATE TRIGGER NothingMore BEFORE INSERT ON StelvanLabelLog BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
  PrintedKeys keys;
  keys.add(7, 0, 1);
  const Disclosure d{LogProgram::View, ListKind::Patients, keys, 1, 1, {}, false, u"/tmp/x.pdf"_s, u"pdf"_s};
  bool released = false;
  // The release callback runs only once the entry is recorded. Here the entry is refused, so
  // released stays false and the outcome carries the reason.
  const LoggedRelease refused = releaseLogged(log, d, [&] {
    released = true;
    return Outcome();
  });
  EXPECT_TRUE(refused.refusedByLog);
  EXPECT_FALSE(released);
  EXPECT_TRUE(refused.outcome->reason.startsWith(u"The label log in the practice database could not be written"_s))
      << refused.outcome->reason.toStdString();

  const stelvan::testing::TempFolder folder;
  const QString fallback = folder.path() + u"/private/LabelLog.jsonl"_s;
  // With a fallback path, a refused entry and its outcome go to that file as JSON lines, and the
  // release goes ahead.
  LabelLog lenient(p->db(), identity(), fallback);
  const LoggedRelease sent = releaseLogged(lenient, d, [&] {
    released = true;
    return Outcome();
  });
  EXPECT_TRUE(sent.outcome.ok());
  EXPECT_TRUE(released);
  EXPECT_TRUE(sent.note.contains(fallback)) << sent.note.toStdString();
  QFile file(fallback);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The fallback file is readable by neither group nor others.
  EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
  const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2);  // the entry, then its outcome
  EXPECT_TRUE(lines[0].contains("\"RecordKeys\":\"7\"")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains("\"Outcome\":\"written\"")) << lines[1].toStdString();
  // The database still holds only the entry written before the block.
  ASSERT_EQ(labelLogEntries(p->db())->size(), 1u);
}

TEST_P(Log, APrivateFileThatFillsTheDiskKeepsItsWholeLinesAndSaysWhy) {
  LabelLog log(p->db(), identity());
  ASSERT_TRUE(log.prepare().ok());
  print(log, {1});
  dropGuards();
  exec(p->dialect().engine() == SqlDialect::Engine::PostgreSQL
           ? u"ALTER TABLE StelvanLabelLog ADD CONSTRAINT nothing_more CHECK (EntryId < 2) NOT VALID"_s
           : u"CREATE TRIGGER NothingMore BEFORE INSERT ON StelvanLabelLog BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
  const stelvan::testing::TempFolder folder;
  const QString fallback = folder.path() + u"/private/LabelLog.jsonl"_s;
  LabelLog lenient(p->db(), identity(), fallback);
  PrintedKeys keys;
  keys.add(7, 0, 1);
  const Disclosure d{LogProgram::View, ListKind::Patients, keys, 1, 1, {}, false, u"/tmp/x.pdf"_s, u"pdf"_s};
  // A first fallback write sets the baseline, which ends in a newline.
  ASSERT_TRUE(releaseLogged(lenient, d, [] { return Outcome(); }).outcome.ok());
  const QByteArray before = stelvan::testing::TempFolder::read(fallback);
  ASSERT_TRUE(before.endsWith('\n')) << before.toStdString();

  bool released = false;
  LoggedRelease refused;
  {
    // Room for a few bytes more: the next entry starts and cannot end.
    const stelvan::testing::FileSizeLimit limit(static_cast<rlim_t>(before.size() + 10));
    ASSERT_TRUE(limit.set());
    refused = releaseLogged(lenient, d, [&] {
      released = true;
      return Outcome();
    });
  }
  EXPECT_FALSE(released);
  ASSERT_FALSE(refused.outcome.ok());
  EXPECT_TRUE(refused.outcome->reason.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
      << refused.outcome->reason.toStdString();
  // Byte for byte the same: the partial line is not left behind.
  EXPECT_EQ(stelvan::testing::TempFolder::read(fallback), before);
}

// The suite runs once per engine in kEngines, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, Log, ::testing::ValuesIn(stelvan::testing::kEngines), stelvan::testing::engineName);

}  // namespace
