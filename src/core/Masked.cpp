#include "core/Masked.h"

#include <QLocale>

namespace stelvan::masked {

namespace {
QString amountText(double amount) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString text = locale.toString(amount, 'f', 2);
  // -0.004 rounds to zero; a "-0.00" would be a wrong sign on a statement.
  if (text.startsWith(locale.negativeSign()) && locale.toDouble(text) == 0.0)
    text.remove(0, locale.negativeSign().size());
  return text;
}
}  // namespace

QString formatAmount(double amount) { return amountText(amount); }

QString formatAmountWidth(double amount, int width) {
  return amountText(amount).rightJustified(width, QLatin1Char(' '));
}

}  // namespace stelvan::masked
