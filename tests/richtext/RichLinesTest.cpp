// A label's paragraphs laid out one at a time land where a whole document lays them out, and go back to
// the same document.

#include "report/LineFit.h"
#include "richtext/RichLines.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextItem>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;

namespace {

// A paint device that writes down everything drawn on it, exactly: text with its place, font and colour,
// and the box of every other shape (underlines, backgrounds).
class DrawingRecorder final : public QPaintDevice {
 public:
  DrawingRecorder() : engine_(this) {}
  QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }
  QStringList drawn;

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight:
        return 20000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return static_cast<int>(kFineDpi);
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 1;
    }
  }

 private:
  class Engine final : public QPaintEngine {
   public:
    explicit Engine(DrawingRecorder* owner) : QPaintEngine(AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      const QPointF at = painter()->transform().map(p);
      const QFont f = item.font();
      owner_->drawn << QStringLiteral("text \"%1\" @ %2,%3 %4 %5px w%6 i%7 u%8 %9")
                           .arg(item.text())
                           .arg(at.x(), 0, 'f', 4)
                           .arg(at.y(), 0, 'f', 4)
                           .arg(f.family())
                           .arg(f.pixelSize())
                           .arg(f.weight())
                           .arg(f.italic())
                           .arg(f.underline())
                           .arg(painter()->pen().color().name());
    }
    void drawPath(const QPainterPath& path) override { shape(path.boundingRect()); }
    void drawRects(const QRectF* rects, int count) override {
      for (int i = 0; i < count; ++i) shape(rects[i]);
    }
    void drawLines(const QLineF* lines, int count) override {
      for (int i = 0; i < count; ++i) shape(QRectF(lines[i].p1(), lines[i].p2()));
    }
    Type type() const override { return User; }

   private:
    void shape(const QRectF& r) {
      const QRectF at = painter()->transform().mapRect(r);
      owner_->drawn << QStringLiteral("shape %1,%2 %3x%4 %5")
                           .arg(at.x(), 0, 'f', 4)
                           .arg(at.y(), 0, 'f', 4)
                           .arg(at.width(), 0, 'f', 4)
                           .arg(at.height(), 0, 'f', 4)
                           .arg(painter()->brush().color().name());
    }
    DrawingRecorder* owner_;
  };
  Engine engine_;
};

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The label as a document draws it, laid out at the fine resolution to the width.
QStringList drawnByDocument(QTextDocument& doc, double width, double height) {
  doc.documentLayout()->setPaintDevice(&fineDevice());
  doc.setDocumentMargin(0);
  doc.setTextWidth(width);
  doc.markContentsDirty(0, doc.characterCount());
  DrawingRecorder device;
  {
    QPainter painter(&device);
    painter.setPen(Qt::black);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, width, height);
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
  }
  return device.drawn;
}

// Laid out where the labels before it were, as one run lays out label after label.
QStringList drawnByParagraphs(RichLinesLayout& layout, const RichLines& lines, double width, double height) {
  layout.layOut(lines, width);
  DrawingRecorder device;
  {
    QPainter painter(&device);
    painter.setPen(Qt::black);
    layout.draw(painter, QRectF(0, 0, width, height));
  }
  return device.drawn;
}

const char* const kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 "
    "Times New Roman;}}{\\colortbl ;\\red160\\green32\\blue48;\\red70\\green80\\blue96;}\n";

}  // namespace

TEST(RichLines, ParagraphsLandWhereTheDocumentLaysThemOut) {
  QList<QByteArray> labels;
  for (const char* name : {"PatientLabels", "BirthdayLabels", "RecallLabels", "InsuranceLabels", "ReferralLabels"})
    labels << fileBytes(QStringLiteral(STELVAN_APP_DATA "/Template/%1.rtf").arg(QLatin1String(name)));
  const char* const bodies[] = {
      // Merged as a practice's records come: long lines that wrap, empty lines, line breaks, other scripts.
      "\\pard\\ql\\f0\\fs18\\b Dr. Maximilian-Alexander Featherstonehaugh-Worthington III\\b0\\par\n"
      "\\par\n12 Long Road\\line Building 4\\par\n\\cf2\\fs14 Account 1234\\cf0\\fs18\\par\n}",
      "\\pard\\qc\\f0\\fs24 Centred \\b bold\\b0  and \\i italic\\i0\\par\n\\pard\\qr\\fs16 Right, "
      "\\ul underlined\\ulnone  and \\super sup\\nosupersub\\par\n\\pard\\qj\\fs18 Justified text that runs on "
      "long enough to wrap across more than one line of the label\\par\n}",
      "\\pard\\ql\\f1\\fs20 Times first\\f0\\fs12  then small Arial\\fs36  and large\\par\n\\fs8\\par\n\\fs28\\par\n"
      "Tab\\tab stop\\par\n}",
      "\\pard\\ql\\f0\\fs18 \\u1513?\\u1500?\\u1493?\\u1501? Shalom\\par\n\\u23665?\\u30000? Tokyo\\par\n"
      "\\highlight1 marked\\highlight0  text\\par\n}",
  };
  for (const char* body : bodies) labels << QByteArray(kHeader) + body;

  RichLinesLayout layout(&fineDevice());
  for (const QByteArray& rtf : labels) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, doc)) << rtf.constData();
    ASSERT_TRUE(holdsAsRichLines(doc)) << rtf.constData();
    const RichLines lines = richLinesOf(doc);
    for (const double width : {3000.0, 1300.0, 777.7}) {  // fine dots: wide, wrapping, and not whole
      for (const double height : {1200.0, 300.0}) {       // all of it, and the first lines only
        const QStringList expected = drawnByDocument(doc, width, height);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(drawnByParagraphs(layout, lines, width, height), expected) << rtf.constData() << "\nwidth " << width;
      }
    }
  }
}

TEST(RichLines, ALabelGoesBackToTheSameDocument) {
  QTextDocument doc;
  ASSERT_TRUE(readRtf(fileBytes(QStringLiteral(STELVAN_APP_DATA "/Template/RecallLabels.rtf")), doc));
  const RichLines lines = richLinesOf(doc);
  EXPECT_EQ(writeRtf(*documentOf(lines)), writeRtf(doc));
  EXPECT_EQ(plainTextOf(lines), doc.toPlainText());
}

TEST(RichLines, OnlyParagraphsOfTextAreHeld) {
  const struct {
    const char* body;
    bool held;
  } cases[] = {
      {"\\pard Plain\\par\n}", true},
      {"\\pard\\sb120 Space before\\par\n}", false},
      {"\\pard\\li720 Indented\\par\n}", false},
      {"\\pard\\sl480\\slmult1 Double spaced\\par\n}", false},
      {"\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell\\pard\\intbl B\\cell\\row\n}", false},
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(QByteArray(kHeader) + c.body, doc)) << c.body;
    EXPECT_EQ(holdsAsRichLines(doc), c.held) << c.body;
  }
}
