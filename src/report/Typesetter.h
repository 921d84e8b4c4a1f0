#pragma once
// Sets a label's lines in glyphs at the fine resolution, ready for any device to draw as they stand. The
// same words come back label after label (towns, states, first names, street kinds): each is shaped once
// for the run, and a line is its words' glyphs put together with the spaces between, kerned as the font
// kerns them. Numbers rarely come back (house numbers, zip codes), so they are put together a character at
// a time, each pair kerned. A line the shortcut cannot set exactly as shaping it whole would (other
// scripts, marks, ligatures, a character the font lacks, tabs) is shaped whole.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QStringView>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stelvan {

class Typesetter {
 public:
  // The font as it is set at the fine resolution (see fineDevice()).
  explicit Typesetter(const QFont& font);

  struct Lines {
    std::vector<QGlyphRun> runs;  // the font's own glyphs first, then any a fallback font drew
    double widest = 0;            // the widest line's advance, in fine dots
    double lastBaseline = 0;      // of the last line that shows anything
    // The font's underline, strike-out and overline, as filled rectangles under, through and over each line
    // that shows anything, from its start to its end.
    std::vector<QRectF> decorations;
  };
  // Lines separated by '\n', from x = 0: the first on the baseline at y = firstBaseline, then one every
  // lineSpacing (an empty line takes its place too).
  Lines set(QStringView text, double firstBaseline, double lineSpacing);

  // The words it keeps at the most; past them it starts again, so a long run's memory stays flat.
  static constexpr qsizetype kMostWords = 20000;

 private:
  struct Glyphs {
    QList<quint32> indexes;
    QList<qreal> offsets;  // of each glyph from the word's start
    qreal advance = 0;
    bool exact = false;  // in the font's own glyphs, one a character: the shortcut holds for it
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
  };
  const Glyphs& word(QStringView text);
  const Glyphs& character(QChar c);
  // What the font moves the second of two characters by when it follows the first; NaN when the pair is
  // not set in the font's own glyphs, one a character.
  qreal kerning(QChar before, QChar after);
  double setLine(QStringView line, double baseline, Lines& lines);
  double setWhole(QStringView line, double baseline, Lines& lines);
  void decorate(double baseline, double advance, Lines& lines) const;
  // The glyphs of a word at x; false when they cannot be set exactly.
  bool place(const Glyphs& glyphs, double& x, double baseline);

  QFont font_;
  QRawFont own_;
  QList<quint32> glyphs_;  // the label's, in the font's own glyphs
  QList<QPointF> positions_;
  std::unordered_map<std::u16string, Glyphs, Hash, std::equal_to<>> words_;
  std::array<std::unique_ptr<Glyphs>, 0x300> characters_;
  std::unordered_map<quint32, qreal> kerning_;
};

}  // namespace stelvan
