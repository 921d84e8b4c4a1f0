#pragma once
// Keeps a window's state, position and size in the settings store, in twips,
// under keys made of the window's caption and a suffix.

#include <QString>

class QWidget;

namespace stelvan {
class SettingsStore;

namespace WindowPlacement {

bool savePlacement(const QWidget& form, const QString& section, SettingsStore& store);
bool restorePlacement(QWidget& form, const QString& section, SettingsStore& store);

}  // namespace WindowPlacement
}  // namespace stelvan
