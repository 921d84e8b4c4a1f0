// The label report run end to end on a small practice, on both engines.

#include "core/ErrorReporter.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "labels/NextFreeLabel.h"
#include "report/LineFit.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"
#include "richtext/RtfReader.h"
#include "support/PracticeDb.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::PracticeDb;

namespace {

// A 3 x 10 sheet like the common address stock, with half-inch labels.
const QByteArray kCatalogue =
    "<?xml version=\"1.0\"?>\n<Data><Label><Id>1</Id><Brand>Test</Brand><Number>3x10</Number><Width>2.625</Width>"
    "<Height>0.5</Height><NumAcross>3</NumAcross><NumDown>10</NumDown><HPitch>2.75</HPitch><VPitch>1</VPitch>"
    "<SMargin>0.1875</SMargin><TMargin>0.5</TMargin><Type>Test</Type></Label></Data>\n";

class LabelSheets : public ::testing::TestWithParam<std::string> {
 protected:
  // Each engine gets a fresh database with three patients, all in Reno, and a one-stock catalogue
  // in the folder that job() uses as the app path.
  void SetUp() override {
    p = std::make_unique<PracticeDb>(GetParam());
    ASSERT_TRUE(p->ok()) << p->error().toStdString();
    dir.write(QStringLiteral("Labels.xml"), kCatalogue);
    const QStringList cols = {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"Address1"_s, u"City"_s, u"State"_s, u"ZIP"_s};
    p->insert(u"Identfil"_s, cols, {1, u"Adams"_s, u"Ann"_s, u"1 Elm"_s, u"Reno"_s, u"NV"_s, u"89501"_s});
    p->insert(u"Identfil"_s, cols, {2, u"Baker"_s, u"Bob"_s, u"2 Oak"_s, u"Reno"_s, u"NV"_s, u"89501"_s});
    p->insert(u"Identfil"_s, cols, {3, u"Clark"_s, u"Cy"_s, u"3 Ash"_s, u"Reno"_s, u"NV"_s, u"89501"_s});
  }
  LabelJob job(ListKind kind = ListKind::Patients) const {
    LabelJob j;
    j.kind = kind;
    j.appPath = dir.path();
    j.stock = QStringLiteral("1   Test  3x10");
    // 8.5 inches at 1440 twips an inch: the full letter width.
    j.printer.printableWidth = 8.5 * 1440;
    return j;
  }
  // The report shares the fixture's reporter, so user messages land in ui.messages. A null source
  // is for the lists that read their own rows.
  std::unique_ptr<LabelReport> report(const LabelJob& j, LabelSource* source = nullptr) {
    return std::make_unique<LabelReport>(j, p->db(), source, reporter);
  }
  // The first line of every printed label, position by position (empty: a blank position).
  static QStringList positions(const ReportDocument& doc) {
    QStringList out;
    for (const ReportPage& page : doc.pages) {
      int next = 0;
      for (const ReportItem& item : page.items) {
        // Position within the sheet, counted across then down. With 3 columns, row 1 column 1 is
        // position 4.
        const int at = item.row * doc.columns + item.column;
        // Gaps before an item become empty strings. next starts again at 0 on every page.
        while (next < at) {
          out << QString();
          ++next;
        }
        out << item.text.section(QLatin1Char('\n'), 0, 0).trimmed();
        ++next;
      }
    }
    return out;
  }

  std::unique_ptr<PracticeDb> p;
  stelvan::testing::TempFolder dir;
  stelvan::testing::ScriptedUserInterface ui;
  // Declared after ui, so ui is built before the reporter that refers to it.
  ErrorReporter reporter{ui};
};

}  // namespace

TEST_P(LabelSheets, StartPositionLeavesBlanksThenLabels) {
  KeyListSource grid({2, 1});
  LabelJob j = job();
  // Row 2, column 2 is position (2-1)*3+(2-1) = 4, so four blanks come first. The keys then print
  // in the order given: 2, then 1.
  j.startRow = 2;
  j.startColumn = 2;
  auto r = report(j, &grid);
  const ReportDocument doc = runReport(*r);
  EXPECT_EQ(positions(doc), (QStringList{u""_s, u""_s, u""_s, u""_s, u"Bob Baker"_s, u"Ann Adams"_s}));
  EXPECT_EQ(r->queriesRun(), 1);  // the ticked rows are read together
  // Ten rows per page, from the stock's NumDown.
  EXPECT_EQ(doc.rowsPerPage, 10);
}

TEST_P(LabelSheets, CopiesRepeatEachRecord) {
  KeyListSource grid({1, 2});
  LabelJob j = job();
  j.copies = 3;
  auto r = report(j, &grid);
  EXPECT_EQ(positions(runReport(*r)), (QStringList{u"Ann Adams"_s, u"Ann Adams"_s, u"Ann Adams"_s, u"Bob Baker"_s,
                                                   u"Bob Baker"_s, u"Bob Baker"_s}));
  // Zero copies prints each record once.
  j.copies = 0;
  auto once = report(j, &grid);
  EXPECT_EQ(positions(runReport(*once)), (QStringList{u"Ann Adams"_s, u"Bob Baker"_s}));
}

TEST_P(LabelSheets, EveryRowTickedIsOneQueryInListOrder) {
  KeyListSource grid = KeyListSource::wholeTable();
  auto r = report(job(), &grid);
  EXPECT_EQ(positions(runReport(*r)), (QStringList{u"Ann Adams"_s, u"Bob Baker"_s, u"Cy Clark"_s}));
  EXPECT_EQ(r->queriesRun(), 1);
}

TEST_P(LabelSheets, PickedKeysPrintAsGivenEvenWhenAsManyAsTheList) {
  // As many keys as the table has rows is no Select All: order and repeats are kept.
  for (const auto& [keys, expected] : std::vector<std::pair<QList<qint64>, QStringList>>{
           {{3, 2, 1}, {u"Cy Clark"_s, u"Bob Baker"_s, u"Ann Adams"_s}},
           {{2, 2, 2}, {u"Bob Baker"_s, u"Bob Baker"_s, u"Bob Baker"_s}}}) {
    KeyListSource picked(keys);
    auto r = report(job(), &picked);
    // Each case fetches the same way: one query for the whole picked list.
    EXPECT_EQ(positions(runReport(*r)), expected);
    EXPECT_EQ(r->queriesRun(), 1);
  }
}

TEST_P(LabelSheets, ATickedRowWithoutARecordIsSkippedAndNamed) {
  // Keys 99 and 98 have no patient. They are skipped without a message, and each is listed once,
  // in first-seen order.
  KeyListSource grid({3, 99, 1, 99, 98});
  auto r = report(job(), &grid);
  EXPECT_EQ(positions(runReport(*r)), (QStringList{u"Cy Clark"_s, u"Ann Adams"_s}));
  EXPECT_TRUE(ui.messages.isEmpty());
  EXPECT_EQ(r->missingKeys(), (QList<qint64>{99, 98}));
}

TEST_P(LabelSheets, AFailingSourceIsReportedOnceAndEndsTheRun) {
  KeyListSource grid({1, 2, 3});
  auto r = report(job(), &grid);
  // The table is dropped after the report is built but before it runs, so the fetch fails during
  // the run.
  Recordset::execute(p->db(), {QStringLiteral("DROP TABLE Identfil"), {}});
  const ReportDocument doc = runReport(*r);
  EXPECT_TRUE(doc.pages.empty());
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Stelvans/ActiveReport_FetchData:  Error #: ")));
}

TEST_P(LabelSheets, AStockNoSheetHoldsStopsTheJobBeforeItsArithmetic) {
  // 65536 across by 65536 down is 2^32 positions, beyond a 32-bit int. The job is refused before
  // the layout is worked out.
  dir.write(QStringLiteral("Labels.xml"),
            "<Data><Label><Id>1</Id><Brand>Odd</Brand><Number>1</Number><Width>0.01</Width><Height>0.01</Height>"
            "<NumAcross>65536</NumAcross><NumDown>65536</NumDown><HPitch>0.01</HPitch><VPitch>0.01</VPitch>"
            "<SMargin>0</SMargin><TMargin>0</TMargin><Type>Odd</Type></Label></Data>");
  KeyListSource grid({1, 2});
  auto r = report(job(), &grid);
  const ReportDocument doc = runReport(*r);
  EXPECT_TRUE(doc.pages.empty());
  ASSERT_FALSE(r->failure().ok());
  EXPECT_TRUE(r->failure()->reason.startsWith(QStringLiteral("The label stock 1 cannot be printed")));
  ASSERT_EQ(ui.messages.size(), 1);
}

TEST_P(LabelSheets, LabelsLandWhereTheStockPutsThem) {
  KeyListSource grid({1, 2, 3, 1});
  LabelJob j = job();
  // Start column 3 is position 2, counting from 0. That is row 0, column 2, and the labels after
  // it wrap to row 1.
  j.startColumn = 3;
  auto r = report(j, &grid);
  const ReportDocument doc = runReport(*r);
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto& items = doc.pages[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(doc.skippedAtStart, 2);  // the preview marks the two labels already used
  // Position 3 is row 0, column 2; the next ones wrap to row 1.
  const int expected[][2] = {{0, 2}, {1, 0}, {1, 1}, {1, 2}};
  for (size_t i = 0; i < items.size(); ++i) {
    const int row = expected[i][0], col = expected[i][1];
    // Side margin plus the across pitch per column. Column 2 starts at 0.1875 + 2 * 2.75 = 5.6875
    // in.
    EXPECT_EQ(items[i].cellX, Length::inches(0.1875) + Length::inches(2.75) * col);
    EXPECT_EQ(items[i].cellY, Length::inches(0.5) + Length::inches(1) * row);
    EXPECT_EQ(items[i].cellWidth, Length::inches(2.625));
    EXPECT_EQ(items[i].textX, items[i].cellX + Length::inches(0.1875));
    // Text is inset 0.1875 in from the left of its cell and 90 twips (1/16 in) down from the top.
    EXPECT_EQ(items[i].textY, items[i].cellY + Length::twips(90));
  }
}

// A line wider than its label shrinks the type until it fits; one that cannot fit even at 6 pt is named,
// never cut off silently.
TEST_P(LabelSheets, ALineWiderThanItsLabelShrinksOrIsNamed) {
  // A long address line sets how wide the label must be.
  Recordset::execute(p->db(), {u"UPDATE Identfil SET Address1 = ? WHERE PtNum = 1"_s, {u"12345 Long Boulevard"_s}});
  struct Case {
    const char* width;  // of the stock's labels, in inches
    bool shrunk;
    bool named;
  };
  // At 2.625 in the line fits as it is; at 1.25 in the type shrinks; at 0.5 in it does not fit
  // even at 6 pt.
  for (const Case& c : {Case{"2.625", false, false}, Case{"1.25", true, false}, Case{"0.5", true, true}}) {
    SCOPED_TRACE(c.width);
    dir.write(QStringLiteral("Labels.xml"),
              "<Data><Label><Id>1</Id><Brand>Test</Brand><Number>N</Number><Width>" + QByteArray(c.width) +
                  "</Width><Height>1</Height><NumAcross>1</NumAcross><NumDown>10</NumDown><HPitch>2.75</HPitch>"
                  "<VPitch>1</VPitch><SMargin>0.1</SMargin><TMargin>0.5</TMargin><Type>T</Type></Label></Data>");
    KeyListSource picked({1});
    auto r = report(job(), &picked);
    const ReportDocument doc = runReport(*r);
    ASSERT_EQ(doc.pages.size(), 1u);
    const ReportItem& label = doc.pages[0].items.at(0);
    // The label's font is compared with the first entry of the document's font table, which the
    // unshrunk case keeps.
    EXPECT_EQ(doc.fonts[static_cast<size_t>(label.font)].points < doc.fonts[0].points, c.shrunk);
    EXPECT_EQ(label.linesLeftOut, c.named);
    EXPECT_EQ(doc.labelsWithLinesLeftOut, c.named ? 1 : 0);
    if (!c.named) {
      // A line that fits is measured in the label's own font against its text width.
      EXPECT_LE(widestLine(label.text, doc.fonts[static_cast<size_t>(label.font)]), label.textWidth);
    }
  }
}

TEST_P(LabelSheets, BirthdayAndRecallListsNeedNoGrid) {
  // Only patients 1 and 3 get the June birthday and the June recall. dateValue writes each date in
  // the engine's own form.
  Recordset::execute(p->db(),
                     {QStringLiteral("UPDATE Identfil SET BirthDay = ?, Recall = ? WHERE PtNum <> 2"),
                      {p->dialect().dateValue(QDate(1970, 6, 9)), p->dialect().dateValue(QDate(2026, 6, 30))}});
  LabelJob birthday = job(ListKind::Birthday);
  // Only the month counts: June of 2000 picks births in June 1970.
  birthday.birthdayMonth = QDate(2000, 6, 1);
  birthday.print.dateOfBirth = true;
  birthday.font.points = 5;  // the half-inch label then holds all four lines, the birth date last
  auto b = report(birthday);
  const ReportDocument birthdays = runReport(*b);
  EXPECT_EQ(positions(birthdays), (QStringList{u"Ann Adams"_s, u"Cy Clark"_s}));
  EXPECT_TRUE(birthdays.pages[0].items[0].text.endsWith(QStringLiteral("6/9/1970 ")));
  birthday.birthdayMonth = QDate(2000, 7, 1);
  auto none = report(birthday);
  EXPECT_TRUE(runReport(*none).pages.empty());
  LabelJob recallJob = job(ListKind::Recall);
  // June 2 picks a recall on June 30, so the day of the month is not compared.
  recallJob.recallMonth = QDate(2026, 6, 2);
  auto recall = report(recallJob);
  EXPECT_EQ(positions(runReport(*recall)), (QStringList{u"Ann Adams"_s, u"Cy Clark"_s}));
}

INSTANTIATE_TEST_SUITE_P(Engines, LabelSheets, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);

namespace {

QByteArray rtfTemplate(const char* body) {
  // A minimal RTF body in Arial at 9 pt (fs counts half-points), ended by a paragraph mark.
  return QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs18 ") + body + "\\par}";
}

}  // namespace

TEST_P(LabelSheets, TemplateLabelsMergeOncePerRecordAndCopiesShareIt) {
  dir.write(QStringLiteral("patient.rtf"), rtfTemplate("\\b [FirstName ][LastName]\\b0[\\\\n][City]"));
  KeyListSource grid({1, 3});
  LabelJob j = job();
  j.copies = 3;
  j.templateFile = dir.file(QStringLiteral("patient.rtf"));
  auto r = report(j, &grid);
  const ReportDocument doc = runReport(*r);
  ASSERT_TRUE(r->failure().ok());
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto& items = doc.pages[0].items;
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].text, QStringLiteral("Ann AdamsReno"));  // on a patient label the line-break field is empty
  EXPECT_EQ(items[3].text, QStringLiteral("Cy ClarkReno"));
  for (const ReportItem& item : items) EXPECT_TRUE(item.isRtf);
  EXPECT_TRUE(richTextOf(items[0]).contains("\\b"));  // the template's formatting travels with the label
  ASSERT_TRUE(items[0].lines);                        // a template of plain paragraphs merges as paragraphs
  // Copies share one merged result, while different records get their own.
  EXPECT_EQ(items[0].lines, items[2].lines);          // the copies are the one merge
  EXPECT_NE(items[2].lines, items[3].lines);
}

// The right patient behind every number, and no patient's data read as ours: an account past 2^53 prints and
// scans as itself, and a last name holding the characters that mark a barcode prints no second barcode.
TEST_P(LabelSheets, AccountsStayWholeAndDataNeverBecomesABarcode) {
  // A file practice holds 64-bit numbers; our server schema's are 32-bit, as large as it goes there.
  const qint64 kBig = GetParam() == "sqlite" ? (qint64(1) << 53) + 1 : 2147483647;
  const QString big = QString::number(kBig);
  // The private-use characters around 1:666 are what barcodeMarkers looks for. The label text must
  // keep Doe1:666 without them.
  const QString forged = u"Doe"_s + QChar(0xE000) + u"1:666"_s + QChar(0xE001);
  p->insert(u"Identfil"_s, {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s}, {kBig, forged, u"Jon"_s});
  dir.write(QStringLiteral("plain.rtf"), rtfTemplate("[Account] [LastName]"));
  dir.write(QStringLiteral("coded.rtf"), rtfTemplate("[Account] [LastName] [AccountBarcode]"));
  struct Case {
    const char* what;
    const char* templ;  // none: a composed label
    qsizetype markers;  // barcodes the label carries, each of the account
  };
  for (const Case c : {Case{"composed", nullptr, 0}, Case{"paragraphs", "plain.rtf", 0},
                       Case{"with the account barcode", "coded.rtf", 1}}) {
    SCOPED_TRACE(c.what);
    KeyListSource picked({kBig});
    LabelJob j = job();
    j.print.account = true;
    j.print.barcode = BarcodeKind::Code128;
    if (c.templ) j.templateFile = dir.file(QString::fromLatin1(c.templ));
    auto r = report(j, &picked);
    const ReportDocument doc = runReport(*r);
    ASSERT_TRUE(r->failure().ok());
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_EQ(doc.pages[0].items.size(), 1u);
    const ReportItem& label = doc.pages[0].items[0];
    EXPECT_TRUE(label.text.contains(big)) << label.text.toStdString();
    EXPECT_TRUE(label.text.contains(u"Doe1:666"_s)) << label.text.toStdString();
    // What is drawn: a rich label's own text, as it travels in its RTF.
    QTextDocument rich;
    // A rich label is read back from its RTF, so the markers are counted in what is drawn.
    if (label.isRtf) readRtf(richTextOf(label), rich);
    const QString drawn = label.isRtf ? rich.toPlainText() : label.text;
    const std::vector<BarcodeMarker> markers = barcodeMarkers(drawn);
    ASSERT_EQ(static_cast<qsizetype>(markers.size()), c.markers) << drawn.toStdString();
    for (const BarcodeMarker& m : markers) EXPECT_EQ(m.data, big);
    // A composed label's own barcode, drawn or left off for want of room, is of the patient's account.
    if (!c.templ) {
      // A composed label carries either its barcode or the reason for leaving it off, and both
      // must name the account.
      EXPECT_TRUE((label.barcode ? label.barcode->data : doc.whyNoBarcode).contains(big));
    }
  }
}

TEST_P(LabelSheets, CarrierAndReferralTemplatesFillFromTheirOwnRow) {
  // The zip and phone are stored bare; the expected text shows them formatted as 06156-1234 and
  // (800)555-0000.
  p->insert(u"InsIdent"_s, {u"InsNum"_s, u"CorpName"_s, u"Corp_City"_s, u"Corp_Zip"_s, u"Phone"_s, u"Mnem"_s},
            {7, u"Aetna"_s, u"Hartford"_s, u"061561234"_s, u"800.555.0000"_s, u"AET"_s});
  p->insert(u"Ref"_s, {u"RefNum"_s, u"Ref_First"_s, u"Ref_Last"_s, u"City"_s, u"Zip"_s},
            {4, u"Rita"_s, u"Ruiz"_s, u"Reno"_s, u"89501"_s});
  dir.write(QStringLiteral("carrier.rtf"), rtfTemplate("[Ins1Name][\\\\n][Ins1City ][Ins1Zip][\\\\n][Ins1Phone]"));
  dir.write(QStringLiteral("referral.rtf"), rtfTemplate("[RefFirstName ][RefLastName][\\\\n][RefCity]"));
  struct Case {
    ListKind kind;
    const char* file;
    qint64 key;
    const char* text;
  };
  const Case cases[] = {{ListKind::Carriers, "carrier.rtf", 7, "Aetna\nHartford 06156-1234\n(800)555-0000"},
                        {ListKind::Referrals, "referral.rtf", 4, "Rita Ruiz\nReno"}};
  for (const Case& c : cases) {
    KeyListSource picked({c.key});
    LabelJob j = job(c.kind);
    j.templateFile = dir.file(QLatin1String(c.file));
    auto r = report(j, &picked);
    const ReportDocument doc = runReport(*r);
    ASSERT_EQ(doc.pages.size(), 1u) << c.file;
    EXPECT_EQ(doc.pages[0].items.at(0).text, QString::fromUtf8(c.text)) << c.file;
  }
}

TEST_P(LabelSheets, ATemplateTableKeepsItsCellsOnTheLabel) {
  // One row of two cells, an inch each: the name on the left, the city an inch further right.
  dir.write(QStringLiteral("table.rtf"),
            rtfTemplate("\\trowd\\cellx1440\\cellx2880\\pard\\intbl [FirstName]\\cell\\pard\\intbl [City]\\cell\\row"
                        "\\pard Acct due"));
  KeyListSource grid({1});
  LabelJob j = job();
  j.templateFile = dir.file(QStringLiteral("table.rtf"));
  auto r = report(j, &grid);
  const ReportDocument doc = runReport(*r);
  ASSERT_TRUE(r->failure().ok());
  ASSERT_EQ(doc.pages.size(), 1u);
  const ReportItem& label = doc.pages[0].items.at(0);
  EXPECT_EQ(label.text, QStringLiteral("Ann\tReno\nAcct due"));  // a row's cells, a tab apart, in the plain form
  EXPECT_TRUE(label.rtf.contains("\\cellx1440"));

  const QString pdf = dir.file(QStringLiteral("table.pdf"));
  {
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    // Letter paper with no margins, so PDF page coordinates match the label coordinates.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    ASSERT_TRUE(paintReport(writer, doc));
  }
  QProcess words;
  // pdftotext -bbox gives each word's box, with xMin in points. leftOf returns -1 when the word is
  // missing, which fails the near-comparisons.
  words.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  words.waitForFinished(60000);
  const QString boxes = QString::fromUtf8(words.readAllStandardOutput());
  auto leftOf = [&boxes](const QString& word) {
    const auto m =
        QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\"[^>]*>") + word + QStringLiteral("</word>")).match(boxes);
    return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
  };
  const double text = label.textX.toPoints();
  EXPECT_NEAR(leftOf(QStringLiteral("Ann")), text, 1.0);
  // 72 points make an inch.
  EXPECT_NEAR(leftOf(QStringLiteral("Reno")), text + 72, 1.0);  // the second cell starts an inch in
  EXPECT_NEAR(leftOf(QStringLiteral("Acct")), text, 1.0);
}

// What no label can show is not laid out: a value of 50,000 lines is cut (and the record named), and
// spacing that puts paragraphs thousands of inches down drops them, on both of a template's paths.
TEST_P(LabelSheets, WhatNoLabelCanShowIsNotLaidOut) {
  // A file practice's column holds any length; our server schema's hold 40 characters.
  const bool longValue = GetParam() == "sqlite";
  // Only the file engine's column can take a value of 50,000 lines.
  if (longValue)
    Recordset::execute(p->db(), {u"UPDATE Identfil SET Address1 = ? WHERE PtNum = 1"_s, {u"a\n"_s.repeated(50000)}});
  QByteArray spaced;
  // Each paragraph has 31680 twips (22 in) of space before and after it, so 2000 of them reach
  // tens of thousands of inches.
  for (int i = 0; i < 2000; ++i) spaced += "\\pard\\sb31680\\sa31680 far\\par ";
  // The leading table row sends these templates down the table path; lines.rtf has none.
  const QByteArray table = "\\trowd\\cellx1440\\pard\\intbl [City]\\cell\\row\\pard ";
  dir.write(u"lines.rtf"_s, rtfTemplate("[FirstName][\\n][Address][\\n]end"));
  dir.write(u"lines-table.rtf"_s, rtfTemplate(table + "[FirstName][\\n][Address][\\n]end"));
  dir.write(u"spaced-table.rtf"_s, rtfTemplate(table + "[FirstName]\\par " + spaced));
  for (const char* file : {"lines.rtf", "lines-table.rtf", "spaced-table.rtf"}) {
    SCOPED_TRACE(file);
    KeyListSource picked({1});
    LabelJob j = job();
    j.templateFile = dir.file(QString::fromLatin1(file));
    auto r = report(j, &picked);
    const ReportDocument doc = runReport(*r);
    ASSERT_TRUE(r->failure().ok());
    ASSERT_EQ(doc.pages.size(), 1u);
    // A little room is allowed beyond the 10,000-character cut.
    EXPECT_LE(doc.pages[0].items.at(0).text.size(), 10000 + 200);
    // The cut value is named only where there is one: on the file engine, for the templates that
    // print Address.
    if (longValue && QByteArray(file).startsWith("lines")) {
      ASSERT_EQ(r->damagedRecords().size(), 1);
      EXPECT_EQ(r->damagedRecords()[0].fields,
                QStringList{u"Address: 99999 characters, more than a label shows; the first 10000 are printed"_s});
    }
    const QString pdf = dir.file(u"bounded.pdf"_s);
    {
      QPdfWriter writer(pdf);
      writer.setResolution(1200);
      writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
      ASSERT_TRUE(paintReport(writer, doc));
    }
    QProcess words;
    words.start(u"pdftotext"_s, {pdf, u"-"_s});
    words.waitForFinished(60000);
    // The page still paints, and the name is on it.
    EXPECT_TRUE(words.readAllStandardOutput().contains("Ann"));
  }
}

TEST_P(LabelSheets, AnUnreadableTemplateStopsTheJobAndSaysWhichFile) {
  KeyListSource grid({1, 2});
  LabelJob j = job();
  j.templateFile = dir.file(QStringLiteral("missing.rtf"));
  auto r = report(j, &grid);
  // No pages, and exactly one message, which names the missing file.
  EXPECT_TRUE(runReport(*r).pages.empty());
  ASSERT_FALSE(r->failure().ok());
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.contains(j.templateFile)) << ui.messages[0].text.toStdString();
}

TEST(NextFree, TheLabelAfterTheLastOneOnTheLastSheet) {
  // One item, placed on the last of the given pages, marks the last label used.
  auto sheets = [](int lastRow, int lastColumn, int pages) {
    ReportDocument doc;
    doc.columns = 3;
    doc.rowsPerPage = 10;
    doc.pages.resize(static_cast<size_t>(pages));
    ReportItem item;
    item.row = lastRow;
    item.column = lastColumn;
    doc.pages.back().items.push_back(item);
    return doc;
  };
  struct Case {
    int row, column, pages;
    std::optional<SheetSpot> next;
  };
  // The next spot is given 1-based, as (row, column). After row 0, column 0 comes (1, 2); after
  // the last column of a row comes the start of the next row. Only the last page counts. After the
  // sheet's last position, or on an empty document, there is none.
  const Case cases[] = {
      {0, 0, 1, SheetSpot{1, 2}},  {0, 2, 1, SheetSpot{2, 1}}, {3, 1, 2, SheetSpot{4, 3}},
      {9, 1, 1, SheetSpot{10, 3}}, {9, 2, 1, std::nullopt},    {9, 2, 3, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(nextFreeLabel(sheets(c.row, c.column, c.pages)), c.next) << c.row << c.column;
  EXPECT_EQ(nextFreeLabel(ReportDocument{}), std::nullopt);
}
