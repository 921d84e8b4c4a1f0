/*
 * Turns the barcode markers a template merge left in a QTextDocument into inline text objects and
 * draws them. takeMarkers finds the markers in the raw text, registers this object with the
 * document's layout as the handler for kObjectType, and replaces each marker with one object
 * replacement character whose format carries the kind and data. The layout then calls
 * intrinsicSize and drawObject. Each of these re-encodes the symbol from those two properties and
 * sizes it by inlineBarcodePlace at the paint device's logical dpi. dropMarkers only deletes the
 * markers.
 */
#include "report/BarcodeText.h"

#include "report/Barcode.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QTextCursor>
#include <QTextDocument>

namespace stelvan {
namespace {

// Property ids in Qt's user range; the kind is stored as its int value and the data as the
// marker's string.
constexpr int kKind = QTextFormat::UserProperty + 1;
constexpr int kData = QTextFormat::UserProperty + 2;

// Falls back to 96 dpi when there is no document or its layout has no paint device.
double dotsPerInch(QTextDocument* document) {
  const QPaintDevice* device = document ? document->documentLayout()->paintDevice() : nullptr;
  return device ? device->logicalDpiX() : 96.0;
}

// Null when encoding fails, so the object then has zero size and draws nothing.
std::shared_ptr<const BarcodeSymbol> symbolOf(const QTextFormat& format) {
  const auto symbol = encodeBarcode(static_cast<BarcodeKind>(format.intProperty(kKind)), format.stringProperty(kData));
  return symbol ? *symbol : nullptr;
}

}  // namespace

int BarcodeText::takeMarkers(QTextDocument& document) {
  const std::vector<BarcodeMarker> markers = barcodeMarkers(document.toRawText());
  if (markers.empty()) return 0;
  // Known before the objects come in, so they are laid out at their size.
  document.documentLayout()->registerHandler(kObjectType, this);
  // From the last, so the earlier ones keep their places.
  for (auto m = markers.rbegin(); m != markers.rend(); ++m) {
    // The selection covers the marker exactly, from at to at + length in raw-text positions.
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(m->at));
    cursor.setPosition(static_cast<int>(m->at + m->length), QTextCursor::KeepAnchor);
    // Starts from the character format at the cursor, so the object keeps the surrounding text's
    // format and only gains the object type and barcode properties.
    QTextCharFormat object = cursor.charFormat();
    object.setObjectType(kObjectType);
    object.setProperty(kKind, static_cast<int>(m->kind));
    object.setProperty(kData, m->data);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
  }
  return static_cast<int>(markers.size());
}

int BarcodeText::dropMarkers(QTextDocument& document) {
  const std::vector<BarcodeMarker> markers = barcodeMarkers(document.toRawText());
  for (auto m = markers.rbegin(); m != markers.rend(); ++m) {
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(m->at));
    cursor.setPosition(static_cast<int>(m->at + m->length), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  }
  return static_cast<int>(markers.size());
}

// Inches times dpi: for example, a place 0.5 in wide at 96 dpi gives an object 48 pixels wide.
QSizeF BarcodeText::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
  const auto symbol = symbolOf(format);
  if (!symbol) return {};
  const BarcodePlace place = inlineBarcodePlace(*symbol);
  const double dpi = dotsPerInch(document);
  return {place.width(*symbol).toInches() * dpi, place.height.toInches() * dpi};
}

void BarcodeText::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                             const QTextFormat& format) {
  const auto symbol = symbolOf(format);
  if (!symbol) return;
  // Only the corner of rect is used; the size comes again from inlineBarcodePlace, matching what
  // intrinsicSize reported.
  drawBarcode(*painter, *symbol, inlineBarcodePlace(*symbol), rect.x(), rect.y(), dotsPerInch(document));
}

}  // namespace stelvan
