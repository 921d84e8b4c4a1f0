#pragma once
// Composes the text of one label from a record's fields: name line, address
// lines, and the account / date of birth / phone line.

#include "labels/LabelJob.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace stelvan {

// Reads a field of the current record by name: trimmed text, null as empty.
using FieldReader = std::function<QString(const QString& field)>;
// The date of birth as the label shows it; empty when there is none.
using DateReader = std::function<QString(const QString& field)>;

// The ZIP code as labels print it: "@@@@@-@@@@" past five characters, else "@@@@@".
QString maskZip(const QString& stored);

// With fields, the same label as a data file's row too: one field per column of composedColumns, in that
// order, an empty one where the label leaves a line out (a second address line it has not), so every row
// has as many.
QString composeLabel(const LabelContent& content, const FieldReader& field, const DateReader& date,
                     QStringList* fields = nullptr);
QStringList composedColumns(const LabelContent& content);

}  // namespace stelvan
