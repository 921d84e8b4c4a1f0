#pragma once
// How GoogleTest prints our values when a check fails: as the text a person
// reads, not as the bytes of the object.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <ostream>

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
void PrintTo(const QDate& date, std::ostream* out);
void PrintTo(const QVariant& value, std::ostream* out);

namespace stelvan {

class Length;
struct Failure;

void PrintTo(const Length& length, std::ostream* out);
void PrintTo(const Failure& failure, std::ostream* out);

}  // namespace stelvan
