#pragma once
// Composes the text of one label from a record's fields: name line, address
// lines, and the account / date of birth / phone line.

#include "labels/LabelJob.h"

#include <QString>

#include <functional>

namespace stelvan {

// Reads a field of the current record by name: trimmed text, null as empty.
using FieldReader = std::function<QString(const QString& field)>;
// The date of birth as the label shows it; empty when there is none.
using DateReader = std::function<QString(const QString& field)>;

// The ZIP code as labels print it: "@@@@@-@@@@" past five characters, else "@@@@@".
QString maskZip(const QString& stored);

QString composeLabel(const LabelContent& content, const FieldReader& field, const DateReader& date);

}  // namespace stelvan
