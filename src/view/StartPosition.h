#pragma once
#include <QString>

namespace stelvan {

// One step of a start row, start column or copies box, bounded by the
// stock's rows or columns. Text that is not a whole number gives "1" and
// sets notNumber so the caller can tell the user.
QString stepValue(const QString& text, bool up, int bound, bool& notNumber);

}  // namespace stelvan
