#pragma once
// Finding a record in a grid from what the user types: a number, a name
// ("smith", "john smith", "smith, jo"), an SSN, a birthday or a phone.

#include <QString>

#include <utility>

namespace stelvan {

class RecordGrid;

// The two field names a find template names ("firstnam like string and lastnam
// like string" gives firstnam and lastnam); the second is empty for one field.
std::pair<QString, QString> parseFindCondition(const QString& templ);

// Moves the grid's current row to the next record matching the text, from
// the last found position (or the top for a new search), wrapping once.
// Every record counts, those in collapsed groups too: a record found there has
// its groups expanded. Returns its place among the records in the order shown
// (from 1), or 0; place and flag are updated.
int findInGrid(RecordGrid& grid, const QString& templ, const QString& text, int& lastFound, bool& newSearch);

}  // namespace stelvan
