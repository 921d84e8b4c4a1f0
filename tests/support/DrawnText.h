#pragma once
// What a rich label draws, written down exactly (each text item with its place, font and colour, the box of
// every other shape), so that the two ways of laying out a label can be compared drawing for drawing.

#include <QStringList>

#include <functional>

class QPainter;
class QTextDocument;

namespace stelvan {
class RichLinesLayout;
struct RichLines;
}  // namespace stelvan

namespace stelvan::testing {

QStringList drawnBy(const std::function<void(QPainter&)>& draw);
// The label as a document draws it, laid out at the fine resolution to the width, as the report draws it.
QStringList drawnByDocument(QTextDocument& doc, double width, double height);
// Laid out where the labels before it were, as one run lays out label after label.
QStringList drawnByParagraphs(RichLinesLayout& layout, const RichLines& lines, double width, double height);

}  // namespace stelvan::testing
