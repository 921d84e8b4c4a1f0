// Composed labels go to PDF through our own writer; every page must look as the painter path draws it,
// and read back as the same text.

#include "output/PdfPages.h"
#include "report/Barcode.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/Printers.h"
#include "support/RenderedPdf.h"

using namespace Qt::StringLiterals;
using namespace stelvan;
using stelvan::testing::farDots;
using stelvan::testing::renderedPdfPage;

namespace {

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

class Sheet final : public Report {
 public:
  Sheet() {
    columnCount = 3;
    printWidth = Length::inches(8);
    columnSpacing = Length::inches(0.125);
    detailHeight = Length::inches(1.5);
    marginLeft = Length::inches(0.25);
    marginTop = Length::inches(0.5);
    maxRowsPerPage = 4;
    mainLabel.left = Length::twips(90);
    mainLabel.top = Length::twips(90);
    mainLabel.width = Length::inches(2.4);
    mainLabel.height = Length::inches(1.2);
  }
  void fetchData(bool& eof) override { eof = ++n_ > static_cast<int>(kLabels.size()) + 2; }
  LayoutAction detailFormat() override {
    if (n_ <= 2) return LayoutAction::SkipPosition;  // a used sheet
    const Label& label = kLabels[static_cast<size_t>(n_ - 3)];
    mainLabel.text = label.text;
    mainLabel.font.name = label.font;
    mainLabel.font.points = label.points;
    mainLabel.barcode = nullptr;
    if (label.barcode != BarcodeKind::None) {
      const auto symbol = encodeBarcode(label.barcode, u"ACCT-000123"_s);
      if (symbol) mainLabel.barcode = *symbol;
    }
    return LayoutAction::PrintAndMoveOn;
  }
  bool carriesBarcodes() const override { return true; }

 private:
  int n_ = 0;
};

QString output(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

TEST(PdfPages, ComposedLabelsLookAsThePainterDrawsThem) {
  for (const char* tool : {"pdftoppm", "pdftotext", "qpdf"})
    ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " is not installed";
  Sheet run;
  ReportRunOptions options;
  const ReportDocument doc = runReport(run, options);
  ASSERT_EQ(doc.pageCount, 2);
  ASSERT_EQ(doc.labelForm, LabelForm::Composed);
  ASSERT_EQ(doc.labelsWithoutBarcode, 0) << qPrintable(doc.whyNoBarcode);

  QTemporaryDir dir;
  const QString ours = dir.filePath(u"ours.pdf"_s), painted = dir.filePath(u"painted.pdf"_s);
  {
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    PdfPages pdf(file);
    ASSERT_TRUE(replayPages(doc, pdf));
    ASSERT_TRUE(pdf.finish()) << qPrintable(pdf.whyNot());
  }
  {
    QPdfWriter writer(painted);
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(doc.pageWidth.toPoints(), doc.pageHeight.toPoints()), QPageSize::Point),
                    QPageLayout::Portrait, QMarginsF()));
    ASSERT_TRUE(paintReport(writer, doc));
  }
  for (int page = 1; page <= doc.pageCount; ++page) {
    SCOPED_TRACE(::testing::Message() << "page " << page);
    const QImage mine = renderedPdfPage(ours, page, dir.filePath(u"ours%1"_s.arg(page)));
    const QImage theirs = renderedPdfPage(painted, page, dir.filePath(u"painted%1"_s.arg(page)));
    ASSERT_FALSE(mine.isNull());
    ASSERT_EQ(mine.size(), theirs.size());
    EXPECT_EQ(farDots(mine, theirs), 0);
    EXPECT_EQ(farDots(theirs, mine), 0);
  }

  const QString text = output(u"pdftotext"_s, {ours, u"-"_s});
  for (const QString& expected :
       {u"AVA Tower"_s, u"Dr. Wälti-Ørsted"_s, u"山田 太郎"_s, u"Ångström Ñandú Œuvre"_s, u"The last label"_s})
    EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << " not in\n" << qPrintable(text);
  int checked = -1;
  const QString check = output(u"qpdf"_s, {u"--check"_s, ours}, &checked);
  EXPECT_EQ(checked, 0) << qPrintable(check);
}

TEST(PdfPages, AFullDeviceIsAFailureWithItsReason) {
  Sheet run;
  const ReportDocument doc = runReport(run);
  // Room for the file's start and part of the first page, not for the rest.
  QByteArray room;
  QBuffer small(&room);
  small.open(QIODevice::WriteOnly);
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
  replayPages(doc, pdf);
  EXPECT_FALSE(pdf.finish());
  EXPECT_TRUE(pdf.whyNot().contains(u"No space left on device"_s)) << qPrintable(pdf.whyNot());
}

}  // namespace
