/*
 * Keeps a font choice as plain values and converts it to and from QFont.
 */
#pragma once
// A font as the user picks it and the labels print it.

#include <QFont>
#include <QString>

namespace stelvan {

struct FontSpec {
  QString name = QStringLiteral("Arial");
  double points = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;

  QFont toQFont() const {
    QFont font(name);
    // A size of zero or below prints at 10 points.
    font.setPointSizeF(points > 0 ? points : 10);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeout);
    return font;
  }
  // Qt gives -1 for a font sized in pixels, which toQFont then turns into 10 points.
  static FontSpec fromQFont(const QFont& font) {
    return {font.family(), font.pointSizeF(), font.bold(), font.italic(), font.underline(), font.strikeOut()};
  }
};

}  // namespace stelvan
