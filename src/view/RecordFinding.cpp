/*
 * Runs the find for a grid slot and the select and clear helpers for any grid, each under a busy
 * pointer. Slot 0 takes its template from the find method combo, slot 1 searches corpname, and any
 * other slot searches referrer first and last names.
 */
#include "view/StelvanPrivate.h"

#include "grid/GridTools.h"
#include "grid/RecordGrid.h"
#include "view/FindBar.h"

#include <QComboBox>

#include <algorithm>

namespace stelvan {

using namespace view;

namespace {

// The find method combo's current index picks one of these five.
const std::array<QString, 5> kFindTemplates = {
    QStringLiteral("ptnum = integer"), QStringLiteral("firstnam like string and lastnam like string"),
    QStringLiteral("ssn like string"), QStringLiteral("birthday like string"),
    QStringLiteral("homphone like string Or busphone like string")};

}  // namespace

void Stelvan::Impl::findNow(int slot) {
  // The clamp keeps the index in range: -1, nothing chosen, uses the ptnum template and anything
  // past 4 the phone one.
  const QString findTemplate =
      slot == 0   ? kFindTemplates[static_cast<size_t>(std::clamp(view->findMethodCombo->currentIndex(), 0, 4))]
      : slot == 1 ? QStringLiteral("corpname like string")
                  : QStringLiteral("ref_first like string and ref_last like string");
  BusyPointer busy(*ui);
  // The find bar at the slot's index runs the template.
  findBars()[static_cast<size_t>(slot)]->findNext(findTemplate);
}

void Stelvan::Impl::selectAll(RecordGrid* grid) {
  BusyPointer busy(*ui);
  selectAllRows(*grid);
}

void Stelvan::Impl::clearSelection(RecordGrid* grid) {
  BusyPointer busy(*ui);
  clearRowSelection(*grid);
}

}  // namespace stelvan
