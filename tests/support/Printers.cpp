/*
 * Gives GoogleTest readable forms for values in failed checks, each overload sitting in its type's
 * namespace so that argument-dependent lookup finds it. Strings are quoted, a null QString is
 * named as such, and a QVariant shows its type name around its text.
 */
#include "support/Printers.h"

#include "core/Failure.h"
#include "core/Length.h"

#include <gtest/gtest.h>

void PrintTo(const QString& text, std::ostream* out) {
  // Without this a null QString would print as "" and look like an empty one.
  if (text.isNull()) {
    *out << "null QString";
    return;
  }
  ::testing::internal::PrintStringTo(text.toStdString(), out);
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
  ::testing::internal::PrintStringTo(bytes.toStdString(), out);
}

void PrintTo(const QDate& date, std::ostream* out) {
  *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("invalid QDate"));
}

void PrintTo(const QVariant& value, std::ostream* out) {
  if (!value.isValid()) {
    *out << "invalid QVariant";
    return;
  }
  *out << value.metaType().name() << '(';
  // E.g. QVariant(3) prints as int("3").
  if (value.isNull())
    *out << "null";
  else
    PrintTo(value.toString(), out);
  *out << ')';
}

namespace stelvan {

void PrintTo(const Length& length, std::ostream* out) {
  *out << length.units() << " units (" << length.toInches() << " in)";
}

// E.g. Failure{"reason" in "file":12 #5}; the file, line and number appear only when set.
void PrintTo(const Failure& failure, std::ostream* out) {
  *out << "Failure{";
  ::PrintTo(failure.reason, out);
  if (!failure.file.isEmpty()) {
    *out << " in ";
    ::PrintTo(failure.file, out);
    if (failure.line > 0) *out << ':' << failure.line;
  }
  if (failure.number != 0) *out << " #" << failure.number;
  *out << '}';
}

}  // namespace stelvan
