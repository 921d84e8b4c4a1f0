#include "view/StartPosition.h"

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
  long long n = qRound64(number);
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
