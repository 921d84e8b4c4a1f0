/*
 * Draws a small grid of across × down labels, hatching every label before the start position and
 * filling the start label with the highlight colour. A click on a label makes it the new start.
 * setSheet and setStart store their values and repaint. paintEvent and mousePressEvent both place
 * cells through labelRect, so what is drawn and what a click hits always agree.
 */
#include "view/SheetDiagram.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace stelvan {

SheetDiagram::SheetDiagram(QWidget* parent) : QWidget(parent) {
  setToolTip(tr("Click the first free label of a partly used sheet"));
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(sizeHint());
}

// Both counts are kept in 0..1000. A negative count becomes 0, which means no stock, and the cap
// bounds the nested loops of painting and hit-testing.
void SheetDiagram::setSheet(int across, int down) {
  across_ = std::clamp(across, 0, 1000);
  down_ = std::clamp(down, 0, 1000);
  update();
}

// Not clamped. With 3 across, row 0 gives start -3, so nothing is hatched or highlighted; a row
// past the last one hatches every label.
void SheetDiagram::setStart(int row, int column) {
  row_ = row;
  column_ = column;
  update();
}

// Example: a 56×72 widget gives a 54-wide paper, so with 2 across each cell is 25 wide and column
// 2 starts at x 28. A zero count yields an empty rect.
QRect SheetDiagram::labelRect(int row, int column) const {
  if (across_ < 1 || down_ < 1) return {};
  // The sheet keeps a paper's proportions inside the widget, with a small margin round the labels.
  const QRectF paper = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double cellW = (paper.width() - 4) / across_;
  const double cellH = (paper.height() - 4) / down_;
  const double x = paper.left() + 2 + (column - 1) * cellW;
  const double y = paper.top() + 2 + (row - 1) * cellH;
  // The max keeps each cell at least a pixel when counts are large.
  return QRectF(x + 0.5, y + 0.5, std::max(1.0, cellW - 1), std::max(1.0, cellH - 1)).toAlignedRect();
}

void SheetDiagram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette pal = palette();
  p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
  p.setPen(pal.color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (across_ < 1 || down_ < 1) return;
  // The start as a row-major index: row 2, column 3 with 4 across gives 1×4+2 = 6.
  const int start = (row_ - 1) * across_ + (column_ - 1);
  const QColor highlight = pal.color(QPalette::Highlight);
  for (int r = 1; r <= down_; ++r)
    for (int c = 1; c <= across_; ++c) {
      const QRect cell = labelRect(r, c);
      const int at = (r - 1) * across_ + (c - 1);
      if (at < start) {
        p.fillRect(cell, QBrush(pal.color(QPalette::Mid), Qt::BDiagPattern));  // used already
      } else if (at == start) {
        p.fillRect(cell, highlight);
      }
      p.setPen(at == start ? highlight.darker(130) : pal.color(QPalette::Midlight).darker(115));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

void SheetDiagram::mousePressEvent(QMouseEvent* event) {
  for (int r = 1; r <= down_; ++r)
    for (int c = 1; c <= across_; ++c)
      if (labelRect(r, c).adjusted(-1, -1, 1, 1).contains(event->position().toPoint())) {
        setStart(r, c);
        // setStart runs before the signal, so the diagram already shows the pick when listeners
        // react.
        emit startPicked(r, c);
        return;
      }
  // Clicks that miss every label, or any click with no stock, go to the base class.
  QWidget::mousePressEvent(event);
}

}  // namespace stelvan
