#pragma once
// A template's barcode inside a rich label: the marker its merge left in the text becomes an object of the
// document, drawn as the symbol wherever the field stood.

#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

namespace stelvan {

class BarcodeText : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  static constexpr int kObjectType = QTextFormat::UserObject + 7;
  using QObject::QObject;

  // Turns the document's barcode markers into barcode objects drawn by this; gives how many there were.
  // The document's layout is made here if it has none.
  int takeMarkers(QTextDocument& document);
  // Takes the markers out, for a file that cannot draw a barcode; gives how many there were.
  static int dropMarkers(QTextDocument& document);

  QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                  const QTextFormat& format) override;
};

}  // namespace stelvan
