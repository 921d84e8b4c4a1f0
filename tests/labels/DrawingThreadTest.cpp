// Pages drawn on a thread of their own while the run lays out the next: the same files, byte for byte, as
// drawing them in turn, and a file that can take no more ends the run.

#include "core/ErrorReporter.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "output/PageWriter.h"
#include "report/DrawingThread.h"
#include "report/ReportEngine.h"
#include "support/PracticeDb.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QRegularExpression>

#include <stdexcept>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;
using stelvan::testing::TempFolder;

namespace {

class DrawnBeside : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.ok()) << p.error().toStdString();
    dir.copyAppData();
    const QStringList cols = {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"Address1"_s, u"City"_s, u"State"_s, u"ZIP"_s};
    for (int n = 1; n <= 95; ++n)  // four sheets, the last one part full
      p.insert(u"Identfil"_s, cols,
               {n, u"Name%1"_s.arg(n), u"Ann"_s, u"%1 Elm St"_s.arg(n), u"Reno"_s, u"NV"_s, u"89501"_s});
    dir.write(u"label.rtf"_s,
              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 \\b [FirstName ][LastName]\\b0\\par "
              "[Address]\\par [City], [State] [Zip]\\par}");
  }
  LabelJob job(bool fromTemplate) const {
    LabelJob j;
    j.appPath = dir.path();
    j.stock = u"1   Avery 5160"_s;
    j.printer.printableWidth = 8.5 * 1440;
    j.copies = 2;
    if (fromTemplate) j.templateFile = dir.file(u"label.rtf"_s);
    return j;
  }
  // The file as written, without the moment it was made.
  QByteArray written(const LabelJob& j, const QString& file, bool beside) {
    KeyListSource all = KeyListSource::wholeTable();
    LabelReport report(j, p.db(), &all, reporter);
    const auto writer =
        beside ? drawnBeside([&file] { return writerByExtension(file, {}); }) : writerByExtension(file, {});
    const Outcome failed =
        writePages(**writer, [&](PageSink& sink) { return runReport(report, {}, sink).labelCount > 0; });
    EXPECT_TRUE(failed.ok()) << failed->reason.toStdString();
    QByteArray bytes = TempFolder::read(file);
    static const QRegularExpression made(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]+\\)"));
    return QString::fromLatin1(bytes).replace(made, u"/CreationDate ()"_s).toLatin1();
  }

  PracticeDb p{"sqlite"};
  TempFolder dir;
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
};

// Takes pages until the one it cannot, as a full disk would.
struct FullAfter final : PageSink {
  FullAfter(int last, std::vector<int>& taken) : last_(last), taken_(taken) {}
  bool page(const ReportDocument&, int index, const ReportPage&) override {
    taken_.push_back(index);
    return index < last_;
  }

 private:
  int last_;
  std::vector<int>& taken_;
};

// Throws on the page given, as a writer with a fault would.
struct ThrowsOn final : PageSink {
  explicit ThrowsOn(int index) : index_(index) {}
  bool page(const ReportDocument&, int index, const ReportPage&) override {
    if (index == index_) throw std::runtime_error("the page could not be drawn");
    return true;
  }

 private:
  int index_;
};

}  // namespace

TEST_F(DrawnBeside, TheFilesAreByteForByteThoseDrawnInTurn) {
  for (const bool fromTemplate : {false, true})
    for (const char* extension : {"pdf", "html", "rtf", "txt"}) {
      SCOPED_TRACE(std::string(extension) + (fromTemplate ? ", template labels" : ", composed labels"));
      const QString file = dir.file(u"labels."_s + QLatin1String(extension));
      const QByteArray inTurn = written(job(fromTemplate), file, false);
      const QByteArray beside = written(job(fromTemplate), file, true);
      ASSERT_GT(inTurn.size(), 1000);
      EXPECT_TRUE(beside == inTurn);
    }
}

TEST_F(DrawnBeside, AFileThatCanTakeNoMoreEndsTheRun) {
  KeyListSource all = KeyListSource::wholeTable();
  LabelReport report(job(false), p.db(), &all, reporter);
  std::vector<int> taken;
  DrawingThread drawn([&taken] { return std::make_unique<FullAfter>(1, taken); }, 2);
  const ReportDocument laidOut = runReport(report, {}, drawn);
  EXPECT_FALSE(drawn.finish());
  // The page it refused is the last it was handed; the run stopped within the queue's depth of it.
  EXPECT_EQ(taken, (std::vector<int>{0, 1}));
  EXPECT_TRUE(laidOut.sinkRefused);
  EXPECT_LT(laidOut.pageCount, 8);
}

TEST_F(DrawnBeside, AnExceptionWhileDrawingIsARefusalNeverAnEndOfTheProcess) {
  KeyListSource all = KeyListSource::wholeTable();
  LabelReport report(job(false), p.db(), &all, reporter);
  DrawingThread drawn([] { return std::make_unique<ThrowsOn>(1); }, 2);
  const ReportDocument laidOut = runReport(report, {}, drawn);
  EXPECT_FALSE(drawn.finish());
  EXPECT_TRUE(laidOut.sinkRefused);
  EXPECT_EQ(drawn.failure(), u"the page could not be drawn"_s);
  // A run begins once: a second one through the same thread is refused.
  EXPECT_FALSE(drawn.begin(laidOut));
  // A writer that cannot be made for a throw says why.
  const auto writer = drawnBeside([]() -> Result<std::unique_ptr<PageWriter>> { throw std::runtime_error("no font"); });
  ASSERT_FALSE(writer);
  EXPECT_EQ(writer.failure().reason, u"The pages could not be drawn: no font"_s);
}
