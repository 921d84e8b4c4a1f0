/*
 * Places a block relative to the table whose frame holds it, using the cell's first and last
 * positions to tell where the block falls in its cell and row.
 */
#include "richtext/TablePlace.h"

#include <QTextDocument>

namespace stelvan {

TablePlace tablePlaceOf(const QTextBlock& block) {
  TablePlace place;
  const QTextDocument* doc = block.document();
  // frameAt gives the innermost frame at the position. The block counts as in a table only when
  // that frame is a table and a valid cell lies there.
  place.table = qobject_cast<QTextTable*>(doc->frameAt(block.position()));
  if (place.table) place.cell = place.table->cellAt(block.position());
  if (!place.cell.isValid()) {
    place.table = nullptr;
    // Its end is the table's first mark.
    place.structure = block.length() == 1 && doc->characterAt(block.position()) == QChar(0xfdd0);
    return place;
  }
  place.firstOfRow = place.cell.column() == 0 && block.position() == place.cell.firstPosition();
  // position + length - 1 is the block's own separator, which equals the cell's last position only
  // for the cell's final paragraph.
  place.endsCell = block.position() + block.length() - 1 == place.cell.lastPosition();
  // Spans count: in a three-column table, a cell at column 1 spanning 2 reaches 3 and ends the
  // row.
  place.endsRow = place.endsCell && place.cell.column() + place.cell.columnSpan() >= place.table->columns();
  return place;
}

}  // namespace stelvan
