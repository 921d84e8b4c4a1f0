/*
 * Turns a painting into a list of text lines, one per text item or shape, in the order they are
 * drawn, so two layouts of the same label can be compared line by line. drawnBy paints through a
 * RecordingDevice at kFineDpi whose callbacks write each line. drawnByDocument and
 * drawnByParagraphs first lay out a QTextDocument or RichLines, then pass drawnBy a callback that
 * paints it.
 */
#include "support/DrawnText.h"

#include "report/LineFit.h"
#include "richtext/RichLines.h"
#include "support/RecordingDevice.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextItem>

namespace stelvan::testing {

QStringList drawnBy(const std::function<void(QPainter&)>& draw) {
  RecordingDevice device(kFineDpi);
  QStringList drawn;
  // Positions go through the painter's transform, so the recorded coordinates are device positions
  // whatever translation is in force. For example, a point at 2,3 with a translation of 10,0 is
  // recorded as "12.0000,3.0000". Font family, pixel size, weight, italic, underline and pen
  // colour are recorded too.
  device.onText = [&](QPainter& painter, const QPointF& p, const QTextItem& item) {
    const QPointF at = painter.transform().map(p);
    const QFont f = item.font();
    drawn << QStringLiteral("text \"%1\" @ %2,%3 %4 %5px w%6 i%7 u%8 %9")
                 .arg(item.text())
                 .arg(at.x(), 0, 'f', 4)
                 .arg(at.y(), 0, 'f', 4)
                 .arg(f.family())
                 .arg(f.pixelSize())
                 .arg(f.weight())
                 .arg(f.italic())
                 .arg(f.underline())
                 .arg(painter.pen().color().name());
  };
  // Any other shape is recorded as the box around its path after the transform, with four
  // decimals, plus the brush colour.
  device.onShape = [&](QPainter& painter, const QPainterPath& shape) {
    const QRectF at = painter.transform().mapRect(shape.boundingRect());
    drawn << QStringLiteral("shape %1,%2 %3x%4 %5")
                 .arg(at.x(), 0, 'f', 4)
                 .arg(at.y(), 0, 'f', 4)
                 .arg(at.width(), 0, 'f', 4)
                 .arg(at.height(), 0, 'f', 4)
                 .arg(painter.brush().color().name());
  };
  {
    // The painter lives in its own scope so that it is destroyed, ending painting on the device,
    // before the list is returned.
    QPainter painter(&device);
    painter.setPen(Qt::black);
    draw(painter);
  }
  return drawn;
}

// Steps, in order: indents are scaled to the fine device, the layout measures with it, and the
// margin is set to zero so text starts at the origin. Then the width is set, and markContentsDirty
// forces a fresh layout with these settings. The clip is limited to width by height, and the
// palette's text colour is black.
QStringList drawnByDocument(QTextDocument& doc, double width, double height) {
  scaleIndentsToDevice(doc, &fineDevice());
  doc.documentLayout()->setPaintDevice(&fineDevice());
  doc.setDocumentMargin(0);
  doc.setTextWidth(width);
  doc.markContentsDirty(0, doc.characterCount());
  return drawnBy([&](QPainter& painter) {
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, width, height);
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
  });
}

// Lays out into the layout object passed in, which may hold what earlier labels left, then draws
// it clipped to width by height.
QStringList drawnByParagraphs(RichLinesLayout& layout, const RichLines& lines, double width, double height) {
  layout.layOut(lines, width);
  return drawnBy([&](QPainter& painter) { layout.draw(painter, QRectF(0, 0, width, height)); });
}

}  // namespace stelvan::testing
