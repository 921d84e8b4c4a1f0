#pragma once
// A record grid's arrangement as it is kept in a layout file: where its rows
// come from, its columns, sort and group keys, and its look. The text form is
// stable: equal layouts give equal text.

#include "core/Failure.h"

#include <QFont>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace stelvan {

struct GridColumn {
  QString field;
  QString caption;
  bool visible = true;
  int width = 100;  // pixels at 96 dpi
  int type = 0;     // 1: not offered for grouping (notes and the like)
  // What the header says: the caption in the user's language (the shipped layouts' captions are
  // translated; one the user typed shows as typed), else the field's name.
  QString shownCaption() const;
  friend bool operator==(const GridColumn&, const GridColumn&) = default;
};

struct GridKey {
  QString field;
  int order = 1;  // 1 ascending, -1 descending
  friend bool operator==(const GridKey&, const GridKey&) = default;
};

// The fourteen colours, as 32-bit values: blue * 65536 + green * 256 + red,
// or kSystemColor + one of the desktop's colours, by the number layout files give it.
inline constexpr quint32 kSystemColor = 0x80000000u;
enum SystemColor : quint32 {
  kWindowColor = 5,
  kWindowTextColor = 8,
  kButtonFace = 15,
  kButtonShadow = 16,
  kButtonText = 18,
};
enum GridColor {
  FgCellArea,
  FgHeader,
  FgInfoText,
  FgGroupRows,
  FgGridLines,
  FgMask,
  FgEvenRows,
  FgOddRows,
  BgCellArea,
  BgNonCellArea,
  BgHeader,
  BgGroupBy,
  BgInfoText,
  BgGroupRows,
  GridColorCount
};
std::array<quint32, GridColorCount> defaultGridColors();

struct GridAppearance {
  QString headerFont = QStringLiteral("Arial,8.25,0,0,0,0");  // family,points,bold,italic,underline,strikeout
  QString rowFont = QStringLiteral("Arial,8.25,0,0,0,0");
  bool gridLines = true;
  bool alternatingRows = true;
  bool groupByBox = true;
  bool recordNavigator = true;
  bool rowSizing = false;
  int rowHeight = -1;  // -1: as the font needs
  bool inCellEditing = false;
  bool newItemRow = false;
  std::array<quint32, GridColorCount> colors = defaultGridColors();
  friend bool operator==(const GridAppearance&, const GridAppearance&) = default;
};

inline constexpr size_t kMostGridColumns = 1000;

struct GridLayout {
  QString recordSource;
  std::vector<GridColumn> columns;  // in display order
  std::vector<GridKey> sortKeys;    // at most four
  std::vector<GridKey> groupKeys;   // at most four
  bool groupsCollapsed = false;
  GridAppearance look;
  friend bool operator==(const GridLayout&, const GridLayout&) = default;

  QByteArray toText() const;
};

// A layout from its text, or why it is not one of ours.
Result<GridLayout> parseGridLayout(const QByteArray& text);
// Reads a layout file; a failure names the file and says why.
Result<GridLayout> readGridLayout(const QString& file);
// Writes a layout file in one step (temporary file, then rename).
bool writeGridLayout(const QString& file, const GridLayout& layout);

QFont fontFromText(const QString& text);
QString fontText(const QFont& font);
QColor gridColor(quint32 value);
quint32 gridColorValue(const QColor& color);

}  // namespace stelvan
