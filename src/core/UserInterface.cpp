#include "core/UserInterface.h"

namespace stelvan {

UserInterface::~UserInterface() = default;

QStringList dialogFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    // A label that already names its patterns is shown as it stands.
    if (!label.contains(QLatin1Char('('))) label += QStringLiteral(" (") + patterns + QLatin1Char(')');
    out << label;
  }
  return out;
}

}  // namespace stelvan
