// A label's paragraphs laid out one at a time land where a whole document lays them out, and go back to
// the same document.

#include "report/LineFit.h"
#include "richtext/RichLines.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextItem>

#include <functional>

#include <gtest/gtest.h>

#include "support/DrawnText.h"
#include "support/Printers.h"

using namespace stelvan;
using stelvan::testing::drawnByDocument;
using stelvan::testing::drawnByParagraphs;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 "
    "Times New Roman;}}{\\colortbl ;\\red160\\green32\\blue48;\\red70\\green80\\blue96;}\n";

}  // namespace

TEST(RichLines, ParagraphsLandWhereTheDocumentLaysThemOut) {
  QList<QByteArray> labels;
  for (const char* name : {"PatientLabels", "BirthdayLabels", "RecallLabels", "InsuranceLabels", "ReferralLabels"})
    labels << fileBytes(QStringLiteral(STELVAN_APP_DATA "/Template/%1.rtf").arg(QLatin1String(name)));
  // As word processors write them: paragraph spacing, line heights, indents.
  for (const char* name : {"libreoffice-patient", "wordpad-patient"})
    labels << fileBytes(QStringLiteral(STELVAN_TEST_DATA "/rtf/%1.rtf").arg(QLatin1String(name)));
  const char* const bodies[] = {
      // Merged as a practice's records come: long lines that wrap, empty lines, line breaks, other scripts.
      "\\pard\\ql\\f0\\fs18\\b Dr. Maximilian-Alexander Featherstonehaugh-Worthington III\\b0\\par\n"
      "\\par\n12 Long Road\\line Building 4\\par\n\\cf2\\fs14 Account 1234\\cf0\\fs18\\par\n}",
      "\\pard\\qc\\f0\\fs24 Centred \\b bold\\b0  and \\i italic\\i0\\par\n\\pard\\qr\\fs16 Right, "
      "\\ul underlined\\ulnone  and \\super sup\\nosupersub\\par\n\\pard\\qj\\fs18 Justified text that runs on "
      "long enough to wrap across more than one line of the label\\par\n}",
      "\\pard\\ql\\f1\\fs20 Times first\\f0\\fs12  then small Arial\\fs36  and large\\par\n\\fs8\\par\n\\fs28\\par\n"
      "Tab\\tab stop\\par\n}",
      "\\pard\\ql\\sb240\\sa120\\f0\\fs18 Space before and after\\par\n\\pard\\sa60\\li360\\ri200\\fi-180 "
      "Indented with a hanging first line that is long enough to wrap at least once\\par\n"
      "\\pard\\qr\\sb200\\ri400 Right with a right margin\\par\n\\pard\\sl360\\slmult1 Proportional\\line "
      "spacing\\par\n\\pard\\sl-300 Exactly\\line spaced\\par\n\\pard\\sl300 At least\\line spaced\\par\n}",
      "\\pard\\ql\\f0\\fs18 \\u1513?\\u1500?\\u1493?\\u1501? Shalom\\par\n\\u23665?\\u30000? Tokyo\\par\n"
      "\\highlight1 marked\\highlight0  text\\par\n}",
  };
  for (const char* body : bodies) labels << QByteArray(kHeader) + body;

  // The paragraph path mirrors the layout of one Qt version; on another Qt, a difference here is that
  // version's layout having moved, and the message says so.
  const std::string qtAtHand = std::string("the paragraph path mirrors Qt ") + std::to_string(kMirroredQtMajor) + "." +
                               std::to_string(kMirroredQtMinor) + "'s document layout; this Qt is " + qVersion();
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
        EXPECT_EQ(drawnByParagraphs(layout, lines, width, height), expected) << qtAtHand << "\n"
                                                                             << rtf.constData() << "\nwidth " << width;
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
      {"\\pard\\sb120\\sa120\\li720\\fi-360\\sl480\\slmult1 Spaced and indented\\par\n}", true},
      {"\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell\\pard\\intbl B\\cell\\row\n}", false},
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    ASSERT_TRUE(readRtf(QByteArray(kHeader) + c.body, doc)) << c.body;
    EXPECT_EQ(holdsAsRichLines(doc), c.held) << c.body;
  }
}

// Characters a file that draws its own glyphs and rectangles could not show as a painter does (a wavy
// underline, an outline, a gradient) leave the label a document.
TEST(RichLines, OnlyPlainlyDrawnCharactersAreHeld) {
  const std::function<void(QTextCharFormat&)> formats[] = {
      [](QTextCharFormat& f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); },
      [](QTextCharFormat& f) { f.setUnderlineColor(Qt::red); },
      [](QTextCharFormat& f) { f.setTextOutline(QPen(Qt::blue)); },
      [](QTextCharFormat& f) { f.setForeground(QBrush(QLinearGradient(0, 0, 10, 10))); },
      [](QTextCharFormat& f) { f.setBackground(QBrush(Qt::red, Qt::Dense4Pattern)); },
  };
  for (size_t i = 0; i < std::size(formats); ++i) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Plain, then "));
    QTextCharFormat format;
    formats[i](format);
    cursor.insertText(QStringLiteral("not"), format);
    EXPECT_FALSE(holdsAsRichLines(doc)) << "format " << i;
  }
  QTextDocument plain;
  QTextCursor cursor(&plain);
  QTextCharFormat format;
  format.setFontUnderline(true);
  format.setForeground(Qt::darkRed);
  format.setBackground(Qt::yellow);
  cursor.insertText(QStringLiteral("Underlined on yellow"), format);
  EXPECT_TRUE(holdsAsRichLines(plain));
}
