#pragma once
// The names the error log and the settings file show for the label view.

#include <QString>

namespace stelvan::view {

inline const QString kObject = QStringLiteral("Stelvan");
inline const QString kSection = QStringLiteral("Stelvans");
inline const QString kLayoutSection = QStringLiteral("Layout");

}  // namespace stelvan::view
