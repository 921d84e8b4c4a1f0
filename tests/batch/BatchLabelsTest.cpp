// The batch tool as scripts call it: arguments, messages and exit codes.

#include "batch/BatchLabels.h"
#include "core/Tools.h"
#include "database/Recordset.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelLog.h"
#include "labels/UserStocks.h"
#include "practice/PracticeDatabase.h"
#include "practice/PracticeSchema.h"
#include "support/PracticeDb.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/PrintQueue.h"
#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::TempFolder;

namespace {

struct Batch : ::testing::Test {
  TempFolder dir;
  QString database;
  void SetUp() override {
    database = dir.file(QStringLiteral("practice.sqlite"));
    {
      QSqlDatabase db = stelvan::testing::openedPractice(database, QStringLiteral("batch-test"), Opening::CreateFile);
      createPracticeSchema(db);
      const QList<QVariantList> rows = {{1, u"Adams"_s, u"Ann"_s, u"1970-03-09"_s},
                                        {2, u"Baker"_s, u"Bob"_s, u"1980-04-01"_s},
                                        {3, u"Clark"_s, u"Cy"_s, u"1990-03-30"_s}};
      for (const QVariantList& r : rows)
        Recordset::execute(
            db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam, BirthDay) VALUES (?,?,?,?)"), r});
      Recordset::execute(
          db, {QStringLiteral("INSERT INTO InsIdent (InsNum, CorpName, Mnem) VALUES (7, 'Aetna', 'AETNA')"), {}});
      db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("batch-test"));
  }
  struct Run {
    int code;
    QString err;
    QStringList lines;  // of the text file written
  };
  // earlier: what the output file holds before the run (nothing: no file).
  Run run(QStringList args, const QByteArray& earlier = {}) {
    const QString out = dir.file(QStringLiteral("out.txt"));
    QFile::remove(out);
    if (!earlier.isEmpty()) dir.write(QStringLiteral("out.txt"), earlier);
    args = QStringList{u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA),
                       u"--database"_s, database,
                       u"--stock"_s,    u"1"_s,
                       u"--out"_s,      out} +
           args;
    QProcess p;
    p.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"), args);
    p.waitForFinished(60000);
    Run r{p.exitCode(), QString::fromUtf8(p.readAllStandardError()), {}};
    for (const QString& l : QString::fromUtf8(TempFolder::read(out)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      r.lines << l;
    return r;
  }
};

}  // namespace

TEST_F(Batch, PrintsPickedRecordsInTheOrderGiven) {
  const Run r = run({u"--kind"_s, u"patients"_s, u"--keys"_s, u"3,1"_s, u"--field-delimiter"_s, u"|"_s});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // A blank first line (the stock is an inch tall), the name, an empty address, an empty city line.
  EXPECT_EQ(r.lines, (QStringList{u"Cy Clark||,  "_s, u"Ann Adams||,  "_s}));
}

// A number that is not in the practice gets no label and is named: the job is done, with something to look at.
TEST_F(Batch, AKeyNotInThePracticeIsNamed) {
  const Run r = run({u"--kind"_s, u"patients"_s, u"--keys"_s, u"3,77,1"_s});
  EXPECT_EQ(r.code, 3) << r.err.toStdString();
  EXPECT_EQ(r.lines.size(), 2);
  EXPECT_TRUE(r.err.contains(u"No label for patient 77: the practice database has no such record"_s))
      << r.err.toStdString();
}

TEST_F(Batch, EveryKindByItsOwnChoice) {
  EXPECT_EQ(run({u"--kind"_s, u"patients"_s, u"--all"_s}).lines.size(), 3);
  EXPECT_EQ(run({u"--kind"_s, u"birthday"_s, u"--month"_s, u"3"_s}).lines.size(), 2);
  EXPECT_EQ(run({u"--kind"_s, u"birthday"_s, u"--month"_s, u"3"_s, u"--years"_s, u"1985-1995"_s}).lines.size(), 1);
  const Run carriers = run({u"--kind"_s, u"carriers"_s, u"--all"_s, u"--mnemonic"_s, u"--field-delimiter"_s, u"/"_s});
  EXPECT_EQ(carriers.lines, QStringList{u"Aetna//,  /AETNA "_s});
}

TEST(BatchProgressLine, SaysHowFarOfWhat) {
  const struct {
    BatchProgress progress;
    QString line;
  } cases[] = {
      {{12000, 400, 30000, 1000, 3.21}, u"12,000 of 30,000 labels \u00B7 400 of 1,000 sheets \u00B7 3.2 s"_s},
      {{1, 1, 1, 1, 0}, u"1 of 1 label \u00B7 1 of 1 sheet \u00B7 0.0 s"_s},
      {{500, 17, 0, 0, 12}, u"500 labels \u00B7 17 sheets \u00B7 12.0 s"_s},  // totals not known
  };
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  for (const auto& c : cases) EXPECT_EQ(progressLine(c.progress), c.line);
  QLocale::setDefault(before);
}

TEST_F(Batch, ALogOrAPipeGetsNoProgress) {
  const Run r = run({u"--kind"_s, u"patients"_s, u"--copies"_s, u"400"_s, u"--all"_s});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.lines.size(), 1200 + 39);  // and a page delimiter between each two of the 40 sheets
  EXPECT_FALSE(r.err.contains(QStringLiteral(" of "))) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QLatin1Char('\r'))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("1200 labels on 40 sheets written to")));
}

TEST_F(Batch, RefusesWhatTheViewWouldRefuse) {
  const Run stock = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--stock"_s, u"ZZ"_s});
  EXPECT_EQ(stock.code, 1);
  EXPECT_TRUE(stock.err.contains(QStringLiteral("No label stock ZZ in the catalogue"))) << stock.err.toStdString();
  const Run row = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--start-row"_s, u"11"_s});
  EXPECT_EQ(row.code, 1);
  EXPECT_TRUE(row.err.contains(QStringLiteral("Invalid row selection!")));
  const Run col = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--start-col"_s, u"4"_s});
  EXPECT_EQ(col.code, 1);
  EXPECT_TRUE(col.err.contains(QStringLiteral("Invalid column selection!")));
}

TEST_F(Batch, UsageErrorsExitTwo) {
  for (const QStringList& args : {QStringList{u"--kind"_s, u"everyone"_s, u"--all"_s},
                                  QStringList{u"--kind"_s, u"patients"_s}, QStringList{u"--kind"_s, u"birthday"_s},
                                  QStringList{u"--kind"_s, u"patients"_s, u"--all"_s, u"--copies"_s, u"x"_s},
                                  QStringList{u"--kind"_s, u"patients"_s, u"--all"_s, u"--out"_s, u"labels.doc"_s}}) {
    const Run r = run(args);
    EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Usage:"))) << args.join(QLatin1Char(' ')).toStdString();
  }
}

TEST_F(Batch, AFailingDatabaseFailsTheJobAndLeavesTheEarlierFile) {
  {
    QSqlDatabase db = stelvan::testing::openedPractice(database, QStringLiteral("batch-break"));
    // Patient 2's row cannot be read (an integer overflow): the job fails on its second label.
    Recordset::execute(db, {QStringLiteral("ALTER TABLE Identfil RENAME TO IdentfilRows"), {}});
    Recordset::execute(db, {QStringLiteral("CREATE VIEW Identfil AS SELECT *, CASE WHEN PtNum = 2 THEN "
                                           "abs(-9223372036854775808) END AS Unreadable FROM IdentfilRows"),
                            {}});
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("batch-break"));
  const QString notADatabase = dir.file(QStringLiteral("notes.sqlite"));
  dir.write(QStringLiteral("notes.sqlite"), QByteArray(4096, 'x'));
  struct Case {
    QStringList args;
    QString database;
  };
  const Case cases[] = {
      {{u"--kind"_s, u"patients"_s, u"--keys"_s, u"1,2"_s}, QString()},
      {{u"--kind"_s, u"patients"_s, u"--all"_s}, QString()},
      {{u"--kind"_s, u"birthday"_s, u"--month"_s, u"3"_s}, notADatabase},
      {{u"--kind"_s, u"recall"_s, u"--recall-date"_s, u"2026-03-01"_s}, notADatabase},
  };
  for (const Case& c : cases) {
    QStringList args = c.args;
    if (!c.database.isEmpty()) args << u"--database"_s << c.database;
    const Run r = run(args, "the earlier labels\r\n");
    EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString() << "\n" << r.err.toStdString();
    EXPECT_EQ(r.err.count(c.database.isEmpty() ? database : c.database), 1) << r.err.toStdString();  // said once
    EXPECT_EQ(r.lines, QStringList{u"the earlier labels"_s});
  }
}

TEST_F(Batch, AnEmptyListSaysSoAndWritesNothing) {
  const Run r = run({u"--kind"_s, u"birthday"_s, u"--month"_s, u"7"_s}, "the earlier labels\r\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.err.contains(QStringLiteral("No patient has a birthday in July: nothing written")))
      << r.err.toStdString();
  EXPECT_EQ(r.lines, QStringList{u"the earlier labels"_s});
}

TEST_F(Batch, AStockNoSheetHoldsIsRefusedWithItsKey) {
  dir.write(QStringLiteral("app/Labels.xml"),
            "<Data><Label><Id>Z9</Id><Brand>Odd</Brand><Number>1</Number><Width>0.01</Width><Height>0.01</Height>"
            "<NumAcross>65536</NumAcross><NumDown>65536</NumDown><HPitch>0.01</HPitch><VPitch>0.01</VPitch>"
            "<SMargin>0</SMargin><TMargin>0</TMargin><Type>Odd</Type></Label></Data>");
  const Run r = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--app-path"_s, dir.file(QStringLiteral("app")),
                     u"--stock"_s, u"Z9"_s});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("The label stock Z9 cannot be printed"))) << r.err.toStdString();
}

TEST_F(Batch, AReversedYearRangeIsSaidToBeReversed) {
  const Run r = run({u"--kind"_s, u"birthday"_s, u"--month"_s, u"3"_s, u"--years"_s, u"2000-1990"_s});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("--years 2000-1990 is reversed"))) << r.err.toStdString();
}

TEST_F(Batch, ATemplateJobMergesEachLabel) {
  const Run r = run({u"--kind"_s, u"patients"_s, u"--keys"_s, u"3,1"_s, u"--template"_s,
                     QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf"), u"--field-delimiter"_s, u"|"_s});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  ASSERT_EQ(r.lines.size(), 2);
  EXPECT_TRUE(r.lines[0].startsWith(QStringLiteral("Cy Clark|"))) << r.lines[0].toStdString();
  EXPECT_TRUE(r.lines[0].contains(QStringLiteral("Account 3"))) << r.lines[0].toStdString();
  const Run missing =
      run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--template"_s, dir.file(QStringLiteral("none.rtf"))});
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("none.rtf"))) << missing.err.toStdString();
}

TEST_F(Batch, DamagedRecordsPrintWithBlankFieldsAndAreNamed) {
  {
    QSqlDatabase db = stelvan::testing::openedPractice(database, QStringLiteral("damage"), Opening::Existing);
    const QString statements[] = {
        // A birthday that is no date and a doctor who is gone; a carrier type that is no number.
        QStringLiteral("UPDATE Identfil SET BirthDay = 'soon', Doc = 'ZZ' WHERE PtNum = 1"),
        QStringLiteral("UPDATE InsIdent SET Ins_Type = 'X' WHERE InsNum = 7"),
        QStringLiteral("INSERT INTO PatIns (PtNum, InsOrder, InsNum) VALUES (2, 1, 7)"),
    };
    for (const QString& sql : statements) Recordset::execute(db, {sql, {}});
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("damage"));
  dir.write(QStringLiteral("damaged.rtf"), "{\\rtf1 [FirstName] [LastName]\\par [DocLastName][Ins1Type][Birthday]}");

  const Run r = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--template"_s, dir.file(QStringLiteral("damaged.rtf"))});
  EXPECT_EQ(r.code, 3) << r.err.toStdString();
  EXPECT_EQ(r.lines.size(), 3);  // every label, the damaged ones too
  // The fields that could not be read are blank; the rest of the label prints.
  EXPECT_EQ(r.lines, (QStringList{u"Ann Adams"_s, u"Bob Baker 04/01/1980"_s, u"Cy Clark 03/30/1990"_s}));
  const QStringList named = {
      QStringLiteral("patient 1 (Adams, Ann): Birthday: \"soon\" is no date; DocCode: the doctor ZZ is not in the "
                     "database"),
      QStringLiteral("patient 2 (Baker, Bob): Ins1Type: carrier 7 has the insurance type \"X\", which is no number")};
  for (const QString& line : named) EXPECT_TRUE(r.err.contains(line)) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("patient 3"))) << r.err.toStdString();

  // A template that prints none of the damaged fields has nothing to tell.
  const Run plain = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--template"_s,
                         QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf")});
  EXPECT_EQ(plain.code, 0) << plain.err.toStdString();
  EXPECT_EQ(plain.lines.size(), 3);
}

namespace {

QByteArray runTool(const QString& program, const QStringList& args, int* code = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (code) *code = p.exitCode();
  return p.readAllStandardOutput();
}

// The grey level (0 black, 255 white) of a point of a PDF's first page, in inches from its corner.
int greyAt(const QByteArray& pgm, double x, double y, int dpi) {
  // "P5\n<w> <h>\n255\n" then one byte a pixel.
  const QList<QByteArray> head = pgm.left(64).split('\n');
  const int width = head.value(1).split(' ').value(0).toInt();
  const qsizetype start = head.value(0).size() + head.value(1).size() + head.value(2).size() + 3;
  return static_cast<unsigned char>(pgm.at(start + qRound(y * dpi) * width + qRound(x * dpi)));
}

}  // namespace

// A misspelt field would print as typed: the job prints every label and names each such name once, with the
// field meant; the check alone lists them and fails, and passes every shipped template.
TEST_F(Batch, NamesThatAreNoFieldsAreNamedAndTheCheckFailsOnThem) {
  const QString misspelt = dir.write(
      QStringLiteral("misspelt.rtf"),
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 [FirstName] [LastNmae]\\par [Adress1]\\par [Confidential]\\par "
      "[LastNmae]\\par [LastNameRF3]/[CityL3]/[AccountLF6]\\par}");
  const Run r = run(
      {u"--kind"_s, u"patients"_s, u"--keys"_s, u"3,1"_s, u"--template"_s, misspelt, u"--field-delimiter"_s, u"|"_s});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  // A field named only in a width form is filled as its plain name would be.
  EXPECT_EQ(r.lines, (QStringList{u"Cy [LastNmae]|[Adress1]|[Confidential]|[LastNmae]|ark//3     "_s,
                                  u"Ann [LastNmae]|[Adress1]|[Confidential]|[LastNmae]|ams//1     "_s}));
  const QString named =
      u"The template misspelt.rtf names fields that do not exist; they print as typed:\n"
      u"  [LastNmae] is not a field (did you mean [LastName]?)\n"
      u"  [Adress1] is not a field (did you mean [Address]?)\n"
      u"  [Confidential] is not a field\n"_s;
  EXPECT_TRUE(r.err.contains(named)) << r.err.toStdString();

  const QString tool = QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels");
  int code = -1;
  const QString listed = QString::fromUtf8(runTool(tool, {u"--check-template"_s, misspelt}, &code));
  EXPECT_EQ(code, 1);
  EXPECT_EQ(listed, QString(named).remove(0, named.indexOf(u'\n') + 1).remove(u"  "_s));
  for (const QString& shipped : QDir(QStringLiteral(STELVAN_APP_DATA "/Template")).entryList({u"*.rtf"_s})) {
    runTool(tool, {u"--check-template"_s, QStringLiteral(STELVAN_APP_DATA "/Template/") + shipped}, &code);
    EXPECT_EQ(code, 0) << shipped.toStdString();
  }
  runTool(tool, {u"--check-template"_s, dir.file(u"none.rtf"_s)}, &code);
  EXPECT_EQ(code, 2);
}

TEST_F(Batch, TheCalibrationSheetOutlinesTheStockAndAJobMovesByTheOffset) {
  const QString sheet = dir.file(QStringLiteral("calibration.pdf"));
  int code = -1;
  runTool(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
          {u"--calibration-sheet"_s, u"--stock"_s, u"1"_s, u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA),
           u"--out"_s, sheet},
          &code);
  ASSERT_EQ(code, 0);
  const QByteArray pgm = runTool(QStringLiteral("pdftoppm"), {u"-r"_s, u"100"_s, u"-gray"_s, u"-singlefile"_s, sheet});
  ASSERT_TRUE(pgm.startsWith("P5"));
  // Avery 5160: the first label's top edge at 0.5 in, its left edge at 0.1875 in, its centre marked.
  EXPECT_LT(greyAt(pgm, 1.0, 0.5, 100), 128);
  EXPECT_LT(greyAt(pgm, 0.1875, 0.75, 100), 128);
  EXPECT_LT(greyAt(pgm, 0.1875 + 2.625 / 2, 1.0, 100), 128);
  EXPECT_GT(greyAt(pgm, 0.6, 0.8, 100), 200);          // inside the label, off the cross
  EXPECT_LT(greyAt(pgm, 100 / 25.4, 0.01, 100), 128);  // the 10 cm tick on the top edge

  auto firstWord = [&](const QStringList& extra) {
    const QString pdf = dir.file(QStringLiteral("job.pdf"));
    int ran = -1;
    runTool(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
            QStringList{u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA), u"--database"_s, database, u"--stock"_s,
                        u"1"_s, u"--kind"_s, u"patients"_s, u"--keys"_s, u"1"_s, u"--out"_s, pdf} +
                extra,
            &ran);
    EXPECT_EQ(ran, 0);
    const QString words = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {u"-bbox"_s, pdf, u"-"_s}));
    const auto m = QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"")).match(words);
    return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
  };
  const QPointF plain = firstWord({});
  const QPointF moved = firstWord({u"--offset-x"_s, u"2"_s, u"--offset-y"_s, u"-1.5"_s});
  EXPECT_NEAR(moved.x() - plain.x(), 2.0 / 25.4 * 72, 0.01);
  EXPECT_NEAR(moved.y() - plain.y(), -1.5 / 25.4 * 72, 0.01);
  const QPointF scaled = firstWord({u"--scale-x"_s, u"1.05"_s});
  // The first label's corner (0.1875 in from the edge) moves 5% further out; its text keeps its place in it.
  EXPECT_NEAR(scaled.x() - plain.x(), 0.05 * 0.1875 * 72, 0.01);

  runTool(
      QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
      {u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA), u"--database"_s, database, u"--stock"_s, u"1"_s, u"--kind"_s,
       u"patients"_s, u"--keys"_s, u"1"_s, u"--scale-x"_s, u"2"_s, u"--out"_s, dir.file(QStringLiteral("job.pdf"))},
      &code);
  EXPECT_EQ(code, 2);  // a scale no printer needs is a slip
}

// A stock of the user's own, given with --stocks-file, is listed and printed exactly on its geometry.
TEST_F(Batch, AStocksFileAddsStocksOfYourOwn) {
  UserStock vials;
  vials.brand = u"Clinic"_s;
  vials.number = u"X-6"_s;
  vials.geometry = {Length::inches(3),
                    Length::inches(3.5),
                    Length::inches(3.75),
                    Length::inches(3.25),
                    Length::inches(0.5),
                    Length::inches(0.75),
                    2,
                    3};
  const QString stocks = LabelCatalogue::userFileIn(dir.path());
  ASSERT_EQ(*saveUserStock(stocks, vials), u"u1"_s);
  const QString app = QStringLiteral(STELVAN_APP_DATA);
  int code = -1;
  const QString listed =
      QString::fromUtf8(runTool(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
                                {u"--list-stocks"_s, u"--app-path"_s, app, u"--stocks-file"_s, stocks}, &code));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(listed.contains(u"\nu1  ClinicX-6"_s)) << listed.toStdString();
  const QString pdf = dir.file(u"vials.pdf"_s);
  runTool(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
          {u"--app-path"_s, app, u"--database"_s, database, u"--stock"_s, u"u1"_s, u"--stocks-file"_s, stocks,
           u"--kind"_s, u"patients"_s, u"--keys"_s, u"1,2,3"_s, u"--out"_s, pdf},
          &code);
  ASSERT_EQ(code, 0);
  const QString words = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {u"-bbox"_s, pdf, u"-"_s}));
  auto at = [&words](const QString& word) {
    const auto m =
        QRegularExpression(u"<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>"_s + word + u"</word>"_s).match(words);
    return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
  };
  // Ann is in the first label, Bob beside her one across pitch on, Cy below her one down pitch on.
  EXPECT_NEAR(at(u"Bob"_s).x() - at(u"Ann"_s).x(), 3.75 * 72, 0.05);
  EXPECT_NEAR(at(u"Cy"_s).y() - at(u"Ann"_s).y(), 3.25 * 72, 0.05);
  EXPECT_NEAR(at(u"Ann"_s).x(), at(u"Cy"_s).x(), 0.05);

  const QString unknown = dir.file(u"none.xml"_s);
  runTool(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
          {u"--list-stocks"_s, u"--app-path"_s, app, u"--stocks-file"_s, unknown}, &code);
  EXPECT_EQ(code, 2);

  // A damaged file of one's own stocks takes only them: the shipped stocks list and print, and a job on one
  // of its own names the file.
  dir.write(u"UserLabels.xml"_s, "<Data><Label><Id>u1</Id>");
  const QString all =
      QString::fromUtf8(runTool(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
                                {u"--list-stocks"_s, u"--app-path"_s, app, u"--stocks-file"_s, stocks}, &code));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(all.startsWith(u"1   "_s)) << all.left(200).toStdString();
  const Run shipped = run({u"--stocks-file"_s, stocks, u"--kind"_s, u"patients"_s, u"--keys"_s, u"1"_s});
  EXPECT_EQ(shipped.code, 0) << shipped.err.toStdString();
  const Run own =
      run({u"--stocks-file"_s, stocks, u"--stock"_s, u"u1"_s, u"--kind"_s, u"patients"_s, u"--keys"_s, u"1"_s});
  EXPECT_EQ(own.code, 1);
  EXPECT_TRUE(own.err.contains(stocks)) << own.err.toStdString();
}

// Every barcode on the first sheet scans as its label's account number, read from a 300 dpi rendering of
// the PDF one label at a time; a label without room for a readable code says so instead.
TEST_F(Batch, BarcodesScanAsTheAccountNumbers) {
  const QString practice = dir.file(u"sample.sqlite"_s);
  int code = -1;
  runTool(QStringLiteral(STELVAN_BIN_DIR "/stelvan-sampledb"),
          {u"--out"_s, practice, u"--patients"_s, u"30"_s, u"--seed"_s, u"27"_s}, &code);
  ASSERT_EQ(code, 0);
  QStringList keys;
  for (int k = 1; k <= 30; ++k) keys << QString::number(k);
  // A template's [AccountBarcode] is drawn where the field stands, in the job's symbology.
  const QString templ = dir.write(u"barcode.rtf"_s,
                                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 "
                                  "[FirstName ][LastName]\\par [AccountBarcode]\\par}");
  const struct Case {
    const char* kind;
    QStringList how;
  } cases[] = {
      {"code128", {u"--barcode"_s, u"code128"_s}},
      {"qr", {u"--barcode"_s, u"qr"_s}},
      {"code128", {u"--template"_s, templ}},
      {"qr", {u"--template"_s, templ, u"--barcode"_s, u"qr"_s}},
  };
  for (const Case& c : cases) {
    const char* kind = c.kind;
    SCOPED_TRACE(c.how.join(QLatin1Char(' ')).toStdString());
    const QString pdf = dir.file(QLatin1String(kind) + u".pdf"_s);
    QProcess tool;
    tool.start(
        QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
        QStringList{u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA), u"--database"_s, practice, u"--stock"_s, u"1"_s,
                    u"--kind"_s, u"patients"_s, u"--keys"_s, keys.join(QLatin1Char(',')), u"--out"_s, pdf} +
            c.how);
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0);
    const QString said = QString::fromUtf8(tool.readAllStandardError());
    const QString page = dir.file(QLatin1String(kind) + u"-page"_s);
    runTool(u"pdftoppm"_s,
            {u"-r"_s, u"300"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s, u"-singlefile"_s, pdf, page});
    const QImage sheet(page + u".png"_s);
    ASSERT_FALSE(sheet.isNull());
    int scanned = 0;
    for (int label = 0; label < 30; ++label) {
      // Avery 5160: three across at 2.75 in, ten down at 1 in, from 0.1875 in and 0.5 in.
      const QRect cell(qRound((0.1875 + (label % 3) * 2.75) * 300), qRound((0.5 + (label / 3) * 1.0) * 300),
                       qRound(2.625 * 300), 300);
      const QString crop = dir.file(u"label-%1.png"_s.arg(label));
      ASSERT_TRUE(sheet.copy(cell).save(crop));
      // Only the symbology printed: a scanner set to Code 128 reads no stray code out of the address.
      const QString only = QLatin1String(kind) == QLatin1String("qr") ? u"-Sqrcode.enable"_s : u"-Scode128.enable"_s;
      const QString found =
          QString::fromUtf8(runTool(u"zbarimg"_s, {u"-q"_s, u"--raw"_s, u"-Sdisable"_s, only, crop})).trimmed();
      if (found.isEmpty()) continue;
      EXPECT_EQ(found, keys[label]) << "label " << label;
      ++scanned;
    }
    // A label either carries a code that scans or is counted among those without room for one.
    const QRegularExpressionMatch without =
        QRegularExpression(u"(\\d+) labels? (?:was|were) printed without the barcode"_s).match(said);
    EXPECT_EQ(scanned + (without.hasMatch() ? without.captured(1).toInt() : 0), 30) << said.toStdString();
    EXPECT_GE(scanned, 25);
  }
}

TEST_F(Batch, KeysPrintExactlyAsGiven) {
  // As many keys as the list has records is still a list of keys, not Select All.
  EXPECT_EQ(run({u"--kind"_s, u"patients"_s, u"--keys"_s, u"3,3,3"_s, u"--field-delimiter"_s, u"|"_s}).lines,
            QStringList(3, QStringLiteral("Cy Clark||,  ")));
  EXPECT_EQ(run({u"--kind"_s, u"patients"_s, u"--keys"_s, u"3,2,1"_s, u"--field-delimiter"_s, u"|"_s}).lines,
            (QStringList{u"Cy Clark||,  "_s, u"Bob Baker||,  "_s, u"Ann Adams||,  "_s}));
  dir.write(QStringLiteral("keys.txt"), "2\n\n1\n2\n");
  EXPECT_EQ(run({u"--kind"_s, u"patients"_s, u"--keys-file"_s, dir.file(QStringLiteral("keys.txt")),
                 u"--field-delimiter"_s, u"|"_s})
                .lines,
            (QStringList{u"Bob Baker||,  "_s, u"Ann Adams||,  "_s, u"Bob Baker||,  "_s}));
  dir.write(QStringLiteral("bad-keys.txt"), "2\nseven\n");
  const Run bad = run({u"--kind"_s, u"patients"_s, u"--keys-file"_s, dir.file(QStringLiteral("bad-keys.txt"))});
  EXPECT_EQ(bad.code, 2);
  EXPECT_TRUE(bad.err.contains(QStringLiteral("line 2 is no record number: seven"))) << bad.err.toStdString();
}

TEST_F(Batch, EveryWriterThatCannotWriteFailsWithTheReason) {
  QDir(dir.path()).mkdir(QStringLiteral("taken.pdf"));
  for (const QString& ext : {u"pdf"_s, u"html"_s, u"xlsx"_s, u"rtf"_s, u"txt"_s}) {
    const Run missing =
        run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--out"_s, dir.file(QStringLiteral("gone/labels.") + ext)});
    EXPECT_EQ(missing.code, 1) << ext.toStdString() << ": " << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains(QStringLiteral("does not exist"))) << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains(QStringLiteral("No records"))) << missing.err.toStdString();
  }
  const Run folder = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--out"_s, dir.file(QStringLiteral("taken.pdf"))});
  EXPECT_EQ(folder.code, 1);
  EXPECT_TRUE(folder.err.contains(QStringLiteral("a folder of that name is there"))) << folder.err.toStdString();
}

TEST_F(Batch, BadInputIsRefusedNamingIt) {
  struct Case {
    QStringList args;
    int code;
    QString said;
  };
  dir.write(QStringLiteral("pasted.rtf"), QByteArray(20000, 'x'));  // a document pasted in for a template
  const Case cases[] = {
      {{u"--kind"_s, u"patients"_s, u"--all"_s, u"--template"_s, u"/dev/zero"_s}, 1, u"/dev/zero: it is a device"_s},
      {{u"--kind"_s, u"patients"_s, u"--all"_s, u"--template"_s, dir.file(QStringLiteral("pasted.rtf"))},
       1,
       u"far more than a label can show"_s},
      {{u"--kind"_s, u"patients"_s, u"--all"_s, u"--template"_s, dir.path()}, 1, u"it is a folder"_s},
      {{u"--kind"_s, u"patients"_s, u"--keys"_s, u"1"_s, u"--copies"_s, u"2147483647"_s},
       2,
       u"a job prints at most 1,000,000"_s},
      {{u"--kind"_s, u"recall"_s, u"--recall-date"_s, u"2026-01-01garbage"_s}, 2, u"bad value for --recall-date"_s},
      {{u"--kind"_s, u"patients"_s, u"--all"_s, u"--database"_s, u"postgresql://clerk:s3cret@127.0.0.1:1/practice"_s},
       1,
       u"Cannot open the practice database"_s},
      {{u"--kind"_s, u"patients"_s, u"--all"_s, u"--database"_s, u"postgresql://clerk:s3cret@/practice"_s},
       1,
       u"Not a database address: postgresql://clerk@"_s},
  };
  for (const Case& c : cases) {
    const Run r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(QLatin1Char(' ')).toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("s3cret"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("practice database %1 could not").arg(database))) << r.err.toStdString();
  }
}

TEST_F(Batch, ATableWithoutAPrintedColumnIsNamed) {
  {
    QSqlDatabase db = stelvan::testing::openedPractice(database, QStringLiteral("batch-column"));
    Recordset::execute(db, {QStringLiteral("ALTER TABLE Identfil DROP COLUMN ZIP"), {}});
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("batch-column"));
  const Run r = run({u"--kind"_s, u"patients"_s, u"--all"_s}, "the earlier labels\r\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("no column ZIP in its table Identfil"))) << r.err.toStdString();
  EXPECT_EQ(r.lines, QStringList{u"the earlier labels"_s});
}

TEST_F(Batch, AServerThatNeverAnswersFailsWithinSeconds) {
  // A port that takes connections (the kernel completes them) and never says a word.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 8), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const Run r = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--database"_s,
                     QStringLiteral("postgresql://clerk@127.0.0.1:%1/practice").arg(ntohs(address.sin_port))});
  ::close(listener);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("did not answer within 5 s"))) << r.err.toStdString();
}

TEST_F(Batch, APrintedJobLandsWhereThePdfPutsItWhateverTheQueue) {
  const stelvan::testing::TestQueue queue = stelvan::testing::TestQueue::fromEnvironment();
  if (!queue.available()) GTEST_SKIP() << "no print queue to print on (./run.sh test sets one up)";
  constexpr int kDpi = 144;
  auto render = [](const QString& pdf) { return stelvan::testing::inkOf(pdf, kDpi); };
  const QStringList job = {u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA),
                           u"--database"_s, database,
                           u"--stock"_s,    u"1"_s,
                           u"--kind"_s,     u"patients"_s,
                           u"--keys"_s,     u"1,2,3"_s};
  auto runLabels = [](const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"), args);
    p.waitForFinished(60000);
    return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
  };

  const int within = qRound(1.5 / 72 * kDpi);  // 1.5 pt
  stelvan::testing::Ink expected;
  // Composed labels, and the same records from the practice's template.
  for (const QStringList& form :
       {QStringList(), QStringList{u"--template"_s, QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf")}}) {
    SCOPED_TRACE(form.isEmpty() ? "composed" : "template");
    const QString pdf = dir.file(form.isEmpty() ? QStringLiteral("labels.pdf") : QStringLiteral("template.pdf"));
    ASSERT_EQ(runLabels(job + form + QStringList{u"--out"_s, pdf}).first, 0);
    const stelvan::testing::Ink onFile = render(pdf);
    ASSERT_GE(onFile.left, 0);
    if (form.isEmpty()) expected = onFile;

    // The queue is set to A4 with 1/4-inch margins; the Letter stock prints on Letter, from the paper's edge.
    const QStringList before = queue.printed();
    const auto [code, err] = runLabels(job + form + QStringList{u"--printer"_s, queue.name});
    ASSERT_EQ(code, 0) << err.toStdString();
    // Nothing moves for the queue's margins; the job says once what they take off the outer columns.
    EXPECT_TRUE(
        err.contains(u"The outer 0.06 in of the left column and the outer 0.06 in of the right column are "
                     u"outside what "_s +
                     queue.name + u" prints."_s))
        << err.toStdString();
    const QString onQueue = queue.next(before);
    ASSERT_FALSE(onQueue.isEmpty()) << "nothing printed in " << queue.spool.toStdString();
    const QByteArray info = runTool(QStringLiteral("pdfinfo"), {onQueue});
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString();
    const stelvan::testing::Ink got = render(onQueue);
    EXPECT_NEAR(got.left, onFile.left, within);
    EXPECT_NEAR(got.top, onFile.top, within);
    EXPECT_NEAR(got.right, onFile.right, within);
    EXPECT_NEAR(got.bottom, onFile.bottom, within);
  }

  // An offset given for the job moves every label by exactly that.
  QStringList before = queue.printed();
  ASSERT_EQ(
      runLabels(job + QStringList{u"--printer"_s, queue.name, u"--offset-x"_s, u"2"_s, u"--offset-y"_s, u"-1.5"_s})
          .first,
      0);
  const QString moved = queue.next(before);
  ASSERT_FALSE(moved.isEmpty());
  const stelvan::testing::Ink shifted = render(moved);
  EXPECT_NEAR(shifted.left - expected.left, 5.67 / 72 * kDpi, within);
  EXPECT_NEAR(shifted.top - expected.top, -4.25 / 72 * kDpi, within);

  // Each print is in the label log, with the queue it went to and what the queue said.
  auto logged = [this] {
    QSqlDatabase db = stelvan::testing::openedPractice(database, u"log-printed"_s);
    std::vector<LabelLogEntry> entries = labelLogEntries(db).operator*();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"log-printed"_s);
    return entries;
  };
  const std::vector<LabelLogEntry> entries = logged();
  ASSERT_EQ(entries.size(), 5u);  // a PDF and its print, the template's, then the moved print
  for (const LabelLogEntry& printed : {entries[1], entries[3], entries[4]}) {
    EXPECT_EQ(printed.destination, u"printer"_s);
    EXPECT_EQ(printed.target, queue.name);
    EXPECT_EQ(printed.format, u"print"_s);
    EXPECT_EQ(printed.records, u"1..3"_s);
    EXPECT_EQ(printed.outcome, u"printed"_s);
  }

  // A queue that does not exist is named, and nothing is printed.
  const auto [missingCode, missingErr] = runLabels(job + QStringList{u"--printer"_s, u"NoSuchQueue"_s});
  EXPECT_EQ(missingCode, 1);
  EXPECT_TRUE(missingErr.contains(QStringLiteral("no print queue named \"NoSuchQueue\""))) << missingErr.toStdString();

  // A queue that refuses jobs is a failure, never "sent": exit 1, the reason, and nothing printed.
  const QString rejecting = qEnvironmentVariable("STELVAN_TEST_CUPS_REJECTING");
  if (rejecting.isEmpty()) return;
  const QStringList spooled = queue.printed();
  const auto [refusedCode, refusedErr] = runLabels(job + QStringList{u"--printer"_s, rejecting});
  EXPECT_EQ(refusedCode, 1) << refusedErr.toStdString();
  EXPECT_TRUE(refusedErr.contains(u"The print queue "_s + rejecting + u" did not take the job"_s))
      << refusedErr.toStdString();
  EXPECT_FALSE(refusedErr.contains(u"taken by the print queue"_s));
  EXPECT_EQ(queue.printed(), spooled);
  const std::vector<LabelLogEntry> afterRefusal = logged();
  ASSERT_EQ(afterRefusal.size(), 6u);
  EXPECT_EQ(afterRefusal.back().outcome, u"failed"_s);
  EXPECT_TRUE(afterRefusal.back().outcomeDetail.contains(u"did not take the job"_s));
}

// A workstation signs in to the server with a password that is never on a command line: libpq finds it in
// the password file, or a service names the whole connection. It appears in no message and no debug line.
TEST(BatchOnServer, APasswordComesFromThePasswordFileOrAServiceAndIsNeverShown) {
  const QUrl server(qEnvironmentVariable("STELVAN_TEST_PG_URL"));
  ASSERT_TRUE(server.isValid() && !server.host().isEmpty())
      << "STELVAN_TEST_PG_URL is not set: run the tests through ./run.sh test, which starts the server";
  const QString password = u"Clerk-26-s3cret"_s;
  const QString practice = server.path().mid(1);
  {
    // The clerk's practice is the schema named after the clerk, which the server searches first.
    QSqlDatabase admin = stelvan::testing::openedPractice(server.toString(), u"clerk-setup"_s);
    const QStringList setup = {
        u"DROP SCHEMA IF EXISTS stelvan_clerk CASCADE"_s,
        u"DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'stelvan_clerk') THEN "
        "CREATE ROLE stelvan_clerk LOGIN; END IF; END $$"_s,
        u"ALTER ROLE stelvan_clerk LOGIN PASSWORD '%1'"_s.arg(password),
        u"CREATE SCHEMA stelvan_clerk AUTHORIZATION stelvan_clerk"_s,
        u"SET search_path TO stelvan_clerk"_s,
    };
    for (const QString& statement : setup) Recordset::execute(admin, {statement, {}});
    createPracticeSchema(admin);
    Recordset::execute(admin, {u"GRANT SELECT ON ALL TABLES IN SCHEMA stelvan_clerk TO stelvan_clerk"_s, {}});
    Recordset::execute(admin, {u"INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (1, 'Adams', 'Ann')"_s, {}});
    admin.close();
  }
  QSqlDatabase::removeDatabase(u"clerk-setup"_s);

  TempFolder dir;
  const QString where = u"%1:%2:%3:stelvan_clerk:"_s.arg(server.host()).arg(server.port()).arg(practice);
  const QString pgpass = dir.write(u"pgpass"_s, (where + password + u"\n"_s).toUtf8());
  QFile::setPermissions(pgpass, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString services = dir.write(
      u"pg_service.conf"_s, u"[front_desk]\nhost=%1\nport=%2\ndbname=%3\nuser=stelvan_clerk\n"_s.arg(server.host())
                                .arg(server.port())
                                .arg(practice)
                                .toUtf8());
  QUrl clerk = server;
  clerk.setUserName(u"stelvan_clerk"_s);
  QUrl written = clerk;
  written.setPassword(password);

  const struct Case {
    const char* what;
    QString target;
    QString passwordFile;
    int code;
    QString said;
  } cases[] = {
      {"the password file", clerk.toString(), pgpass, 0, {}},
      {"a service", u"service=front_desk"_s, pgpass, 0, {}},
      {"no password anywhere", clerk.toString(), dir.file(u"none"_s), 1, u"Cannot open the practice database"_s},
      {"a password in the address", written.toString(), {}, 0, u"holds a password, which other users"_s},
      {"a service that is more than a name", u"service=front_desk host=elsewhere"_s, pgpass, 1,
       u"Not a database service name"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, dir.path());  // no password file of the user running the tests
    env.insert(u"PGSERVICEFILE"_s, services);
    if (!c.passwordFile.isEmpty()) env.insert(u"PGPASSFILE"_s, c.passwordFile);
    env.insert(u"QT_LOGGING_RULES"_s, u"*.debug=true"_s);  // the debug log too
    const QString out = dir.file(u"labels.txt"_s);
    QFile::remove(out);
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
               {u"--app-path"_s, QStringLiteral(STELVAN_APP_DATA), u"--database"_s, c.target, u"--stock"_s, u"1"_s,
                u"--kind"_s, u"patients"_s, u"--all"_s, u"--out"_s, out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString said = QString::fromUtf8(tool.readAllStandardError() + tool.readAllStandardOutput());
    EXPECT_EQ(tool.exitCode(), c.code) << said.toStdString();
    EXPECT_TRUE(c.said.isEmpty() ? !said.contains(u"warning"_s) : said.contains(c.said)) << said.toStdString();
    EXPECT_FALSE(said.contains(password)) << said.toStdString();
    EXPECT_EQ(TempFolder::read(out).startsWith("Ann Adams"), c.code == 0);
  }

  // Each job that wrote its file is in the server practice's label log, made on first use; no password in it.
  {
    QSqlDatabase admin = stelvan::testing::openedPractice(server.toString(), u"clerk-log"_s);
    Recordset::execute(admin, {u"SET search_path TO stelvan_clerk"_s, {}});
    const auto entries = labelLogEntries(admin);
    ASSERT_TRUE(entries) << entries.failure().reason.toStdString();
    ASSERT_EQ(entries->size(), 3u);
    for (const LabelLogEntry& e : *entries) {
      EXPECT_EQ(e.records, u"1"_s);
      EXPECT_EQ(e.outcome, u"written"_s);
      EXPECT_EQ(e.account, Tools::currentUserName());
      EXPECT_FALSE(e.target.contains(password));
    }
    const auto check = verifyLabelLog(admin);
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->broken);
    admin.close();
  }
  QSqlDatabase::removeDatabase(u"clerk-log"_s);
}

// The queues are listed only when the print service answers: a scheduler that is not there is no empty list.
TEST(BatchPrinters, ListingQueuesFailsWhenThePrintServiceCannotBeReached) {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"CUPS_SERVER"_s, u"/nonexistent/cups.sock"_s);
  tool.setProcessEnvironment(env);
  tool.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"), {u"--list-printers"_s});
  ASSERT_TRUE(tool.waitForFinished(60000));
  EXPECT_EQ(tool.exitCode(), 1);
  const QString err = QString::fromUtf8(tool.readAllStandardError());
  EXPECT_TRUE(err.contains(u"The print service cannot be reached at /nonexistent/cups.sock"_s)) << err.toStdString();
  EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());
}

namespace {

// The tool's own words and status for the label log of the test's practice.
std::pair<int, QString> logCommand(const QString& database, const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"), QStringList{u"--database"_s, database} + args);
  p.waitForFinished(60000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

}  // namespace

TEST_F(Batch, EveryExportIsLoggedAndTheLogIsReadAndChecked) {
  ASSERT_EQ(run({u"--kind"_s, u"patients"_s, u"--keys"_s, u"3,1"_s, u"--copies"_s, u"2"_s}).code, 0);
  ASSERT_EQ(run({u"--kind"_s, u"carriers"_s, u"--all"_s}).code, 0);
  ASSERT_EQ(run({u"--kind"_s, u"birthday"_s, u"--month"_s, u"3"_s}).code, 0);

  QSqlDatabase db = stelvan::testing::openedPractice(database, u"log-read"_s);
  const auto entries = labelLogEntries(db);
  ASSERT_TRUE(entries) << entries.failure().reason.toStdString();
  ASSERT_EQ(entries->size(), 3u);
  const LabelLogEntry& first = entries->front();
  EXPECT_EQ(first.program, u"batch"_s);
  EXPECT_EQ(first.kind, u"patients"_s);
  EXPECT_EQ(first.records, u"3*2,1*2"_s);
  EXPECT_EQ(first.labels, 4);
  EXPECT_EQ(first.pages, 1);
  EXPECT_EQ(first.destination, u"file"_s);
  EXPECT_EQ(first.target, QFileInfo(dir.file(u"out.txt"_s)).absoluteFilePath());
  EXPECT_EQ(first.format, u"txt"_s);
  EXPECT_EQ(first.outcome, u"written"_s);
  EXPECT_EQ(first.account, Tools::currentUserName());
  EXPECT_EQ(entries->at(1).records, u"7"_s);
  EXPECT_EQ(entries->at(2).kind, u"birthdays"_s);
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(u"log-read"_s);

  // Patient 3 was on the first and the birthday labels; the carrier's entry is no patient's.
  const auto [listed, text] = logCommand(database, {u"--history"_s, u"--patient"_s, u"3"_s, u"--csv"_s});
  EXPECT_EQ(listed, 0) << text.toStdString();
  const QStringList rows = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 3) << text.toStdString();
  EXPECT_TRUE(rows[1].startsWith(u"1,"_s) && rows[2].startsWith(u"3,"_s)) << text.toStdString();

  EXPECT_EQ(logCommand(database, {u"--verify-log"_s}).first, 0);
  QSqlDatabase raw = stelvan::testing::openedPractice(database, u"log-tamper"_s);
  Recordset::execute(raw, {u"DROP TRIGGER StelvanLabelLogNoUpdate"_s, {}});
  Recordset::execute(raw, {u"UPDATE StelvanLabelLog SET RecordKeys = '2' WHERE EntryId = 1"_s, {}});
  raw.close();
  raw = QSqlDatabase();
  QSqlDatabase::removeDatabase(u"log-tamper"_s);
  const auto [broken, why] = logCommand(database, {u"--verify-log"_s});
  EXPECT_EQ(broken, 1);
  EXPECT_TRUE(why.contains(u"at entry 1"_s)) << why.toStdString();
}

TEST_F(Batch, ALogThatCannotBeWrittenStopsTheJobUnlessTheUserPrintsWithoutIt) {
  ASSERT_EQ(run({u"--kind"_s, u"patients"_s, u"--all"_s}).code, 0);
  {
    QSqlDatabase db = stelvan::testing::openedPractice(database, u"log-full"_s);
    Recordset::execute(db, {u"CREATE TRIGGER Full BEFORE INSERT ON StelvanLabelLog BEGIN "
                            "SELECT RAISE(ABORT, 'database or disk is full'); END"_s,
                            {}});
    db.close();
  }
  QSqlDatabase::removeDatabase(u"log-full"_s);

  const Run refused = run({u"--kind"_s, u"patients"_s, u"--all"_s}, "earlier");
  EXPECT_EQ(refused.code, 1);
  EXPECT_TRUE(
      refused.err.contains(u"The label log in the practice database could not be written: database or disk "
                           u"is full"_s))
      << refused.err.toStdString();
  EXPECT_EQ(TempFolder::read(dir.file(u"out.txt"_s)), "earlier");  // not given out

  // The user's choice: the entry goes to a private file in their data folder, and the job says so.
  qputenv("XDG_DATA_HOME", dir.file(u"data"_s).toUtf8());
  const Run lenient = run({u"--kind"_s, u"patients"_s, u"--all"_s, u"--print-without-log"_s});
  qunsetenv("XDG_DATA_HOME");
  EXPECT_EQ(lenient.code, 0) << lenient.err.toStdString();
  EXPECT_EQ(lenient.lines.size(), 3);
  const QString fallback = dir.file(u"data/stelvan/LabelLog.jsonl"_s);
  EXPECT_TRUE(lenient.err.contains(u"The entry was written to "_s + fallback + u" instead."_s))
      << lenient.err.toStdString();
  EXPECT_TRUE(TempFolder::read(fallback).contains("\"RecordKeys\":\"1..3\""))
      << TempFolder::read(fallback).toStdString();
}
