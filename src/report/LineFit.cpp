/*
 * Measures text on one 1200 dpi monochrome image per thread and turns its dot counts into inches,
 * so line heights, text widths and the number of lines that fit all come from one resolution,
 * whatever device later shows or prints them.
 */
#include "report/LineFit.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace stelvan {

// Made once for each thread that measures; fine enough that hinting does not move a line by a visible amount.
QPaintDevice& fineDevice() {
  thread_local QImage device = [] {
    QImage d(1, 1, QImage::Format_Mono);
    // Dots per metre from dots per inch: 1200 / 0.0254 is about 47244, rounded because QImage
    // takes whole dots.
    d.setDotsPerMeterX(qRound(kFineDpi / 0.0254));
    d.setDotsPerMeterY(qRound(kFineDpi / 0.0254));
    return d;
  }();
  return device;
}

LineMetrics lineMetricsOf(const FontSpec& font) {
  const QFontMetricsF m(font.toQFont(), &fineDevice());
  auto length = [](double dots) { return Length::inches(dots / kFineDpi); };
  // Line spacing is at least the line's height, so lines never overlap even in a font that reports
  // a smaller leading.
  return {length(m.ascent()), length(m.ascent() + m.descent()), length(std::max(m.lineSpacing(), m.height()))};
}

Length widestLine(const QString& text, const FontSpec& font) {
  const QFontMetricsF m(font.toQFont(), &fineDevice());
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, m.horizontalAdvance(line));
  return Length::inches(widest / kFineDpi);
}

int linesThatFit(Length available, const LineMetrics& metrics) {
  if (metrics.height.units() <= 0 || available < metrics.height) return 0;
  if (metrics.lineSpacing.units() <= 0) return 1;
  // The first line needs its whole height and each further one a line spacing; for example, a box
  // of 10 with height 4 and spacing 3 leaves 6 after the first line, room for 2 more, so 3 lines
  // fit.
  return 1 + static_cast<int>((available - metrics.height).units() / metrics.lineSpacing.units());
}

}  // namespace stelvan
