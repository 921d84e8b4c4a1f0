// Every export opens in a real consumer, and the PDF puts each label where
// the stock's geometry says, measured from the paper's edge.

#include "core/ErrorReporter.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "output/PageWriter.h"
#include "support/FileSizeLimit.h"
#include "support/PracticeDb.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <pugixml.hpp>

#include <cstring>

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::FileSizeLimit;
using stelvan::testing::TempFolder;

namespace {

// A single stock, 3 across and 10 down, so 30 labels a sheet. Each label is 2.625 inches wide, on
// a 2.75-inch horizontal and a 1-inch vertical pitch, with a 0.1875-inch side margin and a
// 0.5-inch top margin. The expected positions in the tests below are worked from these values.
const QByteArray kCatalogue =
    "<?xml version=\"1.0\"?>\n<Data><Label><Id>1</Id><Brand>Test</Brand><Number>5160</Number><Width>2.625</Width>"
    "<Height>0.5</Height><NumAcross>3</NumAcross><NumDown>10</NumDown><HPitch>2.75</HPitch><VPitch>1</VPitch>"
    "<SMargin>0.1875</SMargin><TMargin>0.5</TMargin><Type>Address</Type></Label></Data>\n";

// Returns the program's standard output, or an empty array if it does not finish within 60 seconds
// or exits non-zero, so a missing or failing tool shows up as an empty result in the assertion
// that follows.
QByteArray run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

// Thirty-two labels "Pnn" on the 3 x 10 stock: a full sheet and two on the next.
struct Sheets : ::testing::Test {
  void SetUp() override {
    // A database that did not open fails the fixture before any test body runs.
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    // The catalogue goes into the folder the job is given as its application path.
    dir.write(QStringLiteral("Labels.xml"), kCatalogue);
    // Rows 1 to 32 differ only in the last name, zero-padded to two digits so every label's first
    // word has the same "Pnn," shape the tests match.
    for (int i = 1; i <= 32; ++i)
      db.insert(u"Identfil"_s,
                {u"PtNum"_s, u"LastNam"_s, u"FirstNam"_s, u"Address1"_s, u"City"_s, u"State"_s, u"ZIP"_s},
                {i, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Zoë"), u"1 Elm St"_s,
                 u"Reno"_s, u"NV"_s, u"89501"_s});
    // The report is laid out once here, and most tests export this held document.
    doc = runReport(*report());
  }
  // The same job again, for a run of its own.
  std::unique_ptr<LabelReport> report() {
    LabelJob job;
    job.appPath = dir.path();
    job.stock = QStringLiteral("1   Test");
    // 8.5 inches in twips, at 1440 twips to the inch.
    job.printer.printableWidth = 8.5 * 1440;
    // Last name first gives each label's first line as "Pnn, " followed by the first name.
    job.print.lastNameFirst = true;
    QList<qint64> all;
    for (int i = 1; i <= 32; ++i) all << i;
    // The source is kept in the fixture because the report is handed only its raw pointer. Calling
    // report() again replaces the source, so a report made earlier must not be run after that.
    picked = std::make_unique<KeyListSource>(all);
    return std::make_unique<LabelReport>(job, db.db(), picked.get(), reporter);
  }
  // Members are built in declaration order, so ui is declared before the reporter constructed from
  // it.
  stelvan::testing::PracticeDb db{"sqlite"};
  TempFolder dir;
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
  std::unique_ptr<KeyListSource> picked;
  ReportDocument doc;
};

}  // namespace

TEST_F(Sheets, PdfPutsEveryLabelAtItsPlace) {
  // 32 labels at 30 a sheet make two pages.
  ASSERT_EQ(doc.pages.size(), 2u);
  const QString pdf = dir.file(QStringLiteral("labels.pdf"));
  ASSERT_TRUE(exportPdf(doc, pdf).ok());
  const QByteArray info = run(QStringLiteral("pdfinfo"), {pdf});
  EXPECT_TRUE(QString::fromUtf8(info).contains(QRegularExpression(QStringLiteral("Pages: +2\n"))));
  // 612 x 792 points is 8.5 x 11 inches at 72 points to the inch.
  EXPECT_TRUE(info.contains("612 x 792 pts"));

  const QString bbox =
      QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  // Matches each label's first word, "Pnn,", and captures its left, top and bottom edges and its
  // number.
  const QRegularExpression word(
      QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">P([0-9]+),</word>"));
  int found = 0;
  for (auto m = word.globalMatch(bbox); m.hasNext();) {
    const auto w = m.next();
    // n counts from zero, so label 31 has n = 30 and onPage = 0: the top-left cell of the second
    // page.
    const int n = w.captured(4).toInt() - 1;
    const int onPage = n % 30;
    // x is the side margin, plus the column times the horizontal pitch, plus a further 0.1875
    // inch. For label 5, onPage is 4, so the column is 1 and x = (0.1875 + 2.75 + 0.1875) x 72 =
    // 225 points.
    const double x = (0.1875 + 2.75 * (onPage % 3) + 0.1875) * 72;
    // onPage / 3 is integer division, giving the row, and 90/1440 is a 90-twip inset of 1/16 inch.
    // For label 5 the row is 1, so y = (0.5 + 1 + 0.0625) x 72 = 112.5 points.
    const double y = (0.5 + onPage / 3 + 90.0 / 1440) * 72;
    EXPECT_NEAR(w.captured(1).toDouble(), x, 0.5) << "label " << n + 1;
    // The glyph box of the first line starts at the text box's top.
    EXPECT_NEAR(w.captured(2).toDouble(), y, 0.5) << "label " << n + 1;
    ++found;
  }
  // All 32 must have matched, so a label whose first word no longer fits the pattern fails here
  // instead of going unchecked.
  EXPECT_EQ(found, 32);
}

TEST_F(Sheets, HtmlIsOneParsableFileWithEveryLabel) {
  const QString html = dir.file(QStringLiteral("labels.html"));
  ASSERT_TRUE(exportHtml(doc, html).ok());
  pugi::xml_document parsed;
  // parse_doctype lets pugixml accept the doctype; a file that is not well-formed XML fails here.
  ASSERT_TRUE(parsed.load_file(html.toLocal8Bit().constData(), pugi::parse_default | pugi::parse_doctype));
  // One page div for each sheet.
  EXPECT_EQ(parsed.select_nodes("//div[@class='page']").size(), 2u);
  const auto labels = parsed.select_nodes("//pre");
  ASSERT_EQ(labels.size(), 32u);
  // A browser drops the newline that follows the tag, so the label keeps its own first line.
  EXPECT_STREQ(labels.first().node().child_value(), "\nP01, Zoë\n1 Elm St\nReno, NV 89501\n");
  const std::string head = parsed.select_node("//style").node().child_value();
  // The page is the stock's 8.5 x 11 inches with no margin, so the cell offsets below are measured
  // from the paper's edge.
  EXPECT_NE(head.find("@page{size:612.00pt 792.00pt;margin:0}"), std::string::npos) << head;
  const std::string style = parsed.select_node("//div[@class='cell']").node().attribute("style").value();
  // First cell worked from the catalogue: left 0.1875 x 72 = 13.5, top 0.5 x 72 = 36, width 2.625
  // x 72 = 189, and a height of 72, which is the 1-inch vertical pitch rather than the 0.5-inch
  // label height.
  EXPECT_EQ(style, "left:13.50pt;top:36.00pt;width:189.00pt;height:72.00pt");
}

TEST_F(Sheets, XlsxReadsBackCellByCell) {
  const QString xlsx = dir.file(QStringLiteral("labels.xlsx"));
  ASSERT_TRUE(exportXlsx(doc, xlsx).ok());
  const QByteArray sheet =
      run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
  pugi::xml_document s;
  ASSERT_TRUE(s.load_buffer(sheet.constData(), sheet.size()));
  // Rows are written as they come, so each cell holds its own text.
  auto cell = [&](const char* ref) -> std::string {
    // local-name() matches elements whatever namespace prefix the workbook gives them.
    const auto c = s.select_node((std::string("//*[local-name()='c'][@r='") + ref + "']").c_str()).node();
    // Any cell present must be an inline string; a missing cell is read as the empty string.
    EXPECT_TRUE(!c || std::string(c.attribute("t").value()) == "inlineStr") << ref;
    return c ? c.select_node("*[local-name()='is']/*[local-name()='t']").node().child_value() : std::string();
  };
  EXPECT_EQ(cell("A1"), "P01, Zoë\n1 Elm St\nReno, NV 89501");  // no blank line around the label's lines
  // C10 holds the thirtieth label: row 10, third column.
  EXPECT_EQ(cell("C10").substr(0, 3), "P30");
  EXPECT_EQ(cell("A11").substr(0, 3), "P31");  // the second sheet follows the first
  // The second sheet holds only labels 31 and 32, so its third column is absent.
  EXPECT_EQ(cell("C11"), "");

  // Printed from the spreadsheet: each row the step down to the next label (an inch), the stock's Letter
  // paper at its own size, and one page break, where the second sheet starts.
  const auto row1 = s.select_node("//*[local-name()='row'][@r='1']").node();
  // 72 points is one inch.
  EXPECT_EQ(std::string(row1.attribute("ht").value()), "72") << row1.attribute("ht").value();
  EXPECT_EQ(std::string(s.select_node("//*[local-name()='pageSetup']").node().attribute("paperSize").value()), "1");
  // Without fit-to-page, the sheet prints at its own size instead of being scaled.
  EXPECT_FALSE(s.select_node("//*[local-name()='pageSetUpPr'][@fitToPage='1']"));
  const auto breaks = s.select_nodes("//*[local-name()='rowBreaks']/*[local-name()='brk']");
  ASSERT_EQ(breaks.size(), 1u);
  // id 10 puts the break between the tenth and the eleventh row.
  EXPECT_EQ(std::string(breaks.first().node().attribute("id").value()), "10");
  // The label's own font on its cell.
  const QByteArray styles = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/styles.xml")});
  // Either font name is accepted.
  EXPECT_TRUE(styles.contains("Liberation Sans") || styles.contains("Arial")) << styles.left(400).toStdString();
}

TEST_F(Sheets, RtfIsBalancedAndHoldsTheLabelsInPlace) {
  const QString rtf = dir.file(QStringLiteral("labels.rtf"));
  ASSERT_TRUE(exportRtf(doc, rtf).ok());
  const QByteArray bytes = TempFolder::read(rtf);
  int depth = 0;
  // Tracks brace depth, skipping the character after each backslash so escaped braces and
  // backslashes do not count.
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\\') {
      ++i;
      continue;
    }
    depth += bytes[i] == '{' ? 1 : bytes[i] == '}' ? -1 : 0;
    // The depth never drops below zero and ends at zero, so every group closes in order.
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
  // 12240 x 15840 twips is 8.5 x 11 inches.
  EXPECT_TRUE(bytes.contains("\\paperw12240\\paperh15840"));
  // Worked from the catalogue, in twips: posx 540 = 0.1875 + 0.1875 inch, posy 810 = 0.5 inch +
  // 90, absw 3510 = 2.625 - 0.1875 inch, and absh -720, where a negative RTF height means exactly
  // 0.5 inch, the label height.
  EXPECT_TRUE(bytes.contains("\\posx540\\posy810\\absw3510\\absh-720"));  // first label's text box, kept in its cell
  EXPECT_TRUE(bytes.contains("P01, Zo\\u235?\\line 1 Elm St"));
  EXPECT_EQ(bytes.count("\\sect\\sectd"), 1);  // a section per sheet: a page of its own in every word processor
  // No hard page breaks are used.
  EXPECT_EQ(bytes.count("\\page"), 0);
}

namespace {

// Where the first word of a PDF's first page starts, in points from the top left, and its page count.
struct FirstWord {
  // -1 coordinates and 0 pages mark "nothing found", so a failed conversion fails the comparisons.
  double x = -1, y = -1;
  std::string text;
  int pages = 0;
};
// The page count comes from pdfinfo, and the first word from pdftotext -bbox limited to page one
// by -f 1 -l 1.
FirstWord firstWordOf(const QString& pdf) {
  FirstWord w;
  const QByteArray info = run(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch pages =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info));
  if (pages.hasMatch()) w.pages = pages.captured(1).toInt();
  const QString boxes = QString::fromUtf8(
      run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")}));
  const QRegularExpressionMatch word =
      QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"))
          .match(boxes);
  if (word.hasMatch()) {
    w.x = word.captured(1).toDouble();
    w.y = word.captured(2).toDouble();
    w.text = word.captured(3).toStdString();
  }
  return w;
}

}  // namespace

TEST_F(Sheets, WriterAndABrowserShowEachSheetOnAPageOfItsOwnWhereThePdfPutsIt) {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  // The test is skipped, not failed, when either program is missing.
  if (office.isEmpty() || browser.isEmpty()) GTEST_SKIP() << "LibreOffice and Chromium are not installed";
  const QString pdf = dir.file(QStringLiteral("labels.pdf"));
  ASSERT_TRUE(exportPdf(doc, pdf).ok());
  // The exported PDF is the reference: each converted output must match its page count, its first
  // word and that word's position.
  const FirstWord expected = firstWordOf(pdf);
  ASSERT_EQ(expected.pages, 2);

  const QString rtf = dir.file(QStringLiteral("labels.rtf"));
  ASSERT_TRUE(exportRtf(doc, rtf).ok());
  const QString converted = dir.file(QStringLiteral("converted"));
  QProcess writer;
  // A profile of its own in the temp folder keeps the conversion away from any existing user
  // profile.
  writer.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profile")),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                        QStringLiteral("--outdir"), converted, rtf});
  // Three minutes is allowed for a cold start and the conversion.
  ASSERT_TRUE(writer.waitForFinished(180000));
  const FirstWord inWriter = firstWordOf(converted + QStringLiteral("/labels.pdf"));

  const QString html = dir.file(QStringLiteral("labels.html"));
  ASSERT_TRUE(exportHtml(doc, html).ok());
  const QString printed = dir.file(QStringLiteral("printed.pdf"));
  QProcess chromium;
  // --no-pdf-header-footer keeps the browser's own header and footer text out of the PDF, where it
  // would otherwise be the first word found.
  chromium.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                           QStringLiteral("--disable-gpu"), QStringLiteral("--no-pdf-header-footer"),
                           QStringLiteral("--user-data-dir=") + dir.file(QStringLiteral("browser")),
                           QStringLiteral("--print-to-pdf=") + printed, QUrl::fromLocalFile(html).toString()});
  ASSERT_TRUE(chromium.waitForFinished(180000));
  const FirstWord inBrowser = firstWordOf(printed);

  // Both programs must land within 2 points of the exported PDF.
  for (const auto& [program, got] : {std::pair{"Writer", inWriter}, std::pair{"Chromium", inBrowser}}) {
    EXPECT_EQ(got.pages, expected.pages) << program;
    EXPECT_EQ(got.text, expected.text) << program;
    EXPECT_NEAR(got.x, expected.x, 2.0) << program;
    EXPECT_NEAR(got.y, expected.y, 2.0) << program;
  }
}

namespace {

// Every word of a PDF where it starts, in points from its page's top left, page by page.
struct PlacedWord {
  int page = 0;
  double x = 0, y = 0;
  QString text;
};
// Splits the pdftotext output at each page element. The part before the first one is the header
// and is skipped, so index p is the page number counted from 1.
std::vector<PlacedWord> wordsOf(const QString& pdf) {
  std::vector<PlacedWord> words;
  const QString boxes = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, u"-"_s}));
  const QStringList pages = boxes.split(QStringLiteral("<page "));
  for (qsizetype p = 1; p < pages.size(); ++p) {
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (const QRegularExpressionMatch& m : word.globalMatch(pages[p]))
      words.push_back({static_cast<int>(p), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
  }
  return words;
}

}  // namespace

// Printed from Calc, the workbook is the stock at its own size: every line of every label begins within a
// millimetre of where the PDF export puts it, each sheet of labels on a page of its own.
TEST_F(Sheets, CalcPrintsTheWorkbookWhereThePdfPutsEveryLabel) {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  const QString pdf = dir.file(QStringLiteral("labels.pdf"));
  ASSERT_TRUE(exportPdf(doc, pdf).ok());
  const QString xlsx = dir.file(QStringLiteral("labels.xlsx"));
  ASSERT_TRUE(exportXlsx(doc, xlsx).ok());
  const QString converted = dir.file(QStringLiteral("converted"));
  QProcess calc;
  calc.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.file(QStringLiteral("profile")),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), converted, xlsx});
  ASSERT_TRUE(calc.waitForFinished(180000));
  const std::vector<PlacedWord> expected = wordsOf(pdf);
  const std::vector<PlacedWord> printed = wordsOf(converted + QStringLiteral("/labels.pdf"));
  // Both PDFs must hold the same number of words, so they can be compared pair by pair in order.
  ASSERT_EQ(printed.size(), expected.size());
  // One millimetre in points, about 2.83.
  constexpr double kMillimetre = 72 / 25.4;
  int lines = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const PlacedWord& want = expected[i];
    const PlacedWord& got = printed[i];
    ASSERT_EQ(got.text, want.text) << "word " << i;
    EXPECT_EQ(got.page, want.page) << want.text.toStdString();
    EXPECT_NEAR(got.y, want.y, kMillimetre) << want.text.toStdString();
    // A word at the same height as the one before it is not the first on its line, so only its
    // height is checked.
    if (i > 0 && expected[i - 1].y == want.y) continue;  // within a line the programs space words their own way
    EXPECT_NEAR(got.x, want.x, kMillimetre) << want.text.toStdString();
    ++lines;
  }
  // Each label has three lines (name, street, city), so 32 labels give 96 line starts.
  EXPECT_EQ(lines, 32 * 3);
}

TEST_F(Sheets, TextHonoursDelimitersEncodingAndBlankLines) {
  const QString txt = dir.file(QStringLiteral("labels.txt"));
  // The fourth flag set to true drops the empty second address line, so the first line has no
  // empty field between the street and the city.
  ASSERT_TRUE(exportText(doc, txt, {QStringLiteral("|"), QStringLiteral("<<page>>"), false, true}).ok());
  // SkipEmptyParts drops blank lines, so the count covers content lines only.
  const QStringList lines = QString::fromUtf8(TempFolder::read(txt)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // 32 labels and one page marker, which follows the thirtieth label at index 30.
  ASSERT_EQ(lines.size(), 33);
  EXPECT_EQ(lines[0], QStringLiteral("P01, Zoë|1 Elm St|Reno, NV 89501"));
  EXPECT_EQ(lines[30], QStringLiteral("<<page>>"));

  // Comma-delimited it is a data file: a row per label in fixed columns (the missing second address line
  // keeps its column), a field holding a comma quoted so a spreadsheet keeps it whole, no trailing field
  // and no row between sheets; a file named .csv is comma-separated whatever delimiter was left in place.
  const QString csv = dir.file(QStringLiteral("labels.csv"));
  ASSERT_TRUE(exportText(doc, csv, {QStringLiteral(" "), QStringLiteral("<<page>>"), false, false, true}).ok());
  const QStringList rows = QString::fromUtf8(TempFolder::read(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // A header row and 32 label rows, with none between the sheets, so rows[n] is label n.
  ASSERT_EQ(rows.size(), 33);
  EXPECT_EQ(rows[0], QStringLiteral("Name,Address 1,Address 2,\"City, State ZIP\""));
  // Each field that holds a comma is quoted.
  EXPECT_EQ(rows[1], QStringLiteral("\"P01, Zoë\",1 Elm St,,\"Reno, NV 89501\""));
  EXPECT_EQ(rows[31], QStringLiteral("\"P31, Zoë\",1 Elm St,,\"Reno, NV 89501\""));

  // The third flag set to true writes UTF-16 little-endian, marked by the FF FE byte order mark.
  // The fourth flag set to false keeps the empty second address line, hence the double semicolon.
  ASSERT_TRUE(exportText(doc, txt, {QStringLiteral(";"), QStringLiteral(" "), true, false}).ok());
  const QByteArray utf16 = TempFolder::read(txt);
  ASSERT_TRUE(utf16.startsWith("\xFF\xFE"));
  // The two mark bytes are skipped and the rest is read as UTF-16 code units.
  EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData() + 2), (utf16.size() - 2) / 2)
                  .startsWith(QStringLiteral("P01, Zoë;1 Elm St;;Reno, NV 89501\r\n")));

  // No delimiter: each label as it reads, a line each, one blank line between labels (whatever blank lines
  // the label ends in, kept or not).
  for (const bool suppress : {true, false}) {
    // The expected bytes are UTF-8. Each line ends in CRLF, and exactly one empty line separates
    // labels, whichever way the flag is set.
    ASSERT_TRUE(exportText(doc, txt, {QString(), QStringLiteral(" "), false, suppress}).ok());
    EXPECT_TRUE(TempFolder::read(txt).startsWith("P01, Zo\xC3\xAB\r\n1 Elm St\r\nReno, NV 89501\r\n\r\nP02"))
        << TempFolder::read(txt).left(60).toStdString();
  }
}

// What a file says, without what differs from one run to the next: the PDF's creation time, the
// workbook's zip dates (its worksheets are compared instead).
QByteArray comparable(const QString& file) {
  // For a workbook only the first worksheet is compared, read through unzip.
  if (file.endsWith(QLatin1String(".xlsx")))
    return run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
  QByteArray bytes = TempFolder::read(file);
  // Latin-1 maps each byte to one character and back, so removing the creation date leaves every
  // other byte unchanged.
  if (file.endsWith(QLatin1String(".pdf")))
    bytes =
        QString::fromLatin1(bytes).remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)"))).toLatin1();
  return bytes;
}

TEST_F(Sheets, AStreamedFileIsTheHeldFilePageForPage) {
  for (const char* format : {"pdf", "html", "rtf", "xlsx", "txt"}) {
    const QString held = dir.file(QStringLiteral("held.") + QLatin1String(format));
    const QString streamed = dir.file(QStringLiteral("streamed.") + QLatin1String(format));
    ASSERT_TRUE(exportByExtension(doc, held).ok()) << format;
    // The streaming writer takes pages as the report produces them, instead of from a held
    // document.
    const Result<std::unique_ptr<PageWriter>> made = writerByExtension(streamed, {});
    ASSERT_TRUE(made) << format;
    PageWriter* writer = made->get();
    // A fresh report, because the one made in SetUp has already been run.
    const std::unique_ptr<LabelReport> again = report();
    ReportDocument laidOut;
    ASSERT_TRUE(writePages(*writer,
                           [&](PageSink& pages) {
                             // runReport feeds each page to the sink, and returning true tells
                             // writePages that the run completed.
                             laidOut = runReport(*again, {}, pages);
                             return true;
                           })
                    .ok())
        << format;
    // Nothing is held, but the page and label counts are still kept.
    EXPECT_TRUE(laidOut.pages.empty()) << "a streamed run holds no pages";
    EXPECT_EQ(laidOut.pageCount, 2);
    EXPECT_EQ(laidOut.labelCount, 32);
    const QByteArray expected = comparable(held);
    // An empty reference is rejected first, since two empty results would otherwise compare equal.
    ASSERT_FALSE(expected.isEmpty()) << format;
    EXPECT_EQ(comparable(streamed), expected) << format;
  }
}

TEST_F(Sheets, AJobThatFindsNothingOrFailsLeavesTheEarlierFile) {
  const QString txt = dir.file(QStringLiteral("labels.txt"));
  dir.write(QStringLiteral("labels.txt"), "the earlier labels");
  const std::unique_ptr<PageWriter> writer = textWriter(txt, {});
  // writePages still reports success when the callback returns false, but leaves the earlier file
  // untouched.
  EXPECT_TRUE(writePages(*writer, [&](PageSink& pages) {
                runReport(*report(), {}, pages);
                return false;  // as a run whose source failed part-way says
              }).ok());
  EXPECT_EQ(TempFolder::read(txt), "the earlier labels");
  // Only the target matches labels.txt*, hidden files included, so no temporary file is left
  // beside it.
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("labels.txt*")}, QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Sheets, AnUnwritablePlaceIsAnErrorNamingTheFile) {
  const QString bad = dir.file(QStringLiteral("missing/folder/labels.html"));
  const Outcome e = exportByExtension(doc, bad);
  ASSERT_FALSE(e.ok());
  // Both the reason text and the file field carry the full path.
  EXPECT_TRUE(e->reason.contains(bad));
  EXPECT_EQ(e->file, bad);
  // An extension with no exporter is refused.
  EXPECT_FALSE(exportByExtension(doc, dir.file(QStringLiteral("labels.doc"))).ok());
}

namespace {

// A disk that fills up after `room` bytes.
class FillingDisk final : public QBuffer {
 public:
  // The buffer is opened at construction, so it can be written to straight away.
  explicit FillingDisk(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

 protected:
  qint64 writeData(const char* data, qint64 length) override {
    // Writes only what still fits. With room 2000 and 1990 bytes held, a 50-byte write stores 10;
    // the next write, with nothing left, returns -1, the write error.
    const qint64 fits = std::min(length, room_ - size());
    return fits <= 0 ? -1 : QBuffer::writeData(data, fits);
  }

 private:
  qint64 room_;
};

}  // namespace

TEST_F(Sheets, APdfThatCannotBeWrittenWholeIsAnError) {
  FillingDisk full(2000);
  // 2000 bytes cannot hold the whole PDF, so writePdf returns false.
  EXPECT_FALSE(writePdf(doc, full));
  FillingDisk roomy(10 * 1000 * 1000);
  EXPECT_TRUE(writePdf(doc, roomy));
  EXPECT_TRUE(roomy.data().startsWith("%PDF"));

  // Exporting over an existing file replaces it with a whole PDF, from the %PDF header to the
  // %%EOF trailer.
  const QString pdf = dir.file(QStringLiteral("labels.pdf"));
  dir.write(QStringLiteral("labels.pdf"), "the earlier labels");
  ASSERT_TRUE(exportPdf(doc, pdf).ok());
  EXPECT_TRUE(TempFolder::read(pdf).startsWith("%PDF"));
  EXPECT_TRUE(TempFolder::read(pdf).trimmed().endsWith("%%EOF"));
}

TEST_F(Sheets, AFileThatFillsTheDiskIsRefusedWithTheSystemsReason) {
  // The expected reason is the system's text for EFBIG, the error a write past the process's
  // file-size limit gets.
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  for (const char* format : {"pdf", "html", "rtf", "xlsx", "txt", "csv"}) {
    const QString name = QStringLiteral("labels.") + QLatin1String(format);
    const QString file = dir.file(name);
    dir.write(name, "the earlier labels");
    Outcome e;
    {
      // The limit object lives only in this block, so it is gone before the checks read the files.
      const FileSizeLimit limit(512);
      ASSERT_TRUE(limit.set());
      e = exportByExtension(doc, file);
    }
    ASSERT_FALSE(e.ok()) << format;
    EXPECT_EQ(e->reason, QStringLiteral("Cannot write %1: %2").arg(file, tooLarge)) << format;
    // A refused export leaves the earlier file as it was.
    EXPECT_EQ(TempFolder::read(file), "the earlier labels") << format;
    // Neither a visible nor a hidden temporary copy remains beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList({name + u'*', u'.' + name + u'*'}, QDir::Files | QDir::Hidden).size(), 1)
        << format;
  }
}

namespace {

// One label per sheet on `sheets` sheets of `rows` rows.
ReportDocument tallSheets(int sheets, int rows, const QString& text) {
  // Built by hand, with one item on each page and rowsPerPage rows on every sheet, so row numbers
  // can be pushed far past what one worksheet holds.
  ReportDocument d;
  d.pageWidth = Length::inches(8.5);
  d.pageHeight = Length::inches(11);
  d.rowsPerPage = rows;
  d.fonts.push_back(FontSpec{});
  for (int p = 0; p < sheets; ++p) {
    ReportItem item;
    item.text = text;
    d.pages.push_back({{item}});
  }
  return d;
}

// unzip -Z1 lists the archive's part names, one per line.
QStringList workbookParts(const QString& xlsx) {
  return QString::fromUtf8(run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), xlsx})).split(QLatin1Char('\n'));
}

}  // namespace

TEST_F(Sheets, XlsxKeepsEveryLabelOrRefusesAndSaysWhy) {
  const QString xlsx = dir.file(QStringLiteral("big.xlsx"));
  // A run killed earlier left its hidden part behind: the next run replaces it and leaves nothing beside the file.
  dir.write(QStringLiteral(".big.xlsx.part"), "half a workbook");
  // Three pages of 600,000 rows carry the third page's label past the 1,048,576 rows a worksheet
  // holds. The text also contains a NUL, which XML cannot carry.
  ASSERT_TRUE(exportXlsx(tallSheets(3, 600000, QString::fromUtf8("A\0B", 3)), xlsx).ok());
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral(".big.xlsx.part"))));
  const QStringList parts = workbookParts(xlsx);
  EXPECT_TRUE(parts.contains(QStringLiteral("xl/worksheets/sheet2.xml")));  // row 1,200,001 goes on a second sheet
  EXPECT_FALSE(parts.contains(QStringLiteral("xl/worksheets/sheet3.xml")));
  const QByteArray first =
      run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
  EXPECT_TRUE(first.contains("<t>AB</t>"));  // the NUL dropped, the text after it kept

  const QByteArray before = TempFolder::read(xlsx);
  // A cell text of 40,000 characters is over the 32,767 a cell holds, so the export is refused.
  const Outcome e = exportXlsx(tallSheets(1, 10, QString(40000, QLatin1Char('x'))), xlsx);
  ASSERT_FALSE(e.ok());
  EXPECT_TRUE(e->reason.contains(QStringLiteral("32,767"))) << e->reason.toStdString();
  // The earlier workbook stays as it was.
  EXPECT_EQ(TempFolder::read(xlsx), before);
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral(".big.xlsx.part"))));
}

TEST_F(Sheets, EveryExportKeepsTheTargetsModeAndWritesThroughALink) {
  for (const QString& ext : {u"pdf"_s, u"html"_s, u"xlsx"_s, u"rtf"_s, u"txt"_s}) {
    const QString own = dir.file(QStringLiteral("own.") + ext);
    dir.write(QStringLiteral("own.") + ext, "the earlier labels");
    // The file starts out readable and writable by its owner only.
    ASSERT_TRUE(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(exportByExtension(doc, own).ok()) << ext.toStdString();
    // Still the owner's alone.
    EXPECT_FALSE(QFileInfo(own).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) << ext.toStdString();
    EXPECT_NE(TempFolder::read(own), QByteArray("the earlier labels")) << ext.toStdString();

    const QString real = dir.file(QStringLiteral("real.") + ext), link = dir.file(QStringLiteral("link.") + ext);
    dir.write(QStringLiteral("real.") + ext, "the earlier labels");
    // link points at real.
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(exportByExtension(doc, link).ok()) << ext.toStdString();
    // The export writes through the link: the link stays a link, and the file it points to gets
    // the new content.
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << ext.toStdString();
    EXPECT_EQ(TempFolder::read(real), TempFolder::read(link)) << ext.toStdString();
    EXPECT_NE(TempFolder::read(real), QByteArray("the earlier labels")) << ext.toStdString();
  }
  // No .part file is left in the folder after all the exports.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".part")), QStringList());
}

TEST(RichExports, RtfAndWorkbooksKeepARichLabelsLook) {
  TempFolder dir;
  ReportDocument doc;
  doc.pageWidth = Length::inches(8.5);
  doc.pageHeight = Length::inches(11);
  doc.columns = 3;
  doc.rowsPerPage = 10;
  doc.fonts.push_back(FontSpec{});
  ReportItem label;
  label.cellX = Length::inches(0.1875);
  label.cellY = Length::inches(0.5);
  label.cellWidth = Length::inches(2.625);
  label.cellHeight = Length::inches(1);
  // The text box sits 90 twips inside the cell on both axes. In twips, posx = 270 + 90 = 360 and
  // posy = 720 + 90 = 810, the values checked below.
  label.textX = label.cellX + Length::twips(90);
  label.textY = label.cellY + Length::twips(90);
  label.textWidth = Length::inches(2.5);
  label.textHeight = Length::inches(0.9);
  label.isRtf = true;
  // A centred bold paragraph in the font table's serif font, then an italic paragraph in colour 1,
  // which is red 192, green 0, blue 0.
  label.rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}{\\colortbl;\\red192\\green0\\blue0;}"
      "\\pard\\qc\\f0\\fs20{\\b Ann Adams}\\par\\pard{\\i\\cf1 Acct 1}\\par}";
  // The plain text goes alongside the RTF.
  label.text = QStringLiteral("Ann Adams\nAcct 1");
  doc.pages.push_back({{label}});

  const QString rtf = dir.file(QStringLiteral("rich.rtf"));
  ASSERT_TRUE(exportRtf(doc, rtf).ok());
  const QByteArray r = TempFolder::read(rtf);
  EXPECT_TRUE(r.contains("Liberation Serif;}"));
  EXPECT_TRUE(r.contains("\\red192\\green0\\blue0;"));
  // Both paragraphs stand in the label's frame, centred and bold, then italic and red.
  EXPECT_EQ(r.count("\\pvpg\\phpg\\posx360\\posy810"), 2);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("\\\\qc[^}]*\\\\b [^}]*Ann Adams")).match(QString::fromLatin1(r)).hasMatch());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\\\\i\\\\cf1 Acct 1")).match(QString::fromLatin1(r)).hasMatch());

  const QString xlsx = dir.file(QStringLiteral("rich.xlsx"));
  ASSERT_TRUE(exportXlsx(doc, xlsx).ok());
  const QByteArray sheet =
      run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
  pugi::xml_document parsed;
  ASSERT_TRUE(parsed.load_buffer(sheet.constData(), sheet.size()));
  const auto runs = parsed.select_nodes("//*[local-name()='c'][@r='A1']//*[local-name()='r']");
  // One rich-text run for each paragraph.
  ASSERT_EQ(runs.size(), 2u);
  const auto first = runs[0].node();
  EXPECT_TRUE(first.select_node("*[local-name()='rPr']/*[local-name()='b']"));
  EXPECT_STREQ(first.select_node("*[local-name()='rPr']/*[local-name()='rFont']").node().attribute("val").value(),
               "Liberation Serif");
  // The first run keeps the paragraph break as a trailing newline.
  EXPECT_STREQ(first.select_node("*[local-name()='t']").node().child_value(), "Ann Adams\n");
  const auto second = runs[1].node();
  EXPECT_TRUE(second.select_node("*[local-name()='rPr']/*[local-name()='i']"));
  // FFC00000 is the colour table's 192, 0, 0 as opaque ARGB; C0 is 192.
  EXPECT_STREQ(second.select_node("*[local-name()='rPr']/*[local-name()='color']").node().attribute("rgb").value(),
               "FFC00000");
  EXPECT_STREQ(second.select_node("*[local-name()='t']").node().child_value(), "Acct 1");
}
