#include "batch/BatchCommandLine.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace stelvan;
using namespace Qt::StringLiterals;

namespace {

QStringList command(const QString& options) {
  return QStringList{u"stelvan-labels"_s} + options.split(u' ', Qt::SkipEmptyParts);
}

const QString kJob = u"--app-path /app --database p.db --stock 1 --out l.pdf"_s;

}  // namespace

TEST(BatchCommandLine, ReadsEveryOptionOfAJobOnce) {
  const Result<BatchCommand> c = parseBatchJob(
      command(kJob + u" --kind birthday --month 12 --years 1950-1960 --font-size 11 --bold --dob --barcode qr"
                     " --start-row 2 --start-col 3 --copies 2 --offset-x 1.5 --paper A4"_s));
  ASSERT_TRUE(c) << c.failure().reason.toStdString();
  EXPECT_EQ(c->action, BatchCommand::Action::PrintLabels);
  const BatchJob& job = c->job;
  EXPECT_EQ(job.label.kind, ListKind::Birthday);
  EXPECT_EQ(job.label.birthdayMonth.month(), 12);
  EXPECT_TRUE(job.label.withinYears);
  EXPECT_EQ(job.label.firstYear.year(), 1950);
  EXPECT_EQ(job.label.lastYear.year(), 1960);
  EXPECT_EQ(job.label.font.points, 11);
  EXPECT_TRUE(job.label.font.bold);
  EXPECT_FALSE(job.label.font.italic);
  EXPECT_TRUE(job.label.print.dateOfBirth);
  EXPECT_EQ(job.label.print.barcode, BarcodeKind::QrCode);
  EXPECT_EQ(job.label.startRow, 2);
  EXPECT_EQ(job.label.startColumn, 3);
  EXPECT_EQ(job.label.copies, 2);
  EXPECT_TRUE(job.placementGiven);
  EXPECT_EQ(job.placement.offsetXmm, 1.5);
  EXPECT_EQ(job.paper, u"a4"_s);
  EXPECT_EQ(job.stockId, u"1"_s);
  EXPECT_EQ(job.out, u"l.pdf"_s);
}

TEST(BatchCommandLine, TheInstalledApplicationFolderServesWhenNoneIsGiven) {
  const auto command =
      parseBatchJob((u"stelvan-labels --database p.db --stock 1 --out l.pdf --kind patients --all"_s).split(u' '));
  ASSERT_TRUE(command) << command.failure().reason.toStdString();
  EXPECT_EQ(command->job.label.appPath, QFileInfo(QStringLiteral(STELVAN_APP_DATA)).canonicalFilePath());
}

TEST(BatchCommandLine, NamesWhatIsWrong) {
  struct Case {
    QString options;
    QString said;
  };
  const Case cases[] = {
      {u"--kind patients --keys 1"_s, u"--database is required"_s},
      {kJob + u" --kind people --all"_s, u"--kind must be one of patients, birthday, recall"_s},
      {kJob + u" --kind patients"_s, u"give either --all, --keys or --keys-file"_s},
      {kJob + u" --kind patients --all --keys 1"_s, u"give either --all, --keys or --keys-file"_s},
      {kJob + u" --kind patients --keys 1,x"_s, u"bad value for --keys: 1,x"_s},
      {kJob + u" --kind birthday --month 13"_s, u"bad value for --month: 13"_s},
      {kJob + u" --kind birthday --month 1 --years 1960-1950"_s, u"--years 1960-1950 is reversed"_s},
      {kJob + u" --kind recall --recall-date 2026-02-30"_s, u"bad value for --recall-date"_s},
      {kJob + u" --kind recall"_s, u"--recall-date is required for recall labels"_s},
      {kJob + u" --kind patients --all --font-size nan"_s, u"bad value for --font-size: nan"_s},
      {kJob + u" --kind patients --all --copies -1"_s, u"bad value for --copies: -1"_s},
      {kJob + u" --kind patients --all --scale-x 2"_s, u"scales between 0.9 and 1.1"_s},
      {kJob + u" --kind patients --all --printer Q"_s, u"give either --out or --printer"_s},
      {u"--app-path /app --database p.db --stock 1 --out l.doc --kind patients --all"_s, u"--out must end in .pdf"_s},
      {kJob + u" --kind patients --all stray"_s, u"unexpected argument stray"_s},
      {kJob + u" --no-such-option"_s, u"Unknown option 'no-such-option'"_s},
      {u"--app-path /app --calibration-sheet --stock 1 --out sheet.png"_s, u"--out must name a .pdf file"_s},
  };
  for (const Case& c : cases) {
    const Result<BatchCommand> parsed = parseBatchJob(command(c.options));
    ASSERT_FALSE(parsed) << c.options.toStdString();
    EXPECT_TRUE(parsed.failure().reason.contains(c.said))
        << c.options.toStdString() << " said: " << parsed.failure().reason.toStdString();
  }
}

TEST(BatchCommandLine, TheOtherActionsNeedOnlyTheirOwnOptions) {
  struct Case {
    QString options;
    BatchCommand::Action action;
  };
  const Case cases[] = {
      {u"--help"_s, BatchCommand::Action::Help},
      {u"--list-printers"_s, BatchCommand::Action::ListPrinters},
      {u"--app-path /app --list-stocks"_s, BatchCommand::Action::ListStocks},
      {u"--app-path /app --find-stock 5160"_s, BatchCommand::Action::FindStock},
      {u"--app-path /app --calibration-sheet --stock 1 --out sheet.pdf"_s, BatchCommand::Action::CalibrationSheet},
  };
  for (const Case& c : cases) {
    const Result<BatchCommand> parsed = parseBatchJob(command(c.options));
    ASSERT_TRUE(parsed) << c.options.toStdString() << ": " << parsed.failure().reason.toStdString();
    EXPECT_EQ(parsed->action, c.action) << c.options.toStdString();
  }
}
