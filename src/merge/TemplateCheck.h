#pragma once
// The bracketed texts of a label template that name no merge field. The merge leaves them as typed, so
// a misspelt field ("[LastNmae]") would print as it stands on every label: every road that prints a
// template names them first, with the field the user most likely meant.

#include "core/Failure.h"

#include <QList>
#include <QString>

namespace stelvan {

struct UnknownField {
  QString keyword;     // as typed, with its brackets
  QString suggestion;  // the keyword spelt with the nearest field's name; empty when no field is near
};

// Each bracketed text that names no field, once, first to last.
QList<UnknownField> unknownFieldsIn(const QString& plainText);
// Every such text where it stands (its first character's place in the plain text), repeats included.
struct PlacedUnknownField {
  qsizetype at = 0;
  UnknownField field;
};
QList<PlacedUnknownField> unknownFieldsAt(const QString& plainText);
// The same for a template file; a failure when it cannot be read.
Result<QList<UnknownField>> unknownFieldsInFile(const QString& path);
// "[LastNmae] is not a field (did you mean [LastName]?)", or "[Confidential] is not a field".
QString unknownFieldText(const UnknownField& unknown);

}  // namespace stelvan
