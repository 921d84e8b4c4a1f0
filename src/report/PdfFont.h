#pragma once
// The faces a PDF's text is set in, each embedded once for the whole file, cut down to the glyphs the file
// used (HarfBuzz's subsetter), with the widths a reader places them by and the text they stand for, so
// that the labels' text can be selected, searched and copied out of the file.

#include "core/Failure.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

namespace stelvan {

class PdfObjects;

class PdfFont {
 public:
  // The face of a raw font, whatever size it is at; `number` is its object in the file, `name` its
  // resource name on pages ("F1").
  PdfFont(const QRawFont& face, int number, QByteArray name);

  int number() const { return number_; }
  const QByteArray& name() const { return name_; }
  // The face's own advance of a glyph, in thousandths of the text size: where a reader puts the next
  // glyph when it is told nothing else.
  double width(quint32 glyph);
  // Notes the glyphs as used, each standing for the text the caller set it from where the face's
  // character map gives that glyph for one of its characters.
  void use(const quint32* glyphs, qsizetype count, QStringView text);

  // The font's objects: the font, its glyphs' widths, its descriptor, the cut-down face and what text each
  // glyph stands for. A face that is not TrueType outlines, or that the subsetter refuses, is a failure.
  Outcome write(PdfObjects& file);

 private:
  QRawFont face_;
  int number_;
  QByteArray name_;
  std::vector<float> widths_;              // by glyph number; NaN for a glyph not used
  QHash<quint32, QString> text_;           // what a glyph stands for
  QHash<char32_t, quint32> characterMap_;  // characters met so far, to their glyphs
};

// The file's fonts, one a face.
class PdfFonts {
 public:
  // None for a face without TrueType outlines (a CFF face, say).
  PdfFont* fontFor(const QRawFont& font, PdfObjects& file);
  // Every font's objects, at the end of the file.
  Outcome write(PdfObjects& file);
  const std::vector<std::unique_ptr<PdfFont>>& fonts() const { return fonts_; }

 private:
  std::vector<std::unique_ptr<PdfFont>> fonts_;
  QHash<QString, PdfFont*> byFace_;  // none for a face that cannot be embedded
  // The raw fonts met lately, each with its font: a raw font is one face at one size, and runs of the
  // same label come in the same few.
  static constexpr size_t kRecent = 16;
  std::vector<std::pair<QRawFont, PdfFont*>> recent_;
};

}  // namespace stelvan
