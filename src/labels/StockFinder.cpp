#include "labels/StockFinder.h"

#include "labels/LabelCatalogue.h"

#include <QRegularExpression>

#include <cmath>

namespace stelvan {
namespace {

// Close enough to be the same label: a sixty-fourth of an inch, or a third of a millimetre.
constexpr double kInchSlack = 1.0 / 64;
constexpr double kMillimetre = 1 / 25.4;

bool sameSize(double a, double b, double slack) { return std::abs(a - b) <= slack + 1e-9; }

}  // namespace

bool stockMatches(const QString& query, const StockFacts& stock) {
  const QString q = query.trimmed().toLower();
  if (q.isEmpty()) return false;
  // A size: two numbers with an "x" between them, in inches unless "mm" follows.
  static const QRegularExpression size(
      QStringLiteral(R"(^(\d+(?:\.\d+)?)\s*(?:"|in)?\s*[x×*]\s*(\d+(?:\.\d+)?)\s*("|in|mm)?$)"));
  if (const auto m = size.match(q); m.hasMatch()) {
    const bool mm = m.captured(3) == QLatin1String("mm");
    const double scale = mm ? kMillimetre : 1.0;
    const double slack = mm ? kMillimetre / 3 : kInchSlack;
    const double w = m.captured(1).toDouble() * scale, h = m.captured(2).toDouble() * scale;
    return (sameSize(w, stock.width, slack) && sameSize(h, stock.height, slack)) ||
           (sameSize(h, stock.width, slack) && sameSize(w, stock.height, slack));
  }
  // A small whole number is a count of labels a sheet holds (or the start of a maker's number);
  // anything else is looked for inside the maker's number.
  const QString number = stock.number.toLower().remove(QLatin1Char(' '));
  const QString wanted = QString(q).remove(QLatin1Char(' '));
  bool whole = false;
  const int count = wanted.toInt(&whole);
  if (whole && count < 1000) return count == stock.perSheet || number.startsWith(wanted);
  return number.contains(wanted);
}

QStringList findStocks(const LabelCatalogue& catalogue, const QString& query) {
  QStringList found;
  for (const QString& item : catalogue.listItems().items) {
    const std::optional<LabelGeometry> g = catalogue.geometry(item);
    if (!g) continue;
    const StockFacts facts{catalogue.number(item), g->width.toInches(), g->height.toInches(), g->across * g->down};
    if (stockMatches(query, facts)) found << item;
  }
  return found;
}

}  // namespace stelvan
