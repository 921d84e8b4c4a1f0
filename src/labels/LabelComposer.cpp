/*
 * Builds the text of one mailing label, and optionally its values as data-file columns, from a
 * record read through FieldReader and DateReader. labelParts picks fields by list kind and
 * options. kColumns ties each column name to a part and to when it is shown. composeLabel lays the
 * parts out as lines joined by CRLF.
 */
#include "labels/LabelComposer.h"

#include "core/Tools.h"

namespace stelvan {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Fills "@" placeholders from the right; unfilled ones on the left become spaces.
QString applyMask(const QString& mask, const QString& value) {
  QString out = mask;
  // Example: mask "@@@@@-@@@@" with "1234567" fills from the right, giving "  123-4567".
  qsizetype v = value.size() - 1;
  for (qsizetype i = mask.size() - 1; i >= 0; --i) {
    if (mask[i] != QLatin1Char('@')) continue;
    out[i] = v >= 0 ? value[v--] : QLatin1Char(' ');
  }
  // Characters beyond the placeholders are put in front, as a mask would.
  if (v >= 0) out = value.left(v + 1) + out;
  return out;
}

// The parts of a name one blank apart, whichever of them are missing.
QString words(const QStringList& parts) {
  QStringList present;
  for (const QString& p : parts)
    if (!p.isEmpty()) present << p;
  return present.join(QLatin1Char(' '));
}

// "Last, Title First Middle"; the comma only when something follows it.
QString lastFirst(const QString& last, const QStringList& rest) {
  const QString after = words(rest);
  return after.isEmpty() ? last : last + QStringLiteral(", ") + after;
}

QString formattedPhone(const QString& stored) { return Tools::formatPhone(Tools::cleanPhone(stored)); }

}  // namespace

QString maskZip(const QString& stored) {
  const QString trimmed = stored.trimmed();
  // Values longer than 5 characters get the ZIP+4 mask; the final trim drops the spaces left by
  // short values.
  return applyMask(trimmed.size() > 5 ? QStringLiteral("@@@@@-@@@@") : QStringLiteral("@@@@@"), trimmed).trimmed();
}

namespace {

// What a label is made of, before it is set as lines.
struct LabelParts {
  QString name, address1, address2, cityLine, dob, account, phone;
};

bool isPatientKind(ListKind kind) {
  return kind == ListKind::Patients || kind == ListKind::Birthday || kind == ListKind::Recall;
}

LabelParts labelParts(const LabelContent& o, const FieldReader& f, const DateReader& date) {
  QString name, address1, address2, cityLine, dob, account, phone;
  switch (o.kind) {
    case ListKind::Patients:
    case ListKind::Birthday:
    case ListKind::Recall: {
      const QString t = f(QStringLiteral("Title1"));
      const QString first = f(QStringLiteral("FirstNam")), middle = f(QStringLiteral("MidInit"));
      const QString last = f(QStringLiteral("LastNam"));
      // Example: last "Smith" with rest {"", "Ann", "B"} gives "Smith, Ann B"; empty parts are
      // dropped.
      name = o.lastNameFirst ? lastFirst(last, {t, first, middle}) : words({t, first, middle, last});
      if (!o.excludeAddress) {
        address1 = f(QStringLiteral("Address1"));
        address2 = f(QStringLiteral("Address2"));
        // The ", " and the blank are always written, even when city or state is empty.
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
      name =
          o.lastNameFirst
              ? lastFirst(f(QStringLiteral("Ref_Last")), {f(QStringLiteral("Ref_First")), f(QStringLiteral("Ref_Int"))})
              : words({f(QStringLiteral("Ref_First")), f(QStringLiteral("Ref_Int")), f(QStringLiteral("Ref_Last"))});
      address1 = f(QStringLiteral("Address"));
      cityLine = f(QStringLiteral("City")) + QStringLiteral(", ") + f(QStringLiteral("State")) + QLatin1Char(' ') +
                 maskZip(f(QStringLiteral("Zip")));
      break;
  }
  return {name, address1, address2, cityLine, dob, account, phone};
}

// The columns of a data file's row, by what the label shows.
struct Column {
  const char* name;
  QString LabelParts::*part;
  bool (*shown)(const LabelContent&);
};
// composedColumns and composeLabel walk this table with the same predicates, so the column names
// and the values line up in order.
const Column kColumns[] = {
    {"Name", &LabelParts::name, [](const LabelContent&) { return true; }},
    {"Address 1", &LabelParts::address1, [](const LabelContent& o) { return !o.excludeAddress; }},
    {"Address 2", &LabelParts::address2, [](const LabelContent& o) { return !o.excludeAddress; }},
    {"City, State ZIP", &LabelParts::cityLine, [](const LabelContent& o) { return !o.excludeAddress; }},
    {"Account", &LabelParts::account,
     [](const LabelContent& o) { return o.printAcctNum && o.kind != ListKind::Referrals; }},
    {"Birth Date", &LabelParts::dob, [](const LabelContent& o) { return o.printDOB && isPatientKind(o.kind); }},
    {"Phone", &LabelParts::phone, [](const LabelContent& o) { return o.printPhone && o.kind != ListKind::Referrals; }},
};

}  // namespace

QStringList composedColumns(const LabelContent& o) {
  QStringList names;
  for (const Column& c : kColumns)
    if (c.shown(o)) names << QString::fromLatin1(c.name);
  return names;
}

QString composeLabel(const LabelContent& o, const FieldReader& f, const DateReader& date, QStringList* fields) {
  const LabelParts parts = labelParts(o, f, date);
  if (fields) {
    fields->clear();
    for (const Column& c : kColumns)
      if (c.shown(o)) *fields << (parts.*c.part).trimmed();
  }
  const auto& [name, address1, address2, cityLine, dob, account, phone] = parts;
  QString text = name + kCrLf;
  if (!o.excludeAddress) {
    text += address1 + kCrLf;
    // A blank second address line is left out; the first address line and the city line are always
    // written.
    if (!address2.trimmed().isEmpty()) text += address2 + kCrLf;
    text += cityLine + kCrLf;
  }
  const QString extra = account + QLatin1Char(' ') + dob;
  // Account and birth date share the phone's line when together under 11 characters. Example:
  // "12345" and "01/02/1990" make 15, so they take a line of their own and the phone follows on
  // the next. With neither, only the phone is written; no CRLF ends the last line.
  if ((account + dob).size() < 11) {
    text += extra.trimmed().isEmpty() ? phone : extra.trimmed() + QLatin1Char(' ') + phone;
  } else {
    text += extra + kCrLf + phone;
  }
  // The blank first line is added as a CRLF before everything else.
  if (o.blankFirstLine) text = kCrLf + text;
  return text;
}

}  // namespace stelvan
