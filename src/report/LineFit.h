#pragma once
// How many lines of a label's text its box can hold. Lines are measured once
// per font at a fixed fine resolution, so screen, printer and PDF agree on
// where each line sits and on which lines are left out.

#include "core/FontSpec.h"
#include "core/Length.h"

#include <QString>

class QPaintDevice;

namespace stelvan {

// The resolution every label is measured and set at, whatever device shows it.
constexpr double kFineDpi = 1200;
// A device at that resolution to measure and set text on, one for each thread.
QPaintDevice& fineDevice();

struct LineMetrics {
  Length ascent;       // top of a line to its baseline
  Length height;       // ascent and descent: what a line needs to show whole
  Length lineSpacing;  // top of a line to the top of the next
};

LineMetrics lineMetricsOf(const FontSpec& font);
// How wide the widest of the text's lines is set in the font.
Length widestLine(const QString& text, const FontSpec& font);

// Whole lines that fit in the given height (0 when not even one does).
int linesThatFit(Length available, const LineMetrics& metrics);

}  // namespace stelvan
