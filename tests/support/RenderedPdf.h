#pragma once
// A PDF's pages as poppler renders them, and how far two renderings of one page differ, so that two ways
// of writing the same pages can be held to each other.

#include <QImage>
#include <QString>

namespace stelvan::testing {

// Page `page` (from 1) at 150 dpi in greys; a null image when poppler could not render it.
QImage renderedPdfPage(const QString& pdf, int page, const QString& stem);
// Dots of the one image whose grey lies outside the greys of the other's dots within a dot's reach: an
// edge smoothed a little differently lies between them, a glyph or bar out of place does not.
int farDots(const QImage& a, const QImage& b);

}  // namespace stelvan::testing
