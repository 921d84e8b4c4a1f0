#include "report/Barcode.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct BarcodeTexts {
  Q_DECLARE_TR_FUNCTIONS(Barcode)
};
}  // namespace

std::optional<BarcodeKind> barcodeKindNamed(const QString& name) {
  const QString n = name.trimmed().toLower();
  if (n == QLatin1String("none")) return BarcodeKind::None;
  if (n == QLatin1String("code128")) return BarcodeKind::Code128;
  if (n == QLatin1String("qr")) return BarcodeKind::QrCode;
  if (n == QLatin1String("datamatrix")) return BarcodeKind::DataMatrix;
  return std::nullopt;
}

QString barcodeTitle(BarcodeKind kind) {
  switch (kind) {
    case BarcodeKind::Code128:
      return QStringLiteral("Code 128");
    case BarcodeKind::QrCode:
      return QStringLiteral("QR");
    case BarcodeKind::DataMatrix:
      return QStringLiteral("Data Matrix");
    case BarcodeKind::None:
      break;
  }
  return QStringLiteral("None");
}

namespace {

using Zint = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

// A symbol's dark modules as zint encoded them, row by row, one byte a module.
using ModuleGrid = std::vector<quint8>;

ModuleGrid modulesOf(const zint_symbol& z) {
  ModuleGrid grid(static_cast<size_t>(z.rows) * static_cast<size_t>(z.width));
  for (int r = 0; r < z.rows; ++r)
    for (int c = 0; c < z.width; ++c)
      grid[static_cast<size_t>(r * z.width + c)] = (z.encoded_data[r][c >> 3] >> (c & 7)) & 1;
  return grid;
}

// The penalty a masked QR symbol scores (lower is better), as zint scores it: runs of five or more modules
// of one colour, 2x2 blocks of one colour, a finder-like dark-light-dark-dark-dark-light-dark run with four
// light modules on either side (once, the space outside the symbol light), and dark modules away from half.
// The same for a symbol of up to 56 modules a side (every account number's), each row and column a word with
// four light modules either side: a few hundred operations where the module by module count takes thousands.
constexpr int kWordSide = 56;
struct ModuleWords {
  std::array<quint64, kWordSide> rows{}, columns{};
};

ModuleWords wordsOf(const ModuleGrid& grid, int size) {
  ModuleWords words;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c) {
      const quint64 m = grid[static_cast<size_t>(r * size + c)];
      words.rows[static_cast<size_t>(r)] |= m << c;
      words.columns[static_cast<size_t>(c)] |= m << r;
    }
  return words;
}

// Counting bits is most of it: where the processor has an instruction for it, that is used.
[[gnu::target_clones("popcnt", "default")]] int narrowMaskPenalty(const ModuleWords& words, int size) {
  const auto& rows = words.rows;
  const auto& columns = words.columns;
  const quint64 within = (quint64(1) << size) - 1;
  int penalty = 0, dark = 0;
  for (const auto* lines : {&rows, &columns}) {
    for (int l = 0; l < size; ++l) {
      const quint64 x = (*lines)[static_cast<size_t>(l)];
      // Runs of five or more: a run of n alike holds n - 4 places where five alike start, and scores n - 2,
      // those places and 2 for the first of them.
      const quint64 same = ~(x ^ (x >> 1)) & (within >> 1);  // a module as the next one
      const quint64 five = same & (same >> 1) & (same >> 2) & (same >> 3);
      penalty += std::popcount(five) + 2 * std::popcount(five & ~(five << 1));
      const quint64 p = x << 4;
      const quint64 finder = p & ~(p >> 1) & (p >> 2) & (p >> 3) & (p >> 4) & ~(p >> 5) & (p >> 6);
      const quint64 lightAfter = ~((p >> 7) | (p >> 8) | (p >> 9) | (p >> 10));
      const quint64 lightBefore = ~((p << 1) | (p << 2) | (p << 3) | (p << 4));
      penalty += 40 * std::popcount(finder & (lightAfter | lightBefore) & (within << 4));
    }
  }
  for (int r = 0; r < size; ++r) {
    const quint64 a = rows[static_cast<size_t>(r)];
    dark += std::popcount(a);
    if (r + 1 == size) break;
    const quint64 b = rows[static_cast<size_t>(r + 1)];
    penalty += 3 * std::popcount(~(a ^ b) & ~(a ^ (a >> 1)) & ~(b ^ (b >> 1)) & (within >> 1));
  }
  const int total = size * size;
  return penalty + 10 * (std::abs(dark * 20 - total * 10) / total);
}

int maskPenalty(const ModuleGrid& grid, int size) {
  if (size <= kWordSide) return narrowMaskPenalty(wordsOf(grid, size), size);
  int penalty = 0;
  std::vector<quint8> column(static_cast<size_t>(size));
  for (int across = 0; across < 2; ++across) {
    for (int line = 0; line < size; ++line) {
      const quint8* m = grid.data() + static_cast<size_t>(line * size);
      if (!across) {
        for (int i = 0; i < size; ++i) column[static_cast<size_t>(i)] = grid[static_cast<size_t>(i * size + line)];
        m = column.data();
      }
      int run = 1;
      for (int i = 1; i < size; ++i) {
        if (m[i] == m[i - 1]) {
          ++run;
          continue;
        }
        if (run >= 5) penalty += run - 2;
        run = 1;
      }
      if (run >= 5) penalty += run - 2;
      // The last fifteen modules as bits, those outside the line light: the finder-like run with four light
      // modules before it, or after it when those before are not all light.
      unsigned window = 0;
      for (int i = 0; i < size + 4; ++i) {
        window = ((window << 1) | (i < size ? m[i] : 0u)) & 0x7fffu;
        const unsigned last = window & 0x7ffu;
        if (last == 0x05du || (last == 0x5d0u && (window >> 11) != 0)) penalty += 40;
      }
    }
  }
  int dark = 0;
  for (int r = 0; r < size; ++r) {
    const quint8* row = grid.data() + static_cast<size_t>(r * size);
    for (int c = 0; c < size; ++c) dark += row[c];
    if (r + 1 == size) break;
    const quint8* below = row + size;
    for (int c = 0; c + 1 < size; ++c)
      if (row[c] == row[c + 1] && row[c] == below[c] && row[c] == below[c + 1]) penalty += 3;
  }
  const int total = size * size;
  return penalty + 10 * (std::abs(dark * 20 - total * 10) / total);
}

// zint scores all eight masks of a QR symbol, which costs ten times the encoding. A mask changes a symbol
// the same way for every symbol of one size and error correction level (the data modules by the two
// patterns, and the format information), so those changes are learnt once for each, from a symbol encoded
// with every mask; after that a symbol is encoded once, with the first mask, and scored under each change.
class MaskChoice {
 public:
  // Each mask's change to the first mask's modules, and the same as words for a symbol that fits them.
  struct Changes {
    std::array<ModuleGrid, 8> grids;
    std::array<ModuleWords, 8> words;
  };

  // The changes the masks make to symbols of the size and level of this one, encoded with the first mask;
  // nothing when zint encodes the data in another size under another mask.
  std::shared_ptr<const Changes> changesFor(const ModuleGrid& modules, int size, int width,
                                            const std::function<Zint(int)>& encodeWith) {
    // The size, and the format information beside the top left finder, which holds the level.
    quint64 key = static_cast<quint64>(size) << 32;
    for (int i = 0; i < 9; ++i)
      key |= quint64(modules[static_cast<size_t>(8 * size + i)]) << i |
             quint64(modules[static_cast<size_t>(i * size + 8)]) << (9 + i);
    {
      const std::lock_guard lock(mutex_);
      if (const auto known = learnt_.find(key); known != learnt_.end()) return known->second;
    }
    auto learning = std::make_shared<Changes>();
    for (int mask = 1; mask < 8; ++mask) {
      const Zint other = encodeWith(mask);
      if (!other || other->rows != size || other->width != width) return nullptr;
      ModuleGrid flips = modulesOf(*other);
      for (size_t i = 0; i < flips.size(); ++i) flips[i] ^= modules[i];
      if (size <= kWordSide) learning->words[static_cast<size_t>(mask)] = wordsOf(flips, size);
      learning->grids[static_cast<size_t>(mask)] = std::move(flips);
    }
    const std::lock_guard lock(mutex_);
    return learnt_.emplace(key, std::move(learning)).first->second;
  }

  // The modules with the mask zint would choose, from the modules under the first mask and the changes
  // learnt for their size and level.
  static ModuleGrid best(ModuleGrid modules, int size, const Changes& changes) {
    if (size <= kWordSide) {
      // Scored as words: a mask's change is a word's exclusive or, row by row and column by column.
      const ModuleWords words = wordsOf(modules, size);
      int bestMask = 0;
      int bestPenalty = narrowMaskPenalty(words, size);
      ModuleWords masked;
      for (int mask = 1; mask < 8; ++mask) {
        const ModuleWords& flips = changes.words[static_cast<size_t>(mask)];
        for (size_t l = 0; l < static_cast<size_t>(size); ++l) {
          masked.rows[l] = words.rows[l] ^ flips.rows[l];
          masked.columns[l] = words.columns[l] ^ flips.columns[l];
        }
        if (const int penalty = narrowMaskPenalty(masked, size); penalty < bestPenalty) {
          bestPenalty = penalty;
          bestMask = mask;
        }
      }
      if (bestMask > 0) {
        const ModuleGrid& flips = changes.grids[static_cast<size_t>(bestMask)];
        for (size_t i = 0; i < modules.size(); ++i) modules[i] ^= flips[i];
      }
      return modules;
    }
    ModuleGrid best = modules;
    ModuleGrid masked(modules.size());
    int bestPenalty = maskPenalty(modules, size);
    for (int mask = 1; mask < 8; ++mask) {
      const ModuleGrid& flips = changes.grids[static_cast<size_t>(mask)];
      for (size_t i = 0; i < masked.size(); ++i) masked[i] = modules[i] ^ flips[i];
      const int penalty = maskPenalty(masked, size);
      if (penalty < bestPenalty) {
        bestPenalty = penalty;
        best.swap(masked);
        masked.resize(best.size());
      }
    }
    return best;
  }

 private:
  std::mutex mutex_;
  std::map<quint64, std::shared_ptr<const Changes>> learnt_;
};

// Symbols made lately, by kind and data: a record printed on several labels, or a template that names its
// barcode twice, is encoded once.
class SymbolCache {
 public:
  std::shared_ptr<const BarcodeSymbol> find(BarcodeKind kind, const QString& data) {
    const std::lock_guard lock(mutex_);
    return symbols_.value({static_cast<int>(kind), data});
  }
  void keep(const std::shared_ptr<const BarcodeSymbol>& symbol) {
    const std::lock_guard lock(mutex_);
    // A job's records are mostly seen once: a bounded cache, emptied when full.
    if (symbols_.size() >= kMost) symbols_.clear();
    symbols_.insert({static_cast<int>(symbol->kind), symbol->data}, symbol);
  }

 private:
  static constexpr qsizetype kMost = 256;
  std::mutex mutex_;
  QHash<std::pair<int, QString>, std::shared_ptr<const BarcodeSymbol>> symbols_;
};

// A matrix symbol's bars from its modules, in the modules' units with a quiet zone around: the dark runs of
// each row, a run the row above has too made one bar with it (the finder patterns are a few bars, not a bar
// a row). A bar's top and height are, as zint's, parts of the symbol's height.
std::vector<QRectF> barsOf(const ModuleGrid& modules, int size, int quiet) {
  const double down = size + 2 * quiet;
  struct Bar {
    int left, right, top, rows;
  };
  std::vector<QRectF> bars;
  std::vector<Bar> open, next;
  const auto close = [&](const Bar& b) {
    bars.emplace_back(quiet + b.left, (quiet + b.top) / down, b.right - b.left, b.rows / down);
  };
  for (int r = 0; r <= size; ++r) {
    next.clear();
    size_t above = 0;  // the runs of the row above are in order across, as this row's are
    for (int c = 0; r < size && c < size;) {
      const quint8* row = modules.data() + static_cast<size_t>(r * size);
      if (!row[c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < size && row[end]) ++end;
      while (above < open.size() && open[above].left < c) close(open[above++]);
      if (above < open.size() && open[above].left == c && open[above].right == end) {
        next.push_back(open[above++]);
        ++next.back().rows;
      } else {
        next.push_back({c, end, r, 1});
      }
      c = end;
    }
    while (above < open.size()) close(open[above++]);
    open.swap(next);
  }
  return bars;
}

}  // namespace

Result<std::shared_ptr<const BarcodeSymbol>> encodeBarcode(BarcodeKind kind, const QString& data) {
  if (kind == BarcodeKind::None) return Failure::because(BarcodeTexts::tr("No barcode to make"));
  static SymbolCache made;
  if (std::shared_ptr<const BarcodeSymbol> known = made.find(kind, data)) return known;
  const int symbology = kind == BarcodeKind::Code128  ? BARCODE_CODE128
                        : kind == BarcodeKind::QrCode ? BARCODE_QRCODE
                                                      : BARCODE_DATAMATRIX;
  const QByteArray bytes = data.toUtf8();
  QString why;
  // The symbol; for a QR code, with this mask (0-7), or zint's choice (-1).
  const auto encodeWith = [&](int mask) -> Zint {
    Zint z(ZBarcode_Create(), ZBarcode_Delete);
    if (!z) return z;
    z->symbology = symbology;
    z->show_hrt = 0;
    z->output_options |= BARCODE_QUIET_ZONES;
    z->scale = 0.5f;  // one vector unit a module
    if (mask >= 0) z->option_3 = (mask + 1) << 8;
    if (ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<int>(bytes.size())) >= ZINT_ERROR) {
      why = QString::fromUtf8(z->errtxt);
      return Zint(nullptr, ZBarcode_Delete);
    }
    return z;
  };
  auto symbol = std::make_shared<BarcodeSymbol>();
  symbol->kind = kind;
  symbol->data = data;
  Zint z = encodeWith(kind == BarcodeKind::QrCode ? 0 : -1);
  if (z && kind == BarcodeKind::QrCode) {
    static MaskChoice masks;
    ModuleGrid modules = modulesOf(*z);
    const int size = z->rows;
    if (std::shared_ptr<const MaskChoice::Changes> changes = masks.changesFor(modules, size, z->width, encodeWith)) {
      // The layout needs only the symbol's size, known now; the mask is chosen by whoever draws it first.
      constexpr int kQuiet = 4;  // modules, on every side of a QR code
      symbol->modulesAcross = symbol->modulesDown = size + 2 * kQuiet;
      symbol->makeBars = [modules = std::move(modules), size, changes = std::move(changes)] {
        return barsOf(MaskChoice::best(modules, size, *changes), size, kQuiet);
      };
      z.reset();
    } else {
      z = encodeWith(-1);
    }
  }
  if (z) {
    if (ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR || !z->vector) {
      why = QString::fromUtf8(z->errtxt);
    } else {
      symbol->modulesAcross = z->vector->width;
      const bool matrix = kind != BarcodeKind::Code128;
      symbol->modulesDown = matrix ? z->vector->height : 0;
      const double height = z->vector->height > 0 ? z->vector->height : 1;
      std::vector<QRectF> bars;
      for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next)
        if (r->colour == -1) bars.emplace_back(r->x, r->y / height, r->width, r->height / height);
      if (!bars.empty()) symbol->makeBars = [bars = std::move(bars)]() mutable { return std::move(bars); };
    }
  }
  if (!symbol->makeBars)
    return Failure::because(
        BarcodeTexts::tr("The %1 barcode of \"%2\" could not be made: %3").arg(barcodeTitle(kind), data, why));
  std::shared_ptr<const BarcodeSymbol> encoded = std::move(symbol);
  made.keep(encoded);
  return encoded;
}

std::optional<BarcodePlace> placeBarcode(const BarcodeSymbol& symbol, Length boxWidth, Length boxHeight,
                                         Length textWidth, Length textHeight, QString* why) {
  // A gap between the text and the symbol's own quiet zone, so neither crowds the other; a dot more, for
  // the symbol to start on a whole dot.
  const Length gap = Length::inches(0.04 + 1.0 / kPrinterDots);
  const bool matrix = symbol.modulesDown > 0;
  // Nor does it touch the label's edge: a die-cut sheet is cut a little off, and bars cut off do not scan.
  const Length edge = Length::inches(0.04);
  boxWidth = boxWidth - edge;
  boxHeight = boxHeight - edge;
  struct Area {
    Length left, top, width, height;
  };
  const Area areas[] = {
      {textWidth + gap, Length(), boxWidth - textWidth - gap, boxHeight},    // beside
      {Length(), textHeight + gap, boxWidth, boxHeight - textHeight - gap},  // below
  };
  std::optional<BarcodePlace> best;
  for (const Area& a : areas) {
    if (a.width.units() <= 0 || a.height.units() <= 0) continue;
    double module = a.width.toInches() / symbol.modulesAcross;
    if (matrix) module = std::min(module, a.height.toInches() / symbol.modulesDown);
    module = std::min(module, kMostModule.toInches());
    // Whole dots of a 300 dpi printer, so no module is smeared across two dots on the page.
    module = std::floor(module * kPrinterDots) / kPrinterDots;
    if (module < kLeastModule.toInches()) continue;
    // Bars a scanner can aim at: at least 5 mm, or a sixth of the symbol's width.
    const Length leastBars = std::max(Length::inches(5 / 25.4), Length::inches(module * symbol.modulesAcross / 6));
    const Length height = matrix ? Length::inches(module * symbol.modulesDown) : std::min(a.height, leastBars * 2);
    if (!matrix && height < leastBars) continue;
    if (!best || module > best->module.toInches()) best = BarcodePlace{a.left, a.top, Length::inches(module), height};
  }
  if (!best && why) {
    const double least = kLeastModule.toInches() * 25.4;
    const QLocale locale;
    auto mm = [&locale](double value) { return locale.toString(std::max(0.0, value), 'f', 1); };
    const QString needs = matrix ? BarcodeTexts::tr("%1 mm across and down").arg(mm(symbol.modulesAcross * least))
                                 : BarcodeTexts::tr("%1 mm across and 5 mm down").arg(mm(symbol.modulesAcross * least));
    *why = BarcodeTexts::tr(
               "a %1 barcode of %2 needs %3 beside or below the text, and the label has "
               "%4 x %5 mm beside it and %6 x %7 mm below it")
               .arg(barcodeTitle(symbol.kind), symbol.data, needs, mm(areas[0].width.toInches() * 25.4),
                    mm(areas[0].height.toInches() * 25.4), mm(areas[1].width.toInches() * 25.4),
                    mm(areas[1].height.toInches() * 25.4));
  }
  return best;
}

BarcodeBars barcodeBars(const BarcodeSymbol& symbol, const BarcodePlace& place, double dpi) {
  // The symbol's units are whole modules; a bar's place made a fraction of the height and back again is
  // rounded to them, or to a binary fraction a PDF writes in a few digits.
  const bool matrix = symbol.modulesDown > 0;
  const double down = matrix ? symbol.modulesDown : 1;
  const auto units = [](double v) { return std::round(v * 1024) / 1024; };
  BarcodeBars bars;
  bars.module = place.module.toInches() * dpi;
  bars.down = place.height.toInches() * dpi / down;
  bars.rects.reserve(symbol.bars().size());
  for (const QRectF& bar : symbol.bars())
    bars.rects.emplace_back(units(bar.x()), units(bar.y() * down), units(bar.width()), units(bar.height() * down));
  return bars;
}

void drawBarcode(QPainter& painter, const BarcodeSymbol& symbol, const BarcodePlace& place, double x, double y,
                 double dpi) {
  const double module = place.module.toInches() * dpi;
  const double height = place.height.toInches() * dpi;
  if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) {
    // A PDF takes the bars as rectangles in the symbol's own units, placed by one transform: a few bytes a
    // bar where the same shapes as a path in page units were some seventy, which a page of QR codes spent
    // most of its time compressing. The rectangles go out as one filled path, as below.
    const BarcodeBars bars = barcodeBars(symbol, place, dpi);
    painter.save();
    painter.translate(x, y);
    painter.scale(bars.module, bars.down);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRects(bars.rects.data(), static_cast<int>(bars.rects.size()));
    painter.restore();
    return;
  }
  // One path of every bar, filled as a whole: bars drawn one by one leave hairline seams where they meet once
  // a viewer or printer smooths their edges, and a matrix code with seams does not scan.
  QPainterPath bars;
  bars.setFillRule(Qt::WindingFill);
  for (const QRectF& bar : symbol.bars())
    bars.addRect(QRectF(x + bar.x() * module, y + bar.y() * height, bar.width() * module, bar.height() * height));
  painter.fillPath(bars, Qt::black);
}

QString barcodeSvg(const BarcodeSymbol& symbol, const BarcodePlace& place) {
  const double module = place.module.toPoints();
  const double height = place.height.toPoints();
  QString svg = QStringLiteral(
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1pt\" height=\"%2pt\" "
                    "viewBox=\"0 0 %1 %2\" role=\"img\" aria-label=\"%3 %4\">")
                    .arg(module * symbol.modulesAcross, 0, 'f', 3)
                    .arg(height, 0, 'f', 3)
                    .arg(barcodeTitle(symbol.kind), symbol.data.toHtmlEscaped());
  for (const QRectF& bar : symbol.bars())
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>")
               .arg(bar.x() * module, 0, 'f', 3)
               .arg(bar.y() * height, 0, 'f', 3)
               .arg(bar.width() * module, 0, 'f', 3)
               .arg(bar.height() * height, 0, 'f', 3);
  return svg + QStringLiteral("</svg>");
}

const std::vector<QRectF>& BarcodeSymbol::bars() const {
  std::call_once(barsMade_, [this] {
    if (makeBars) bars_ = makeBars();
  });
  return bars_;
}

}  // namespace stelvan

namespace stelvan {
namespace {
constexpr char16_t kMarkerOpen = 0xE000;
constexpr char16_t kMarkerClose = 0xE001;
}  // namespace

QString barcodeMarker(BarcodeKind kind, const QString& data) {
  return QChar(kMarkerOpen) + QString::number(static_cast<int>(kind)) + QLatin1Char(':') + data + QChar(kMarkerClose);
}

std::vector<BarcodeMarker> barcodeMarkers(const QString& text) {
  std::vector<BarcodeMarker> found;
  for (qsizetype at = text.indexOf(QChar(kMarkerOpen)); at >= 0; at = text.indexOf(QChar(kMarkerOpen), at + 1)) {
    const qsizetype end = text.indexOf(QChar(kMarkerClose), at);
    if (end < 0) break;
    const QString inside = text.mid(at + 1, end - at - 1);
    const int kind = inside.section(QLatin1Char(':'), 0, 0).toInt();
    if (kind >= 1 && kind <= 3)
      found.push_back({at, end - at + 1, static_cast<BarcodeKind>(kind), inside.section(QLatin1Char(':'), 1)});
  }
  return found;
}

QString withoutBarcodeMarkers(QString text) {
  const std::vector<BarcodeMarker> found = barcodeMarkers(text);
  for (auto m = found.rbegin(); m != found.rend(); ++m) text.remove(m->at, m->length);
  return text;
}

namespace {
bool isPrivate(QChar c) { return c == QChar(kMarkerOpen) || c == QChar(kMarkerClose) || c.isNull(); }
}  // namespace

bool holdsPrivateCharacters(const QString& value) { return std::any_of(value.cbegin(), value.cend(), isPrivate); }

QString withoutPrivateCharacters(QString value) {
  // Nearly every value holds none: it is looked at once and handed back untouched.
  if (holdsPrivateCharacters(value)) value.removeIf(isPrivate);
  return value;
}

BarcodePlace inlineBarcodePlace(const BarcodeSymbol& symbol) {
  const Length module = Length::inches(4 / kPrinterDots);
  const Length height =
      symbol.modulesDown > 0 ? Length::inches(module.toInches() * symbol.modulesDown) : Length::inches(6 / 25.4);
  return {Length(), Length(), module, height};
}

}  // namespace stelvan
