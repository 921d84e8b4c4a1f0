#include "view/StartPosition.h"

#include <algorithm>
#include <cmath>

namespace stelvan {

QString stepValue(const QString& text, bool up, int bound, bool& notNumber) {
  notNumber = false;
  QString value = text.trimmed().isEmpty() ? QStringLiteral("1") : text.trimmed();
  bool ok = false;
  const double number = value.toDouble(&ok);
  if (!ok) {
    notNumber = true;
    return QStringLiteral("1");
  }
  // A number past any sheet steps like the largest one: no rounding of what no integer holds.
  const double bounded = std::isfinite(number) ? std::clamp(number, -1e9, 1e9) : 1e9;
  long long n = qRound64(bounded);
  if (up) {
    ++n;
    if (n > bound) n = bound;
  } else {
    --n;
  }
  if (n >= bound)
    n = bound;
  else if (n < 1)
    n = 1;
  return QString::number(n);
}

}  // namespace stelvan
