/*
 * Formats amounts in the current locale and hides all but the last digits of a social security
 * number.
 */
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

// Only digits are kept, so "123-45-6789" ends in 6789 and "12" ends in just 12. A text with no
// digit gives the all-bullet form, and an empty text gives a null string.
QString maskedSsn(const QString& ssn) {
  QString digits;
  for (const QChar c : ssn)
    if (c.isDigit()) digits += c;
  if (digits.isEmpty())
    return ssn.isEmpty() ? QString() : QStringLiteral("\u2022\u2022\u2022-\u2022\u2022-\u2022\u2022\u2022\u2022");
  return QStringLiteral("\u2022\u2022\u2022-\u2022\u2022-") + digits.right(4);
}

}  // namespace stelvan::masked
