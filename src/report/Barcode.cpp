#include "report/Barcode.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include <algorithm>
#include <cmath>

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

Result<std::shared_ptr<const BarcodeSymbol>> encodeBarcode(BarcodeKind kind, const QString& data) {
  const int symbology = kind == BarcodeKind::Code128  ? BARCODE_CODE128
                        : kind == BarcodeKind::QrCode ? BARCODE_QRCODE
                                                      : BARCODE_DATAMATRIX;
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z || kind == BarcodeKind::None) return Failure::because(BarcodeTexts::tr("No barcode to make"));
  z->symbology = symbology;
  z->show_hrt = 0;
  z->output_options |= BARCODE_QUIET_ZONES;
  z->scale = 0.5f;  // one vector unit a module
  const QByteArray bytes = data.toUtf8();
  const int encoded = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                      static_cast<int>(bytes.size()));
  if (encoded >= ZINT_ERROR || ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR || !z->vector)
    return Failure::because(BarcodeTexts::tr("The %1 barcode of \"%2\" could not be made: %3")
                                .arg(barcodeTitle(kind), data, QString::fromUtf8(z->errtxt)));
  auto symbol = std::make_shared<BarcodeSymbol>();
  symbol->kind = kind;
  symbol->data = data;
  symbol->modulesAcross = z->vector->width;
  const bool matrix = kind != BarcodeKind::Code128;
  symbol->modulesDown = matrix ? z->vector->height : 0;
  const double height = z->vector->height > 0 ? z->vector->height : 1;
  for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next)
    if (r->colour == -1) symbol->bars.emplace_back(r->x, r->y / height, r->width, r->height / height);
  return std::shared_ptr<const BarcodeSymbol>(std::move(symbol));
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

void drawBarcode(QPainter& painter, const BarcodeSymbol& symbol, const BarcodePlace& place, double x, double y,
                 double dpi) {
  const double module = place.module.toInches() * dpi;
  const double height = place.height.toInches() * dpi;
  // One path of every bar, filled as a whole: bars drawn one by one leave hairline seams where they meet once
  // a viewer or printer smooths their edges, and a matrix code with seams does not scan.
  QPainterPath bars;
  bars.setFillRule(Qt::WindingFill);
  for (const QRectF& bar : symbol.bars)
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
  for (const QRectF& bar : symbol.bars)
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>")
               .arg(bar.x() * module, 0, 'f', 3)
               .arg(bar.y() * height, 0, 'f', 3)
               .arg(bar.width() * module, 0, 'f', 3)
               .arg(bar.height() * height, 0, 'f', 3);
  return svg + QStringLiteral("</svg>");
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
