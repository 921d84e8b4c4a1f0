#include "view/StelvanPrivate.h"

#include "view/FindBar.h"

#include "core/Tools.h"
#include "grid/RecordGrid.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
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
    startAfresh();
  }
  ignoringFailure("loadSelectedLayout", [&] { loadSelectedLayout(); });
  applyCustomState();
  currentKind = kind;
  ignoringFailure("listKindChanged", [&] {
    const QString path =
        settings->getSetting(kLayoutSection, QStringLiteral("CustomLabel_") + number, templatePath(kind)).toString();
    view->templateEdit->setText(path);
    setCustomBold(false);
    const auto use = toInt(settings->getSetting(kLayoutSection, QStringLiteral("UseCustomLabel_") + number, 0));
    view->useTemplateCheck->setChecked(use && *use == 1);
    applyCustomState();
  });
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
  if (const auto slot = gridSlot(kind)) grids->findBarInSlot(*slot)->findButton()->setDefault(true);
}

void Stelvan::Impl::applyCustomState() {
  StelvanView& v = *view;
  const bool custom = v.useTemplateCheck->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(v.templateEdit), static_cast<QWidget*>(v.editTemplateButton),
                     static_cast<QWidget*>(v.browseTemplateButton), static_cast<QWidget*>(v.resetTemplateButton)})
    w->setEnabled(custom);
  for (QCheckBox* box :
       {v.printPhoneCheck, v.printAccountCheck, v.printMnemonicCheck, v.lastNameFirstCheck, v.excludeAddressCheck})
    box->setEnabled(!custom);
}

void Stelvan::Impl::saveCustomTemplateChoice() {
  const QString kind = QString::number(indexOf(currentKind));
  if (view->templateEdit->font().bold()) {
    setCustomBold(false);
    settings->saveSetting(kLayoutSection, QStringLiteral("CustomLabel_") + kind, view->templateEdit->text());
  }
  settings->saveSetting(kLayoutSection, QStringLiteral("UseCustomLabel_") + kind,
                        view->useTemplateCheck->isChecked() ? 1 : 0);
}

void Stelvan::Impl::browseForTemplate() {
  FileDialogRequest r;
  const QString current = view->templateEdit->text();
  r.initialPath = current.isEmpty() ? Tools::filesystemRoot() : current;
  r.filter = QStringLiteral("All Files (*)|*| Text (*.txt)|*.txt|Rich Text (*.rtf)|*.rtf");
  const QString ext = Tools::getExtension(current).toLower();
  r.filterIndex = ext == QLatin1String("txt") ? 2 : ext == QLatin1String("rtf") ? 3 : 1;
  if (const auto chosen = ui->openFile(r)) view->templateEdit->setText(*chosen);
}

void Stelvan::Impl::editTemplate() {
  ignoringFailure("editTemplate", [&] {
    Tools::shell(QLatin1Char('"') + view->templateEdit->text() + QLatin1Char('"'), 1, QString(), *launcher, &reporter);
  });
}

void Stelvan::Impl::resetCustom() {
  const QString file = kTemplateFiles[static_cast<size_t>(indexOf(currentKind))];
  const QString folder = practice.appPath + QStringLiteral("/Template/");
  try {
    Tools::copyFileList(folder + QStringLiteral("defaults/"), folder, file);
  } catch (const ToolsError&) {
    return;  // the path box stays as it was when the factory copy cannot be put in place
  }
  view->templateEdit->setText(folder + file);
}

void Stelvan::Impl::validateYearRange(QDateEdit* changed) {
  QDateEdit* start = view->firstYearEdit;
  QDateEdit* end = view->lastYearEdit;
  if (end->date() >= start->date()) return;
  ui->message({QStringLiteral("Ending month must be on or after Beginning month!"), QString(), MsgIcon::Exclamation,
               MsgButtons::Ok});
  QDateEdit* other = changed == start ? end : start;
  const QSignalBlocker block(other);
  other->setDate(changed->date());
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
