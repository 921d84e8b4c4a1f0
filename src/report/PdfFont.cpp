/*
 * Embeds each face a PDF's text uses as a Type0 font with Identity-H encoding over a TrueType CID
 * font, so the codes on pages are the face's glyph numbers. PdfFonts::fontFor gives one PdfFont
 * per face and reserves its object number at once, so pages can name it before it is written.
 * While pages are drawn, width and use record each glyph used, its advance and the text it stands
 * for. At the end PdfFonts::write rebuilds each face's outline tables into a font file, subsets it
 * to the recorded glyphs, and writes the font, descendant, descriptor, font file and ToUnicode
 * objects.
 */
#include "report/PdfFont.h"

#include "report/PdfObjects.h"

#include <QVarLengthArray>

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace stelvan {
namespace {

// What a PDF reader draws TrueType glyphs from. Hinting is left out: readers scale outlines as they are.
const char* const kOutlineTables[] = {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "post", "OS/2", "name"};
// A face lacking any of these fails; the other outline tables are skipped when absent.
const char* const kRequiredTables[] = {"head", "hhea", "hmtx", "maxp", "loca", "glyf"};

// Lets a HarfBuzz destroy function serve as a unique_ptr deleter, so each handle is released on
// every return path.
template <typename T, void (*Destroy)(T*)>
struct HbFree {
  void operator()(T* p) const { Destroy(p); }
};
using Blob = std::unique_ptr<hb_blob_t, HbFree<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, HbFree<hb_face_t, hb_face_destroy>>;
using SubsetInput = std::unique_ptr<hb_subset_input_t, HbFree<hb_subset_input_t, hb_subset_input_destroy>>;

hb_tag_t tagOf(const char* name) { return hb_tag_from_string(name, 4); }

// The face's outline tables put together as a font file: a raw font gives its tables one by one, not the
// file it was read from.
Result<Blob> outlineFile(const QRawFont& face) {
  // The builder face gathers tables one by one; its blob, taken at the end, is them joined into a
  // font file.
  Face builder(hb_face_builder_create());
  for (const char* tag : kOutlineTables) {
    const QByteArray table = face.fontTable(tag);
    if (table.isEmpty()) {
      if (std::find(std::begin(kRequiredTables), std::end(kRequiredTables), tag) != std::end(kRequiredTables))
        return Failure::because(QStringLiteral("the font %1 has no TrueType outlines (no %2 table)")
                                    .arg(face.familyName(), QLatin1String(tag)));
      continue;
    }
    // Duplicate mode copies the bytes, as `table` is gone after each pass of the loop.
    Blob blob(hb_blob_create(table.constData(), static_cast<unsigned>(table.size()), HB_MEMORY_MODE_DUPLICATE, nullptr,
                             nullptr));
    hb_face_builder_add_table(builder.get(), tagOf(tag), blob.get());
  }
  return Blob(hb_face_reference_blob(builder.get()));
}

// Upper-case hex padded to four digits, e.g. 0x41 gives "0041"; values above 0xFFFF give more
// digits.
QByteArray hex4(quint32 value) { return QByteArray::number(value, 16).rightJustified(4, '0').toUpper(); }

// The name a reader shows for the face: a subset's is its PostScript name after a tag of six capitals.
QByteArray baseFontName(const QRawFont& face, int number) {
  // Spaces and any character but ASCII letters, digits and '-' are dropped, e.g. "Open Sans" and
  // "Bold Italic" give "OpenSans-BoldItalic".
  QByteArray name = (face.familyName() + QLatin1Char('-') + face.styleName()).toLatin1();
  name.replace(' ', "");
  QByteArray clean;
  for (const char c : name)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') clean += c;
  QByteArray tag;
  // The number in base 26, lowest digit first: 27 gives "BBAAAA". Fonts with distinct numbers
  // below 26^6 get distinct tags.
  for (int i = 0, n = number; i < 6; ++i, n /= 26) tag += static_cast<char>('A' + n % 26);
  return tag + '+' + clean;
}

// One bfchar entry a glyph, sorted by glyph number; a glyph's text is written as UTF-16 code
// units, so a surrogate pair takes eight hex digits.
QByteArray toUnicodeOf(const QHash<quint32, QString>& text) {
  QList<quint32> glyphs = text.keys();
  std::sort(glyphs.begin(), glyphs.end());
  QByteArray cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // A block holds a hundred entries at the most.
  for (qsizetype from = 0; from < glyphs.size(); from += 100) {
    // 250 glyphs make blocks of 100, 100 and 50.
    const qsizetype count = std::min<qsizetype>(100, glyphs.size() - from);
    cmap += QByteArray::number(count) + " beginbfchar\n";
    for (qsizetype i = from; i < from + count; ++i) {
      cmap += '<' + hex4(glyphs[i]) + "> <";
      for (const QChar c : text.value(glyphs[i])) cmap += hex4(c.unicode());
      cmap += ">\n";
    }
    cmap += "endbfchar\n";
  }
  return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

PdfFont::PdfFont(const QRawFont& face, int number, QByteArray name)
    : face_(face), number_(number), name_(std::move(name)) {}

// Memoised in widths_, where NaN means not asked yet. Asking marks the glyph as used: write keeps
// in the subset exactly the glyphs with a width.
double PdfFont::width(quint32 glyph) {
  if (glyph < widths_.size() && !std::isnan(widths_[glyph])) return widths_[glyph];
  // New slots are NaN, so glyphs between stay unused.
  if (widths_.size() <= glyph) widths_.resize(glyph + 1, std::numeric_limits<float>::quiet_NaN());
  const QList<QPointF> advance = face_.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
  // As the file gives it, to a tenth: a page places the glyphs after it by this width.
  const float w =
      advance.isEmpty() ? 0 : static_cast<float>(std::round(advance.front().x() * 10000 / face_.pixelSize()) / 10);
  widths_[glyph] = w;
  return w;
}

void PdfFont::use(const quint32* glyphs, qsizetype count, QStringView text) {
  // Every glyph of the run gets a width, and so a place in the subset, whether or not any
  // character maps to it.
  for (qsizetype i = 0; i < count; ++i) width(glyphs[i]);
  // A glyph stands for a character that the face's map gives it for; glyphs the shaping made of several
  // characters, or of none, stand for nothing.
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A lone surrogate is taken as its own code unit.
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    const qsizetype at = i;
    if (pair) ++i;
    // Each character is looked up in the face only once.
    if (characterMap_.contains(c)) continue;
    const QString character = text.mid(at, pair ? 2 : 1).toString();
    QVarLengthArray<quint32, 2> glyph(2);
    // In and out: the room in `glyph`, then how many glyphs the face gave.
    int found = 2;
    if (!face_.glyphIndexesForChars(character.constData(), static_cast<int>(character.size()), glyph.data(), &found) ||
        found < 1)
      continue;
    // Kept even for glyph 0, so a character the face lacks is not looked up again.
    characterMap_.insert(c, glyph[0]);
    // The missing glyph stands for nothing, and the first character met for a glyph keeps it.
    if (glyph[0] != 0 && !text_.contains(glyph[0])) text_.insert(glyph[0], character);
  }
}

Outcome PdfFont::write(PdfObjects& file) {
  Result<Blob> whole = outlineFile(face_);
  if (!whole) return whole.failure();
  Face source(hb_face_create(whole->get(), 0));
  SubsetInput input(hb_subset_input_create_or_fail());
  if (!input) return Failure::because(QStringLiteral("the font subsetter could not start"));
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  hb_set_add(glyphs, 0);  // the missing glyph: every face has it first
  // Each glyph that was given a width is kept.
  for (quint32 glyph = 0; glyph < widths_.size(); ++glyph)
    if (!std::isnan(widths_[glyph])) hb_set_add(glyphs, glyph);
  // Glyphs keep their numbers, so the pages' codes are the face's own glyph numbers.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  Face subset(hb_subset_or_fail(source.get(), input.get()));
  if (!subset)
    return Failure::because(QStringLiteral("the font %1 could not be cut down to its glyphs").arg(face_.familyName()));
  Blob subsetFile(hb_face_reference_blob(subset.get()));
  unsigned length = 0;
  // The data stays valid while subsetFile lives, through the stream written below.
  const char* data = hb_blob_get_data(subsetFile.get(), &length);

  // All four numbers are reserved first, as the objects refer to one another before any of them is
  // written.
  const int descendant = file.reserve(), descriptor = file.reserve(), fontFile = file.reserve(),
            toUnicode = file.reserve();
  const QByteArray baseFont = baseFontName(face_, number_);
  file.object(number_, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
                           " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(descendant) +
                           " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
  QByteArray widths = "[";
  // Glyphs 3, 4 and 7 with widths give "[3 [w3 w4] 7 [w7] ]".
  for (quint32 glyph = 0; glyph < widths_.size();) {
    if (std::isnan(widths_[glyph])) {
      ++glyph;
      continue;
    }
    // Glyphs numbered one after another share one list.
    widths += QByteArray::number(glyph) + " [";
    for (; glyph < widths_.size() && !std::isnan(widths_[glyph]); ++glyph) {
      PdfObjects::appendNumber(widths, widths_[glyph], 1);
      widths += ' ';
    }
    widths.chop(1);
    widths += "] ";
  }
  widths += ']';
  file.object(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont +
                              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                              " /FontDescriptor " +
                              QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>");
  // Qt's metrics are in pixels at the raw font's size; this turns them into thousandths of that
  // size, and to 0 at size 0.
  const double em = face_.pixelSize() > 0 ? 1000 / face_.pixelSize() : 0;
  // The box every glyph of the face fits in, from its header, in thousandths of an em.
  const QByteArray head = face_.fontTable("head");
  // A big-endian signed 16-bit value at that byte of the header, or 0 when the header is too
  // short.
  auto headValue = [&head](int at) {
    return head.size() < at + 2
               ? 0
               : static_cast<qint16>((static_cast<quint8>(head[at]) << 8) | static_cast<quint8>(head[at + 1]));
  };
  // Read as unsigned. At 2048 units an em, unit is about 0.488, so a box edge at -1000 units
  // becomes -488.
  const double unitsPerEm = static_cast<quint16>(headValue(18));
  const double unit = unitsPerEm > 0 ? 1000 / unitsPerEm : 0;
  const QByteArray bbox =
      "[" + PdfObjects::number(headValue(36) * unit, 0) + ' ' + PdfObjects::number(headValue(38) * unit, 0) + ' ' +
      PdfObjects::number(headValue(40) * unit, 0) + ' ' + PdfObjects::number(headValue(42) * unit, 0) + ']';
  // Symbolic (4): the face's glyphs are named by number, not by a standard character set.
  const int flags = 4 | (face_.style() != QFont::StyleNormal ? 64 : 0);
  file.object(descriptor, "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags " + QByteArray::number(flags) +
                              " /FontBBox " + bbox + " /ItalicAngle 0 /Ascent " +
                              PdfObjects::number(face_.ascent() * em, 0) + " /Descent " +
                              PdfObjects::number(-face_.descent() * em, 0) + " /CapHeight " +
                              PdfObjects::number(face_.capHeight() * em, 0) + " /StemV 80 /FontFile2 " +
                              QByteArray::number(fontFile) + " 0 R >>");
  // /Length1 is the font file's size before compression; stream compresses it.
  file.stream(fontFile, "/Length1 " + QByteArray::number(length), QByteArrayView(data, length));
  file.stream(toUnicode, "", toUnicodeOf(text_));
  return {};
}

PdfFont* PdfFonts::fontFor(const QRawFont& font, PdfObjects& file) {
  for (const auto& [raw, known] : recent_)
    if (raw == font) return known;
  // Family, style name, weight and style joined by newlines make the key of one face.
  const QString face = font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n') +
                       QString::number(font.weight()) + QLatin1Char('\n') + QString::number(font.style());
  PdfFont* found = byFace_.value(face);
  // A face is made once a key; a null kept for a face with no glyf table spares checking it again.
  // Fonts are named F1, F2 and on in the order they are first met.
  if (!found && !byFace_.contains(face) && !font.fontTable("glyf").isEmpty()) {
    fonts_.push_back(std::make_unique<PdfFont>(font, file.reserve(),
                                               "F" + QByteArray::number(static_cast<qulonglong>(fonts_.size() + 1))));
    found = fonts_.back().get();
  }
  if (!byFace_.contains(face)) byFace_.insert(face, found);
  // The recent list drops its oldest entry once it holds kRecent.
  if (recent_.size() >= kRecent) recent_.erase(recent_.begin());
  recent_.emplace_back(font, found);
  return found;
}

Outcome PdfFonts::write(PdfObjects& file) {
  // Stops at the first font that fails; the fonts before it are already written.
  for (const auto& font : fonts_)
    if (Outcome written = font->write(file); !written) return written;
  return {};
}

}  // namespace stelvan
