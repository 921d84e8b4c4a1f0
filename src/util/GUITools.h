#pragma once
// Keeps a window's state, position and size in the settings store, in twips,
// under keys made of the window's caption and a suffix.

#include <QString>

class QWidget;

namespace stelvan {
class CXMLReg;

namespace GUITools {

bool SavePlacement(const QWidget& form, const QString& section, CXMLReg& store);
bool RestorePlacement(QWidget& form, const QString& section, CXMLReg& store);

}  // namespace GUITools
}  // namespace stelvan
