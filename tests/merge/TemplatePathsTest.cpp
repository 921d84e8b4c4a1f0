// A merged template prints the same whether it is laid out paragraph by paragraph or as a whole document,
// and where a word processor puts what it says: indents at their size, a removed line taking only itself
// away, an empty line as high as its own paragraph's type.

#include "core/ErrorReporter.h"
#include "merge/KeywordMerge.h"
#include "report/LineFit.h"
#include "richtext/RichLines.h"
#include "richtext/RichTextDocument.h"
#include "support/DrawnText.h"
#include "support/ScriptedUserInterface.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;
using namespace stelvan;

namespace {

// Merges RTF label templates and draws each result two ways, once from the whole document and once
// paragraph by paragraph from RichLines, then compares what was drawn. drawnBothWays wraps a body
// in kHeader and a closing brace, and merges the same FieldValues into both the RichLines and the
// document. It returns both drawings and both plain texts. placeOf reads where a drawn text starts
// out of the drawing's lines. One test checks where "B" lands against a reference laid out without
// the feature under test; the other checks that 300 random templates draw alike both ways.
const QByteArray kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fcharset0 "
    "Times New Roman;}}\n";
// That is 1200 fine dots per inch, so 1440 twips of indent come to 1200 dots.
constexpr double kWidth = 3000;  // fine dots: 2.5 in
constexpr double kHeight = 6000;

struct Drawn {
  // Each entry is one drawn item as a line of text, in the form placeOf parses.
  QStringList document;
  QStringList paragraphs;
  QString documentText;  // the merged label's text, each way
  QString paragraphText;
};

// The template's body merged with these values, then drawn both ways.
Drawn drawnBothWays(const QByteArray& body, const QHash<QString, QString>& values, double width = kWidth) {
  // The reporter takes any errors the merge reports, through a scripted interface instead of a
  // real one.
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter(ui);
  // Gives a pointer to the stored value, or null for a name the hash lacks; the pointers stay
  // valid while values lives.
  const FieldValues valueOf = [&values](const QString& name) -> const QString* {
    const auto at = values.constFind(name);
    return at == values.constEnd() ? nullptr : &*at;
  };
  RichTextDocument doc;
  // The closing brace ends the group that kHeader opens.
  EXPECT_TRUE(doc.setTextRTF(kHeader + body + "}")) << body.constData();
  EXPECT_TRUE(holdsAsRichLines(doc.document())) << body.constData();
  RichLines lines = richLinesOf(doc.document());
  // The RichLines merge runs before the document's, so it gets the template's text before any
  // keyword is replaced.
  mergeKeywords(lines, doc.plainText(), valueOf, reporter);
  mergeKeywords(doc, valueOf, reporter);
  // Lays out on the fine device, the same resolution kWidth is measured in.
  RichLinesLayout layout(&fineDevice());
  return {stelvan::testing::drawnByDocument(doc.document(), width, kHeight),
          stelvan::testing::drawnByParagraphs(layout, lines, width, kHeight), doc.document().toPlainText(),
          plainTextOf(lines)};
}

// Where a drawn text starts, in fine dots; none when it is not drawn.
std::optional<QPointF> placeOf(const QStringList& drawn, const QString& text) {
  // Captures the quoted text and the x and y that follow "@". It is static, so it is compiled once
  // for all calls.
  static const QRegularExpression item(QStringLiteral("^text \"(.*)\" @ ([-0-9.]+),([-0-9.]+) "));
  // The first drawn item whose text matches exactly is the one returned.
  for (const QString& d : drawn)
    if (const QRegularExpressionMatch m = item.match(d); m.hasMatch() && m.captured(1) == text)
      return QPointF(m.captured(2).toDouble(), m.captured(3).toDouble());
  return std::nullopt;
}

}  // namespace

// Each case's template is compared with a plain reference, and "B" must land at the reference's
// place moved by dx and dy.
TEST(TemplatePaths, PrintWhereAWordProcessorPutsWhatTheySay) {
  const struct Case {
    const char* what;
    QByteArray body;
    QByteArray reference;  // the same label as a word processor would lay it out, written plainly
    QHash<QString, QString> values;
    // Indents in twips become fine dots at 1440 twips to an inch. For example, li360 with fi-720
    // puts the first line at -360 twips, which is -kFineDpi/4, and fi720 is kFineDpi/2.
    double dx = 0;  // how far the reference's "B" is moved to where the template's should be
    double dy = 0;
  } cases[] = {
      {"an inch of indent is an inch",
       "\\pard\\f1\\fs24 A\\par\\pard\\li1440\\f1\\fs24 B\\par",
       "\\pard\\f1\\fs24 A\\par\\pard\\f1\\fs24 B\\par",
       {},
       kFineDpi},
      {"a side margin below nought is nought",
       "\\pard\\f1\\fs24 A\\par\\pard\\li-720\\f1\\fs24 B\\par",
       "\\pard\\f1\\fs24 A\\par\\pard\\f1\\fs24 B\\par",
       {},
       0},
      {"on the right too",
       "\\pard\\f1\\fs24 A\\par\\pard\\qr\\ri-720\\f1\\fs24 B\\par",
       "\\pard\\f1\\fs24 A\\par\\pard\\qr\\f1\\fs24 B\\par",
       {},
       0},
      {"but a first line hangs out past the margin",
       "\\pard\\f1\\fs24 A\\par\\pard\\li360\\fi-720\\f1\\fs24 B\\par",
       "\\pard\\f1\\fs24 A\\par\\pard\\f1\\fs24 B\\par",
       {},
       -kFineDpi / 4},
      {"a first-line indent too",
       "\\pard\\f1\\fs24 A\\par\\pard\\fi720\\f1\\fs24 B\\par",
       "\\pard\\f1\\fs24 A\\par\\pard\\f1\\fs24 B\\par",
       {},
       kFineDpi / 2},
      {"an empty line removed takes only itself",
       "\\pard\\qc\\f1\\fs24 A\\par\\pard\\ql\\fs16 [Address2\\\\n]\\par\\pard\\qc\\fs24 B\\par",
       "\\pard\\qc\\f1\\fs24 A\\par\\pard\\qc\\fs24 B\\par",
       {{u"Address2"_s, QString()}}},
      {"the first line removed too",
       "\\pard\\qr\\f1\\fs16 [Title\\\\n]\\par\\pard\\qc\\fs24 B\\par",
       "\\pard\\qc\\f1\\fs24 B\\par",
       {{u"Title"_s, QString()}}},
      {"a last line break adds a line of its own type",
       "\\pard\\f1\\fs40 A\\line\\par B\\par",
       "\\pard\\f1\\fs40 A\\line\\line B\\par",
       {}},
      {"and so does a value ending in a line feed",
       "\\pard\\f1\\fs40 [Address]\\par B\\par",
       "\\pard\\f1\\fs40 A\\line\\line B\\par",
       {{u"Address"_s, u"A\n"_s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reference is drawn with no values, since it names no fields.
    const Drawn merged = drawnBothWays(c.body, c.values);
    const Drawn reference = drawnBothWays(c.reference, {});
    // Both drawings of the merged template must be the same before its position is checked.
    EXPECT_EQ(merged.paragraphs, merged.document);
    const std::optional<QPointF> b = placeOf(merged.document, u"B"_s), expected = placeOf(reference.document, u"B"_s);
    // Both "B"s must be drawn, or the comparison below has nothing to compare.
    ASSERT_TRUE(b && expected) << merged.document.join(u'\n').toStdString();
    EXPECT_EQ(*b, *expected + QPointF(c.dx, c.dy)) << merged.document.join(u'\n').toStdString();
  }
}

// Templates made of what label templates hold, at random from a fixed seed: every one draws the same both
// ways; the first that does not is the one reported.
TEST(TemplatePaths, GeneratedTemplatesDrawTheSameBothWays) {
  // A fixed seed makes the same 300 templates on every run, so a failing number can be drawn
  // again.
  QRandomGenerator random(20261214);
  // Picks one element of any array with equal chance.
  auto pick = [&random](const auto& list) { return list[random.bounded(static_cast<int>(std::size(list)))]; };
  const char* const alignments[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
  const char* const sizes[] = {"\\fs16", "\\fs20", "\\fs24", "\\fs40"};
  const char* const looks[] = {"", "\\b ", "\\i ", "\\ul ", "\\b\\i "};
  const char* const words[] = {"Ann", "Featherstonehaugh-Worthington", "12", "Long", "Road,", "Suite 4", "Reno NV"};
  const char* const fields[] = {"[FirstName]", "[LastName, ]",  "[Title. ]", "[Address2\\\\n]",
                                "[Address]",   "[LastNameRF6]", "[CityL3]",  "[Note\\\\n]"};
  const char* const values[] = {"", "Ann", "Maximilian Alexander", "Line one\nline two", "ends in a break\n"};
  for (int n = 0; n < 300; ++n) {
    QByteArray body;
    // From one to five paragraphs, each with optional indents of 0, 360 or 720 twips, first-line
    // indents of 0, 180 or 360, space before, and a line spacing from 200 to 499.
    const int paragraphs = 1 + random.bounded(5);
    for (int p = 0; p < paragraphs; ++p) {
      body += "\\pard";
      body += pick(alignments);
      if (random.bounded(3) == 0) body += "\\li" + QByteArray::number(random.bounded(3) * 360);
      if (random.bounded(4) == 0) body += "\\fi" + QByteArray::number(random.bounded(3) * 180);
      if (random.bounded(4) == 0) body += "\\sb" + QByteArray::number(random.bounded(4) * 60);
      if (random.bounded(5) == 0) body += "\\sl" + QByteArray::number(200 + random.bounded(300));
      body += "\\f" + QByteArray::number(random.bounded(2)) + pick(sizes) + " ";
      const int pieces = random.bounded(5);
      for (int i = 0; i < pieces; ++i) {
        body += pick(looks);
        // Half the pieces are field keywords and half are plain words. One in four ends in a
        // manual line break.
        body += random.bounded(2) ? pick(fields) : pick(words);
        body += random.bounded(4) == 0 ? "\\line " : " ";
        // \plain resets the formatting before the next piece chooses its own font and size.
        body += "\\plain\\f" + QByteArray::number(random.bounded(2)) + pick(sizes) + " ";
      }
      body += "\\par\n";
    }
    QHash<QString, QString> filled;
    // Every field name gets a value from the same list, including an empty one and values that end
    // in or hold a line feed.
    for (const char* name : {"FirstName", "LastName", "Title", "Address2", "Address", "City", "Note"})
      filled.insert(QLatin1String(name), QString::fromUtf8(pick(values)));
    // Each template is drawn at full width or at a narrower 1300 dots.
    const double width = random.bounded(2) ? 3000 : 1300;
    const Drawn drawn = drawnBothWays(body, filled, width);
    // The texts are compared first, so a merge that differs is reported before any difference in
    // layout.
    ASSERT_EQ(drawn.paragraphText, drawn.documentText) << "template " << n << ":\n" << body.constData();
    QStringList given;
    // Lists the values given so a failing template can be rebuilt; the hash's order decides their
    // order.
    for (auto v = filled.constBegin(); v != filled.constEnd(); ++v) given << v.key() + u"=\""_s + v.value() + u'"';
    ASSERT_EQ(drawn.paragraphs, drawn.document)
        << "template " << n << " at width " << width << ", " << given.join(u", "_s).toStdString() << ":\n"
        << body.constData();
  }
}
