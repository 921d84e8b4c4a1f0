#pragma once
// Finds label stocks the way people name them: by the maker's number
// ("5160"), by the label's size in inches ("2.625 x 1") or millimetres
// ("66.7x25.4mm"), or by how many labels a sheet holds ("30").

#include <QString>
#include <QStringList>

namespace stelvan {

class LabelCatalogue;

struct StockFacts {
  QString number;
  double width = 0;   // inches
  double height = 0;  // inches
  int perSheet = 0;
};

bool stockMatches(const QString& query, const StockFacts& stock);

// The list lines of the stocks that match, in list order.
QStringList findStocks(const LabelCatalogue& catalogue, const QString& query);

}  // namespace stelvan
