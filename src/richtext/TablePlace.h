#pragma once
// Where a paragraph of a rich-text document stands with regard to tables:
// outside any, or in a cell (and whether it ends the cell and the row). The
// empty block a table opens after is the document's structure, not a
// paragraph: readers and writers pass it over.

#include <QTextBlock>
#include <QTextTable>

namespace stelvan {

struct TablePlace {
  bool structure = false;  // the block before a table: no paragraph
  QTextTable* table = nullptr;
  QTextTableCell cell;      // valid inside a table
  bool firstOfRow = false;  // the first paragraph of the row's first cell
  bool endsCell = false;    // the cell's last paragraph
  bool endsRow = false;     // ... of the row's last cell
};

TablePlace tablePlaceOf(const QTextBlock& block);

}  // namespace stelvan
