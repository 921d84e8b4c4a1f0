#pragma once
// Barcodes a front-desk scanner reads: the symbol as libzint encodes it (bars and modules, quiet zones
// included), where it goes on a label, and how it is drawn as vector shapes.

#include "core/Failure.h"
#include "core/Length.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QPainter;

namespace stelvan {

enum class BarcodeKind { None, Code128, QrCode, DataMatrix };

// "code128", "qr", "datamatrix" (and "none"), as the batch tool names them.
std::optional<BarcodeKind> barcodeKindNamed(const QString& name);
QString barcodeTitle(BarcodeKind kind);  // "Code 128", "QR", "Data Matrix"

struct BarcodeSymbol {
  BarcodeKind kind = BarcodeKind::None;
  QString data;
  double modulesAcross = 0;  // with the quiet zones
  double modulesDown = 0;    // a matrix code's rows with its quiet zones; 0 for bars that span the height
  // Each bar or dark module: x and width in modules; y and height as parts of the symbol's height. Made the
  // first time they are asked for, by whichever thread draws the symbol first: a QR code's mask is chosen
  // there, off the thread that lays the labels out, which needs only the symbol's size.
  const std::vector<QRectF>& bars() const;
  std::function<std::vector<QRectF>()> makeBars;

 private:
  mutable std::once_flag barsMade_;
  mutable std::vector<QRectF> bars_;
};

Result<std::shared_ptr<const BarcodeSymbol>> encodeBarcode(BarcodeKind kind, const QString& data);

// Where a symbol is drawn on its label, from the label's corner: the module width and the symbol's height.
struct BarcodePlace {
  Length left, top;
  Length module;
  Length height;
  Length width(const BarcodeSymbol& symbol) const { return Length::inches(module.toInches() * symbol.modulesAcross); }
};

// The dots of the coarsest printer a label goes to: modules are whole dots of it.
inline constexpr double kPrinterDots = 300;
// The narrowest module a scanner reads from a 300 dpi print, and the widest worth drawing.
inline const Length kLeastModule = Length::inches(0.25 / 25.4);
inline const Length kMostModule = Length::inches(0.5 / 25.4);

// The free part of a label (its box, and the text's width and height from the box's corner) the symbol
// takes: beside the text or below it, whichever gives the wider modules, never overlapping it. None when
// neither holds a symbol a scanner reads; why says what it needed and what there was.
std::optional<BarcodePlace> placeBarcode(const BarcodeSymbol& symbol, Length boxWidth, Length boxHeight,
                                         Length textWidth, Length textHeight, QString* why);

// The symbol's bars as rectangles in its own units: modules across, and down either modules (a matrix code)
// or the one unit of its height; and the size of a unit across and down in device pixels at this resolution.
struct BarcodeBars {
  std::vector<QRectF> rects;
  double module = 0;
  double down = 0;
};
BarcodeBars barcodeBars(const BarcodeSymbol& symbol, const BarcodePlace& place, double dpi);

// Draws the symbol with its corner at (x, y) in device pixels at this resolution, as filled rectangles.
void drawBarcode(QPainter& painter, const BarcodeSymbol& symbol, const BarcodePlace& place, double x, double y,
                 double dpi);
// The symbol as inline SVG, sized in points.
QString barcodeSvg(const BarcodeSymbol& symbol, const BarcodePlace& place);

}  // namespace stelvan

namespace stelvan {

// A barcode a template names ([AccountBarcode]) travels in the label's text as a marker: its kind and data
// between two private-use characters, until whatever draws the label puts the symbol in its place.
QString barcodeMarker(BarcodeKind kind, const QString& data);
// The markers in a text, each with its kind and data.
struct BarcodeMarker {
  qsizetype at = 0, length = 0;
  BarcodeKind kind = BarcodeKind::None;
  QString data;
};
std::vector<BarcodeMarker> barcodeMarkers(const QString& text);
QString withoutBarcodeMarkers(QString text);
// A value from the database with the characters we use among ourselves taken out: the marker characters, so
// no patient's data becomes a barcode, and NUL, which ends the text that follows it in most programs.
QString withoutPrivateCharacters(QString value);
bool holdsPrivateCharacters(const QString& value);
// The size a template's barcode is drawn at: modules of 0.34 mm (four dots at 300 dpi), bars 6 mm tall.
BarcodePlace inlineBarcodePlace(const BarcodeSymbol& symbol);

}  // namespace stelvan
