#pragma once
// Composes the text of one label from a record's fields: name line, address
// lines, and the account / date of birth / phone line.

#include <QString>

#include <functional>

namespace stelvan {

struct LabelOptions {
  int kind = 0;  // 0 Patients, 1 Birthday, 2 Recall, 3 Insurance, 4 Referral
  bool lastNameFirst = false;
  bool excludeAddress = false;
  bool printDOB = false;
  bool printAcctNum = false;
  bool printPhone = false;
  bool blankFirstLine = false;  // labels taller than half an inch
};

// Reads a field of the current record by name: trimmed text, null as empty.
using FieldReader = std::function<QString(const QString& field)>;
// The date of birth as the label shows it; empty when there is none.
using DateReader = std::function<QString(const QString& field)>;

// The ZIP code as labels print it: "@@@@@-@@@@" past five characters, else "@@@@@".
QString MaskZip(const QString& stored);

QString ComposeLabel(const LabelOptions& options, const FieldReader& field, const DateReader& date);

}  // namespace stelvan
