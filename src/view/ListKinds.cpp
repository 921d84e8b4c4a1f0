#include "view/StelvanPrivate.h"

#include "view/FindBar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>

namespace stelvan {

using namespace view;

void Stelvan::Impl::listKindChanged() {
  trace(QStringLiteral("cboLabelType_Click"));
  const ListKind kind = shownKind();
  const QString number = QString::number(indexOf(kind));
  view->panels->setCurrentWidget(view->panel(kind));
  arrangePrintOptions(kind);
  if (kind != currentKind) {
    barcodeOfKind[static_cast<size_t>(indexOf(currentKind))] = view->barcodeCombo->currentIndex();
    view->barcodeCombo->setCurrentIndex(barcodeOfKind[static_cast<size_t>(indexOf(kind))]);
    nextFree->startAfresh();
  }
  ignoringFailure("loadSelectedLayout", [&] { loadSelectedLayout(); });
  templates->applyState();
  currentKind = kind;
  ignoringFailure("listKindChanged", [&] { templates->show(kind); });
}

// The row's layout closes up around hidden boxes, so the mnemonic takes the account box's place and
// every shown box keeps its whole caption, whatever the font and resolution.
void Stelvan::Impl::arrangePrintOptions(ListKind kind) {
  StelvanView& v = *view;
  v.printPhoneCheck->setVisible(kind != ListKind::Referrals);
  v.printAccountCheck->setVisible(isPatientList(kind));
  v.printMnemonicCheck->setVisible(kind == ListKind::Carriers);
  v.excludeAddressCheck->setVisible(kind == ListKind::Patients);
  v.lastNameFirstCheck->setVisible(kind != ListKind::Carriers);
  v.barcodeChoice->setVisible(isPatientList(kind));
  if (const auto slot = GridSlots::slotOf(kind)) grids->findBarInSlot(*slot)->findButton()->setDefault(true);
}

void Stelvan::Impl::loadSelectedLayout() {
  trace(QStringLiteral("LoadSelectedLayout"));
  if (!practice.connection.isValid()) return;
  const ListKind kind = shownKind();
  if (host) host->setProperty("HelpContextID", kHelpContext[static_cast<size_t>(indexOf(kind))]);
  if (reasonForUpdate == 0) emit q->LabelTypeChanged(static_cast<short>(indexOf(kind)));
  // The host's reason for an update: 3 reads the layout again, any other reads the rows again.
  constexpr short kLayoutChanged = 3;
  grids->show(kind, reasonForUpdate == kLayoutChanged ? GridSlots::Reload::Layout
                    : reasonForUpdate != 0            ? GridSlots::Reload::Refresh
                                                      : GridSlots::Reload::No);
  if (reasonForUpdate != 0) {
    reasonForUpdate = 0;
    emit q->reasonForUpdateChanged(0);
  }
}

}  // namespace stelvan
