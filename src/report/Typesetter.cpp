/*
 * Sets each line of a label in glyphs, preferring to assemble it from cached pieces: glyphs per
 * word, glyphs per character for tokens with digits, and the kerning per character pair. When any
 * piece cannot be set exactly, it shapes the whole line with a text layout. set() splits the text
 * at '\n' and calls setLine() for each line; setLine() appends to the shared glyphs_ and
 * positions_ lists and, on failure, cuts them back to where the line began before setWhole() runs.
 * The word, character and kerning caches persist across calls to set().
 */
#include "report/Typesetter.h"

#include "report/LineFit.h"
#include "richtext/RichLines.h"

#include <QTextLayout>

#include <cmath>
#include <limits>

namespace stelvan {

namespace {

// Characters the shortcut sets: the Latin letters, digits and signs, with no combining marks, controls or
// tabs, which shape only with their neighbours.
bool isPlain(QChar c) {
  // Passes 0x20 to 0x2ff except 0x7f to 0x9f: 'é' (0xe9) passes, a tab (0x09) fails, and U+0301
  // fails because combining marks start at 0x300. character() relies on this bound to index its
  // 0x300-entry array.
  const char16_t u = c.unicode();
  return u >= 0x20 && u < 0x300 && !(u >= 0x7f && u < 0xa0);
}

struct Shaped {
  QList<QGlyphRun> runs;
  double ascent = 0;  // where the runs' baseline lies
  double advance = 0;
};

// The text on one line, shaped as a text layout shapes it.
Shaped shapeWhole(const QString& text, const QFont& font) {
  QTextLayout layout(text, font, &fineDevice());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setCacheEnabled(false);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  // With no line, there are no runs and no advance, so ownGlyphs() rejects the text.
  if (!line.isValid()) return {};
  return {layout.glyphRuns(), line.ascent(), line.horizontalAdvance()};
}

qreal advanceOf(const QRawFont& font, quint32 glyph) {
  const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{glyph});
  return advances.isEmpty() ? 0 : advances.front().x();
}

// Borrows the UTF-16 units without copying, so words_ can be searched without building a key
// string.
std::u16string_view viewOf(QStringView text) { return {text.utf16(), static_cast<size_t>(text.size())}; }

// Glyphs of text shaped on its own, when they are the font's own, one a character.
bool ownGlyphs(const QString& text, const QFont& font, const QRawFont& own, QList<quint32>& indexes,
               QList<qreal>& offsets) {
  const Shaped shaped = shapeWhole(text, font);
  // A second run, or a run in another raw font, means a fallback font drew part of the text.
  if (shaped.runs.size() != 1 || !(shaped.runs.front().rawFont() == own)) return false;
  const QGlyphRun& run = shaped.runs.front();
  // Equal counts are taken as one glyph per character; a ligature such as "fi" set as one glyph
  // fails here.
  if (run.glyphIndexes().size() != text.size()) return false;
  indexes = run.glyphIndexes();
  offsets.clear();
  offsets.reserve(indexes.size());
  for (const QPointF& p : run.positions()) offsets.append(p.x());
  return true;
}

}  // namespace

Typesetter::Typesetter(const QFont& font) : font_(font, &fineDevice()), own_(QRawFont::fromFont(font_)) {}

const Typesetter::Glyphs& Typesetter::word(QStringView text) {
  if (const auto found = words_.find(viewOf(text)); found != words_.end()) return found->second;
  // The cache is cleared whole, so a reference returned by word() holds only until the next call
  // to word().
  if (static_cast<qsizetype>(words_.size()) >= kMostWords) words_.clear();
  Glyphs glyphs;
  // A failed word is still cached with exact false, so it is not shaped again, and place() refuses
  // it.
  if (ownGlyphs(text.toString(), font_, own_, glyphs.indexes, glyphs.offsets)) {
    glyphs.exact = true;
    // The last glyph's advance is its own: only a following character could kern it.
    glyphs.advance = glyphs.offsets.back() + advanceOf(own_, glyphs.indexes.back());
  }
  return words_.emplace(std::u16string(viewOf(text)), std::move(glyphs)).first->second;
}

const Typesetter::Glyphs& Typesetter::character(QChar c) {
  std::unique_ptr<Glyphs>& kept = characters_[c.unicode()];
  // Copied out of words_, so it survives words_ being cleared.
  if (!kept) kept = std::make_unique<Glyphs>(word(QStringView(&c, 1)));
  return *kept;
}

qreal Typesetter::kerning(QChar before, QChar after) {
  // Before goes in the high 16 bits: 'A' (0x41) then 'V' (0x56) gives 0x00410056.
  const quint32 key = (quint32(before.unicode()) << 16) | after.unicode();
  if (const auto found = kerning_.find(key); found != kerning_.end()) return found->second;
  // NaN is cached as well, so a failing pair is shaped only once.
  qreal kern = std::numeric_limits<qreal>::quiet_NaN();
  QList<quint32> indexes;
  QList<qreal> offsets;
  if (ownGlyphs(QString(before) + after, font_, own_, indexes, offsets))
    kern = offsets[1] - offsets[0] - advanceOf(own_, indexes[0]);
  return kerning_.emplace(key, kern).first->second;
}

bool Typesetter::place(const Glyphs& glyphs, double& x, double baseline) {
  if (!glyphs.exact) return false;
  for (qsizetype g = 0; g < glyphs.indexes.size(); ++g) {
    glyphs_.append(glyphs.indexes[g]);
    positions_.append(QPointF(x + glyphs.offsets[g], baseline));
  }
  // The advance excludes kerning with whatever follows; setLine() adds that separately.
  x += glyphs.advance;
  return true;
}

double Typesetter::setLine(QStringView line, double baseline, Lines& lines) {
  // Where this line's glyphs begin, so whole() can drop them before shaping the line again.
  const qsizetype start = glyphs_.size();
  auto whole = [&] {
    glyphs_.resize(start);
    positions_.resize(start);
    return setWhole(line, baseline, lines);
  };
  double x = 0;
  for (qsizetype from = 0; from < line.size();) {
    // A word, or one space: the spaces between words kern with their neighbours.
    qsizetype to = from + 1;
    if (line[from] != QLatin1Char(' '))
      while (to < line.size() && line[to] != QLatin1Char(' ')) ++to;
    const QStringView token = line.sliced(from, to - from);
    bool number = false;
    for (QChar c : token) {
      if (!isPlain(c)) return whole();
      number = number || c.isDigit();
    }
    if (from > 0) {
      // The kern with the line's previous character is applied to each token, including spaces.
      const qreal kern = kerning(line[from - 1], token.front());
      if (std::isnan(kern)) return whole();
      x += kern;
    }
    // Tokens without digits are set from the word cache; tokens with any digit are set character
    // by character with pair kerning.
    if (!number) {
      if (!place(word(token), x, baseline)) return whole();
    } else {
      for (qsizetype c = 0; c < token.size(); ++c) {
        if (c > 0) {
          const qreal kern = kerning(token[c - 1], token[c]);
          if (std::isnan(kern)) return whole();
          x += kern;
        }
        if (!place(character(token[c]), x, baseline)) return whole();
      }
    }
    from = to;
  }
  return x;
}

double Typesetter::setWhole(QStringView line, double baseline, Lines& lines) {
  const Shaped shaped = shapeWhole(line.toString(), font_);
  // Shifts the layout's own baseline (at ascent) onto the requested baseline.
  const double down = baseline - shaped.ascent;
  for (QGlyphRun run : shaped.runs) {
    QList<QPointF> at = run.positions();
    for (QPointF& p : at) p.ry() += down;
    if (run.rawFont() == own_) {
      glyphs_.append(run.glyphIndexes());
      positions_.append(at);
    } else {
      run.setPositions(at);
      // The line's decorations are drawn for the whole line, not run by run.
      run.setUnderline(false);
      run.setOverline(false);
      run.setStrikeOut(false);
      lines.runs.push_back(run);
    }
  }
  return shaped.advance;
}

void Typesetter::decorate(double baseline, double advance, Lines& lines) const {
  strikeTextLines(own_, baseline, 0, advance, {font_.underline(), font_.strikeOut(), font_.overline()},
                  lines.decorations);
}

Typesetter::Lines Typesetter::set(QStringView text, double firstBaseline, double lineSpacing) {
  Lines lines;
  glyphs_.clear();
  positions_.clear();
  double baseline = firstBaseline;
  // The <= bound lets the text after the last '\n' be set; an empty tail still advances the
  // baseline.
  for (qsizetype from = 0; from <= text.size();) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), from);
    if (end < 0) end = text.size();
    // Empty lines set nothing but still take up their line spacing.
    if (end > from) {
      const double advance = setLine(text.sliced(from, end - from), baseline, lines);
      lines.widest = std::max(lines.widest, advance);
      lines.lastBaseline = baseline;
      decorate(baseline, advance, lines);
    }
    baseline += lineSpacing;
    from = end + 1;
  }
  if (!glyphs_.isEmpty()) {
    QGlyphRun own;
    own.setRawFont(own_);
    own.setGlyphIndexes(glyphs_);
    own.setPositions(positions_);
    // The own-font run goes first, ahead of any fallback runs from setWhole().
    lines.runs.insert(lines.runs.begin(), own);
  }
  return lines;
}

}  // namespace stelvan
