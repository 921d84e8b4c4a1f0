#include "labels/LabelComposer.h"

#include "core/Tools.h"

namespace stelvan {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Fills "@" placeholders from the right; unfilled ones on the left become spaces.
QString applyMask(const QString& mask, const QString& value) {
  QString out = mask;
  qsizetype v = value.size() - 1;
  for (qsizetype i = mask.size() - 1; i >= 0; --i) {
    if (mask[i] != QLatin1Char('@')) continue;
    out[i] = v >= 0 ? value[v--] : QLatin1Char(' ');
  }
  // Characters beyond the placeholders are put in front, as a mask would.
  if (v >= 0) out = value.left(v + 1) + out;
  return out;
}

QString formattedPhone(const QString& stored) { return Tools::formatPhone(Tools::cleanPhone(stored)); }

}  // namespace

QString maskZip(const QString& stored) {
  const QString trimmed = stored.trimmed();
  return applyMask(trimmed.size() > 5 ? QStringLiteral("@@@@@-@@@@") : QStringLiteral("@@@@@"), trimmed).trimmed();
}

QString composeLabel(const LabelContent& o, const FieldReader& f, const DateReader& date) {
  QString title, name, address1, address2, cityLine, dob, account, phone;
  switch (o.kind) {
    case ListKind::Patients:
    case ListKind::Birthday:
    case ListKind::Recall: {
      const QString t = f(QStringLiteral("Title1"));
      title = t.isEmpty() ? QString() : t + QLatin1Char(' ');
      name = o.lastNameFirst ? f(QStringLiteral("LastNam")) + QStringLiteral(", ") + title + QLatin1Char(' ') +
                                   f(QStringLiteral("FirstNam")) + QLatin1Char(' ') + f(QStringLiteral("MidInit"))
                             : f(QStringLiteral("FirstNam")) + QLatin1Char(' ') + f(QStringLiteral("MidInit")) +
                                   QLatin1Char(' ') + f(QStringLiteral("LastNam"));
      if (!o.excludeAddress) {
        address1 = f(QStringLiteral("Address1"));
        address2 = f(QStringLiteral("Address2"));
        cityLine = f(QStringLiteral("City")) + QStringLiteral(", ") + f(QStringLiteral("State")) + QLatin1Char(' ') +
                   maskZip(f(QStringLiteral("ZIP")));
      }
      if (o.printDOB) dob = date(QStringLiteral("BirthDay"));
      if (o.printAcctNum) account = f(QStringLiteral("PtNum"));
      if (o.printPhone) phone = formattedPhone(f(QStringLiteral("HomPhone")));
      break;
    }
    case ListKind::Carriers:
      name = f(QStringLiteral("CorpName"));
      address1 = f(QStringLiteral("CorpAddr1"));
      address2 = f(QStringLiteral("CorpAddr2"));
      cityLine = f(QStringLiteral("Corp_City")) + QStringLiteral(", ") + f(QStringLiteral("Corp_State")) +
                 QLatin1Char(' ') + maskZip(f(QStringLiteral("Corp_Zip")));
      if (o.printAcctNum) account = f(QStringLiteral("Mnem"));
      if (o.printPhone) phone = formattedPhone(f(QStringLiteral("Phone")));
      break;
    case ListKind::Referrals:
      name = o.lastNameFirst ? f(QStringLiteral("Ref_Last")) + QStringLiteral(", ") + f(QStringLiteral("Ref_First")) +
                                   QLatin1Char(' ') + f(QStringLiteral("Ref_Int"))
                             : f(QStringLiteral("Ref_First")) + QLatin1Char(' ') + f(QStringLiteral("Ref_Int")) +
                                   QLatin1Char(' ') + f(QStringLiteral("Ref_Last"));
      address1 = f(QStringLiteral("Address"));
      cityLine = f(QStringLiteral("City")) + QStringLiteral(", ") + f(QStringLiteral("State")) + QLatin1Char(' ') +
                 maskZip(f(QStringLiteral("Zip")));
      break;
  }

  QString text = (o.lastNameFirst ? QString() : title) + name + kCrLf;
  if (!o.excludeAddress) {
    text += address1 + kCrLf;
    if (!address2.trimmed().isEmpty()) text += address2 + kCrLf;
    text += cityLine + kCrLf;
  }
  const QString extra = account + QLatin1Char(' ') + dob;
  if ((account + dob).size() < 11) {
    text += extra.trimmed().isEmpty() ? phone : extra.trimmed() + QLatin1Char(' ') + phone;
  } else {
    text += extra + kCrLf + phone;
  }
  if (o.blankFirstLine) text = kCrLf + text;
  return text;
}

}  // namespace stelvan
