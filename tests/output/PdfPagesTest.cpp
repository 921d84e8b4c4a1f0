// Composed labels and templates' paragraphs go to PDF through our own writer; every page must look as the
// painter path draws it, and read back as the same text.

#include "output/PdfPages.h"
#include "report/Barcode.h"
#include "richtext/RichLines.h"
#include "richtext/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "support/Printers.h"
#include "support/RenderedPdf.h"

using namespace Qt::StringLiterals;
using namespace stelvan;
using stelvan::testing::farDots;
using stelvan::testing::renderedPdfPage;

namespace {

// Checks that PdfPages, fed by replayPages, writes the same pages that paintReport draws through
// QPdfWriter. The pages must match dot for dot when rendered, pdftotext must read back the
// expected text, and qpdf --check must pass. Sheet lays out composed labels from kLabels after two
// skipped positions, some with barcodes. Templates lays out parsed RTF templates as paragraphs.
// Both go through runReport, and expectPaintedPages compares the two writers' files. A last test
// gives PdfPages a device that runs out of room and expects finish to fail with the device's own
// error.
struct Label {
  QString text;
  QString font = u"Liberation Sans"_s;
  double points = 11;
  BarcodeKind barcode = BarcodeKind::None;
};

// Labels of every kind the composed path draws, on a 3 x 4 sheet over two pages after two used positions:
// kerned and accented Latin, Hebrew, CJK from a fallback face, a face with CFF outlines (drawn as shapes),
// a word shrunk to fit its label, stacked marks (clipped), barcodes beside and below the text.
const std::vector<Label> kLabels = {
    {u"AVA Tower\n1 Main St. WAVE Yo"_s},
    {u"Dr. Wälti-Ørsted\nZürich 8001"_s, u"Liberation Serif"_s, 12},
    {u"שלום עולם\nתל אביב"_s, u"DejaVu Sans"_s, 10},
    {u"山田 太郎\n東京都 千代田区"_s},
    {u"Nimbus Sans label\nCFF outlines"_s, u"Nimbus Sans"_s, 11},
    {u"Supercalifragilisticexpialidocious-Worthington-Smythe"_s, u"Liberation Sans"_s, 14},
    {u"Stacked e\u0301\u0301\u0301\u0301\u0301\u0301\nmarks"_s},
    {u"Mary Major\n12 Elm St"_s, u"Liberation Sans"_s, 9, BarcodeKind::QrCode},
    {u"John Q Public\nSpringfield"_s, u"Liberation Sans"_s, 8, BarcodeKind::Code128},
    {u"Last of the first page"_s, u"Liberation Mono"_s, 10},
    {u"Next page\nsecond line"_s, u"Liberation Sans"_s, 12, BarcodeKind::DataMatrix},
    {u"Ångström Ñandú Œuvre"_s, u"DejaVu Sans"_s, 10},
    {u"The last label"_s},
};

// Three labels across a letter sheet, `rows` down a page.
void setSheet(Report& report, int rows) {
  // The same grid serves both reports; only the number of rows a page changes between Sheet and
  // Templates.
  report.columnCount = 3;
  report.printWidth = Length::inches(8);
  report.columnSpacing = Length::inches(0.125);
  report.detailHeight = Length::inches(1.5);
  report.marginLeft = Length::inches(0.25);
  report.marginTop = Length::inches(0.5);
  report.maxRowsPerPage = rows;
  // The label's offsets are in twips, so 90 twips is 1/16 inch at 1440 twips to the inch.
  report.mainLabel.left = Length::twips(90);
  report.mainLabel.top = Length::twips(90);
  report.mainLabel.width = Length::inches(2.4);
  report.mainLabel.height = Length::inches(1.2);
}

class Sheet final : public Report {
 public:
  // Four rows of three give twelve positions a page: two skipped positions plus 13 labels take 15,
  // so the run spills onto a second page, as the composed test asserts.
  Sheet() { setSheet(*this, 4); }
  // Records 1 to 15 are data and eof comes when n_ reaches 16; records 1 and 2 are the used
  // positions, and records 3 to 15 map onto kLabels[0] to kLabels[12].
  void fetchData(bool& eof) override { eof = ++n_ > static_cast<int>(kLabels.size()) + 2; }
  LayoutAction detailFormat() override {
    if (n_ <= 2) return LayoutAction::SkipPosition;  // a used sheet
    const Label& label = kLabels[static_cast<size_t>(n_ - 3)];
    mainLabel.text = label.text;
    mainLabel.font.name = label.font;
    mainLabel.font.points = label.points;
    // mainLabel outlives each record, so the barcode is cleared first; otherwise a QR code from
    // one label would be drawn again on the next label without one.
    mainLabel.barcode = nullptr;
    if (label.barcode != BarcodeKind::None) {
      // Every barcode encodes the same value. An empty result leaves the label without a barcode,
      // which the test then catches through labelsWithoutBarcode.
      const auto symbol = encodeBarcode(label.barcode, u"ACCT-000123"_s);
      if (symbol) mainLabel.barcode = *symbol;
    }
    return LayoutAction::PrintAndMoveOn;
  }
  bool carriesBarcodes() const override { return true; }

 private:
  int n_ = 0;
};

// Template labels of every formatting the paragraph path takes: colours, backgrounds, underlines and
// strike-outs, raised and lowered text, alignments, indents, line heights, Hebrew and CJK, a label that
// runs past its foot (clipped), and the practice's own templates.
const char* const kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 "
    "Times New Roman;}}{\\colortbl ;\\red160\\green32\\blue48;\\red70\\green80\\blue96;\\red255\\green230\\blue120;}\n";
// Each body is appended to kRtfHeader and ends with the brace that closes the header's opening
// group.
const char* const kRtfBodies[] = {
    "\\pard\\ql\\f0\\fs18\\b Dr. Maximilian-Alexander Featherstonehaugh\\b0\\par\n\\par\n12 Long Road\\line Building "
    "4\\par\n\\cf1\\fs14 Account 1234\\cf0\\fs18\\par\n}",
    "\\pard\\qc\\f0\\fs20 Centred \\b bold\\b0  and \\i italic\\i0\\par\n\\pard\\qr\\fs16 Right, \\ul "
    "underlined\\ulnone , "
    "\\strike struck\\strike0 , \\super sup\\nosupersub  and \\sub sub\\nosupersub\\par\n}",
    "\\pard\\qj\\f1\\fs18 Justified text that runs on long enough to wrap \\ul across\\cf2  more than\\cf0\\ulnone  "
    "one line"
    "\\par\n}",
    "\\pard\\ql\\sb120\\sa60\\f0\\fs16 Space before\\par\n\\pard\\li360\\fi-180 Hanging first line that is long "
    "enough to wrap\\par\n\\pard\\sl-300 Exactly\\line spaced\\par\n}",
    "\\pard\\ql\\f0\\fs18 \\u1513?\\u1500?\\u1493?\\u1501? Shalom\\par\n\\u23665?\\u30000? Tokyo\\par\n"
    "\\highlight3 marked\\highlight0  and \\cb1\\cf3 shaded\\cf0\\cb0  text\\par\n}",
    "\\pard\\ql\\f0\\fs28 A label too long\\par\nfor its height\\par\nruns past\\par\nits foot\\par\nand is "
    "cut\\par\nshort\\par\nby the\\par\nlabel's foot\\par\n}",
};

// An unreadable template file adds an empty byte array rather than being skipped, so it still
// meets the parse check. An RTF that fails to read or to hold as RichLines records a non-fatal
// failure and is dropped, so the rest still render.
std::vector<std::shared_ptr<const RichLines>> templateLabels() {
  QList<QByteArray> rtfs;
  for (const char* name : {"PatientLabels", "RecallLabels"}) {
    QFile file(QStringLiteral(STELVAN_APP_DATA "/Template/%1.rtf").arg(QLatin1String(name)));
    rtfs << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  }
  for (const char* body : kRtfBodies) rtfs << QByteArray(kRtfHeader) + body;
  std::vector<std::shared_ptr<const RichLines>> labels;
  for (const QByteArray& rtf : rtfs) {
    QTextDocument doc;
    if (!readRtf(rtf, doc) || !holdsAsRichLines(doc)) {
      ADD_FAILURE() << "not a template of paragraphs: " << rtf.constData();
      continue;
    }
    labels.push_back(std::make_shared<const RichLines>(richLinesOf(doc)));
  }
  return labels;
}

class Templates final : public Report {
 public:
  Templates() : labels_(templateLabels()) {
    // Two rows of three hold six labels a page; the two practice templates plus six bodies make
    // eight, which fills two pages.
    setSheet(*this, 2);
    mainLabel.isRtf = true;
  }
  // n_ runs 1 to 8 over the labels and eof comes at 9, so detailFormat's n_ - 1 stays inside
  // labels_.
  void fetchData(bool& eof) override { eof = ++n_ > static_cast<int>(labels_.size()); }
  LayoutAction detailFormat() override {
    mainLabel.lines = labels_[static_cast<size_t>(n_ - 1)];
    // The plain text is derived from the same lines, so the label's text matches what the
    // paragraphs draw.
    mainLabel.text = plainTextOf(*mainLabel.lines);
    return LayoutAction::PrintAndMoveOn;
  }
  LabelForm labelForm() const override { return LabelForm::Paragraphs; }

 private:
  std::vector<std::shared_ptr<const RichLines>> labels_;
  int n_ = 0;
};

// Waits at most 60 s, then merges stdout and stderr so a failing tool's complaint shows in the
// assertion message.
QString output(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Our writer's file and Qt's for the same pages: each page renders the same, and the file reads back as the
// labels' text and passes qpdf's check.
void expectPaintedPages(const ReportDocument& doc, const QStringList& texts) {
  // An ASSERT here leaves only this helper; the calling test goes on but is already marked failed.
  for (const char* tool : {"pdftoppm", "pdftotext", "qpdf"})
    ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " is not installed";
  QTemporaryDir dir;
  const QString ours = dir.filePath(u"ours.pdf"_s), painted = dir.filePath(u"painted.pdf"_s);
  {
    // The scope closes the file before pdftoppm and pdftotext read it.
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    PdfPages pdf(file);
    ASSERT_TRUE(replayPages(doc, pdf));
    ASSERT_TRUE(pdf.finish()) << qPrintable(pdf.whyNot());
  }
  {
    // Destroying the writer at the end of the scope ends its file. The page is sized in points
    // with no margins, so both files place everything at the same coordinates.
    QPdfWriter writer(painted);
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(doc.pageWidth.toPoints(), doc.pageHeight.toPoints()), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF()));
    ASSERT_TRUE(paintReport(writer, doc));
  }
  // Pages are numbered from 1 for the renderer.
  for (int page = 1; page <= doc.pageCount; ++page) {
    SCOPED_TRACE(::testing::Message() << "page " << page);
    const QImage mine = renderedPdfPage(ours, page, dir.filePath(u"ours%1"_s.arg(page)));
    const QImage theirs = renderedPdfPage(painted, page, dir.filePath(u"painted%1"_s.arg(page)));
    ASSERT_FALSE(mine.isNull());
    ASSERT_EQ(mine.size(), theirs.size());
    // The dot check runs both ways round, so stray ink in either file is counted.
    EXPECT_EQ(farDots(mine, theirs), 0);
    EXPECT_EQ(farDots(theirs, mine), 0);
  }

  // The "-" argument sends the text to stdout, which output() captures.
  const QString text = output(u"pdftotext"_s, {ours, u"-"_s});
  for (const QString& expected : texts)
    EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << " not in\n" << qPrintable(text);
  // It starts at -1 so that a qpdf that never reports an exit code cannot pass as 0.
  int checked = -1;
  const QString check = output(u"qpdf"_s, {u"--check"_s, ours}, &checked);
  EXPECT_EQ(checked, 0) << qPrintable(check);
}

TEST(PdfPages, ComposedLabelsLookAsThePainterDrawsThem) {
  Sheet run;
  ReportRunOptions options;
  const ReportDocument doc = runReport(run, options);
  ASSERT_EQ(doc.pageCount, 2);
  ASSERT_EQ(doc.labelForm, LabelForm::Composed);
  // Every barcode label must have got its symbol; whyNoBarcode says why one did not.
  ASSERT_EQ(doc.labelsWithoutBarcode, 0) << qPrintable(doc.whyNoBarcode);
  expectPaintedPages(
      doc, {u"AVA Tower"_s, u"Dr. Wälti-Ørsted"_s, u"山田 太郎"_s, u"Ångström Ñandú Œuvre"_s, u"The last label"_s});
}

TEST(PdfPages, TemplateParagraphsLookAsThePainterDrawsThem) {
  Templates run;
  const ReportDocument doc = runReport(run);
  ASSERT_EQ(doc.pageCount, 2);
  ASSERT_EQ(doc.labelForm, LabelForm::Paragraphs);
  ASSERT_TRUE(PdfLabelPages::writes(doc));
  expectPaintedPages(doc, {u"Featherstonehaugh"_s, u"underlined"_s, u"struck"_s, u"Shalom"_s, u"Tokyo"_s, u"marked"_s,
                           u"shaded"_s, u"Hanging first line"_s});
}

TEST(PdfPages, AFullDeviceIsAFailureWithItsReason) {
  Sheet run;
  const ReportDocument doc = runReport(run);
  // Room for the file's start and part of the first page, not for the rest.
  QByteArray room;
  QBuffer small(&room);
  small.open(QIODevice::WriteOnly);
  // Full accepts writes until its byte budget runs out. A write larger than what is left fails
  // whole, with a disk-full error string, and nothing of it is counted.
  class Full final : public QIODevice {
   public:
    explicit Full(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

   protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
      if (length > room_) {
        setErrorString(u"No space left on device"_s);
        return -1;
      }
      room_ -= length;
      return length;
    }

   private:
    qint64 room_;
  } full(2000);
  PdfPages pdf(full);
  // Its result is not checked, because the failure must surface from finish().
  replayPages(doc, pdf);
  EXPECT_FALSE(pdf.finish());
  // The reason must carry the device's own error text.
  EXPECT_TRUE(pdf.whyNot().contains(u"No space left on device"_s)) << qPrintable(pdf.whyNot());
}

}  // namespace
