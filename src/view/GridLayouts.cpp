/*
 * Loads, refreshes and saves the layouts of the three slotted grids of Stelvan::Impl.
 * loadSelectedLayout acts on reasonForUpdate, loads a slot's layout the first time it is shown for
 * a connection, and records a snapshot of the layout text. saveLayouts later writes only the
 * loaded slots whose text differs from that snapshot. The layoutLoaded, layoutSnapshot and
 * layoutTroubleTold arrays are indexed by slot: 0 patients, 1 carriers, 2 referrals.
 */
#include "view/StelvanPrivate.h"

#include "core/Tools.h"
#include "grid/GridLayout.h"
#include "grid/GridTools.h"
#include "grid/RecordGrid.h"

#include <QComboBox>
#include <QMenu>

namespace stelvan {

using namespace view;

RecordGrid* Stelvan::Impl::gridOf(ListKind kind) const {
  switch (kind) {
    case ListKind::Patients:
      return view->patientGrid;
    case ListKind::Carriers:
      return view->carrierGrid;
    case ListKind::Referrals:
      return view->referralGrid;
    case ListKind::Birthday:
    case ListKind::Recall:
      // The birthday and recall grids belong to their month lists, not to a slot.
      return monthListOf(kind)->grid;
  }
  return nullptr;
}

RecordGrid* Stelvan::Impl::gridInSlot(int slot) const {
  // Any slot other than 0 or 1 gives the referral grid.
  return gridOf(slot == 0 ? ListKind::Patients : slot == 1 ? ListKind::Carriers : ListKind::Referrals);
}

void Stelvan::Impl::loadSelectedLayout() {
  trace(QStringLiteral("LoadSelectedLayout"));
  if (!connection.isValid()) return;
  const QString connectionString = RecordGrid::connectionStringOf(connection);
  // A different connection string makes every slot load its layout again when it is next shown.
  if (connectionString != layoutConnection) layoutLoaded = {false, false, false};
  layoutConnection = connectionString;
  const ListKind kind = shownKind();
  if (host) host->setProperty("HelpContextID", kHelpContext[static_cast<size_t>(indexOf(kind))]);
  // The change of list is announced to the host only when reasonForUpdate is 0.
  if (reasonForUpdate == 0) emit q->LabelTypeChanged(static_cast<short>(indexOf(kind)));
  if (isDateList(kind)) showMonthList(kind);
  if (const auto found = gridSlot(kind)) {
    const int slot = *found;
    RecordGrid* grid = gridInSlot(slot);
    // Reason 3 reloads the layout even when it is already loaded. Any other nonzero reason only
    // refreshes the rows of a loaded grid.
    if (!layoutLoaded[static_cast<size_t>(slot)] || reasonForUpdate == 3) {
      layoutLoaded[static_cast<size_t>(slot)] = true;
      loadGridLayout(slot);
    } else if (reasonForUpdate != 0) {
      // The grid keeps the rows it showed; the next refresh tries again.
      if (const Outcome failed = grid->refresh(); !failed)
        qCWarning(lcStelvan, "grid not refreshed: %s", qPrintable(failed->reason));
    }
    // The snapshot is taken each time a slotted list is shown, so saveLayouts writes only changes
    // made after that.
    layoutSnapshot[static_cast<size_t>(slot)] = grid->layoutText();
  }
  if (reasonForUpdate != 0) {
    // The reason is acted on once: it is cleared, and the cleared value is announced.
    reasonForUpdate = 0;
    emit q->reasonForUpdateChanged(0);
  }
}

void Stelvan::Impl::loadGridLayout(int slot) {
  RecordGrid* grid = gridInSlot(slot);
  const QString& name = kLayoutFiles[static_cast<size_t>(slot)];
  bool& told = layoutTroubleTold[static_cast<size_t>(slot)];
  // Every problem goes to the debug trace, but only the first one for this slot is shown to the
  // user.
  auto tell = [&](const QString& text) {
    reporter.debugTrace(kObject, QStringLiteral("LoadSelectedLayout"), text);
    if (told) return;
    told = true;
    ui->message({text, QStringLiteral("Labels"), MsgIcon::Exclamation, MsgButtons::Ok});
  };
  // An unreadable working copy must not take the view down: the factory
  // layout stands in, and the user hears of it once.
  QString layoutFile = appPath + QStringLiteral("/etc/") + name;
  Result<GridLayout> layout = readGridLayout(layoutFile);
  if (!layout) {
    const Failure error = layout.failure();
    layoutFile = appPath + QStringLiteral("/defaults/") + name;
    layout = readGridLayout(layoutFile);
    tell(QStringLiteral("The grid layout could not be read") +
         (layout ? QStringLiteral(", so the standard layout is shown instead.")
                 : QStringLiteral(", nor the standard one.")) +
         QStringLiteral("\r\n\r\n") + error.message() +
         (layout ? QString() : QStringLiteral("\r\n") + layout.failure().message()));
    if (!layout) return;
  }
  // A layout that loads but cannot fetch records is reported the same way, naming the layout file
  // that was used.
  if (const auto failed = grid->loadLayout(*layout, connection); !failed)
    tell(QStringLiteral("The records could not be read from the practice database.\r\n\r\n") + failed->reason +
         QStringLiteral("\r\n\r\nGrid layout: ") + layoutFile);
}

void Stelvan::Impl::saveLayoutFile(RecordGrid& grid, const QString& file, const QByteArray* snapshot) {
  trace(QStringLiteral("SaveLayoutFile"));
  if (snapshot && grid.layoutText() == *snapshot) return;  // unchanged: not written
  // Only an existing working copy is overwritten (a read-only one too); a missing one is never created.
  if (!Tools::setAttributes(file, Tools::kAttrNormal)) return;
  grid.saveLayoutFile(file);
}

void Stelvan::Impl::saveLayouts() {
  trace(QStringLiteral("SaveLayouts"));
  // Slots never loaded are skipped, and each slot is saved in its own ignoringFailure call.
  for (int slot = 0; slot < 3; ++slot)
    if (layoutLoaded[static_cast<size_t>(slot)])
      ignoringFailure("saveLayouts", [&] {
        saveLayoutFile(*gridInSlot(slot), appPath + QStringLiteral("/etc/") + kLayoutFiles[static_cast<size_t>(slot)],
                       &layoutSnapshot[static_cast<size_t>(slot)]);
      });
}

void Stelvan::Impl::restoreDefaultLayout() {
  const auto slot = gridSlot(shownKind());
  // Restores only for a slotted list whose layout has been loaded.
  if (!slot || !layoutLoaded[static_cast<size_t>(*slot)]) return;
  loadDefaultLayout(*gridInSlot(*slot), appPath, kLayoutFiles[static_cast<size_t>(*slot)], connection);
}

void Stelvan::Impl::popUpGridMenu(RecordGrid* grid, const QPoint& at) {
  // popupSource tells the menu's actions which grid opened the menu. Expand and collapse are
  // offered only when that grid has groups.
  popupSource = grid;
  view->expandCollapseMenu->setEnabled(grid->groupCount() > 0);
  view->showFullSsnAction->setChecked(grid->showsFullSsn());
  view->gridMenu->popup(at);
}

}  // namespace stelvan
