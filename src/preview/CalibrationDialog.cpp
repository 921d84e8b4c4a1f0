/*
 * Lets the user pick a printer, shows the calibration stored for it, and prints the stock's
 * calibration sheet with whatever values are in the boxes. Changing the printer name reloads the
 * four boxes from the settings, dropping unsaved entries. Save writes them under the named printer
 * and accepts; Cancel rejects without storing. The sheet passed to the constructor is never
 * changed, since each print works on a fresh copy.
 */
#include "preview/CalibrationDialog.h"

#include "core/UserInterface.h"
#include "output/PrinterMargins.h"
#include "preview/Dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace stelvan {

namespace {

// Builds a right-aligned spin box parented to owner, so Qt deletes it with the dialog;
// QDoubleSpinBox clamps any value set later to low..high.
QDoubleSpinBox* spin(QWidget* owner, const char* name, double low, double high, int decimals, double step,
                     const QString& suffix) {
  auto* box = new QDoubleSpinBox(owner);
  box->setObjectName(QLatin1String(name));
  box->setRange(low, high);
  box->setDecimals(decimals);
  box->setSingleStep(step);
  box->setSuffix(suffix);
  box->setAlignment(Qt::AlignRight);
  return box;
}

}  // namespace

CalibrationDialog::CalibrationDialog(UserInterface& ui, SettingsStore& settings, CalibrationSheet sheet,
                                     QWidget* parent)
    : QDialog(parent), ui_(ui), settings_(settings), sheet_(std::move(sheet)) {
  setObjectName(QStringLiteral("frmCalibration"));
  setWindowTitle(tr("Calibrate Printer"));
  auto* root = new QVBoxLayout(this);
  auto* intro =
      new QLabel(tr("Print the calibration sheet of %1 on plain paper, lay it on a sheet of labels and hold both "
                    "to the light. If the crosses land right of the labels' centres, move the labels left (a "
                    "negative number), and so on. Each print job sent to this printer is then moved by "
                    "these amounts; exported files are not.")
                     .arg(sheet_.stock.simplified()),
                 this);
  intro->setWordWrap(true);
  root->addWidget(intro);

  auto* form = new QFormLayout;
  printerCombo = new QComboBox(this);
  printerCombo->setObjectName(QStringLiteral("cboPrinter"));
  printerCombo->setEditable(true);  // a printer this machine cannot list can still be named
  // The default printer heads the list when the system does not list it, so it can still be
  // picked.
  QStringList printers = QPrinterInfo::availablePrinterNames();
  const QString current = QPrinter().printerName();
  if (!current.isEmpty() && !printers.contains(current)) printers.prepend(current);
  printerCombo->addItems(printers);
  // With no default printer, the first listed printer stays selected, or an empty name if none is
  // listed.
  if (!current.isEmpty()) printerCombo->setCurrentText(current);
  form->addRow(tr("&Printer:"), printerCombo);
  // Offsets run one inch either way in 0.1 mm steps, and scales stay within 10% of 1 in steps of
  // 0.0005, so a stored value outside these ranges is shown clamped.
  offsetXBox = spin(this, "txtOffsetX", -25.4, 25.4, 1, 0.1, tr(" mm"));
  offsetYBox = spin(this, "txtOffsetY", -25.4, 25.4, 1, 0.1, tr(" mm"));
  scaleXBox = spin(this, "txtScaleX", 0.9, 1.1, 4, 0.0005, QString());
  scaleYBox = spin(this, "txtScaleY", 0.9, 1.1, 4, 0.0005, QString());
  form->addRow(tr("Move labels &right by:"), offsetXBox);
  form->addRow(tr("Move labels &down by:"), offsetYBox);
  form->addRow(tr("Scale &across:"), scaleXBox);
  form->addRow(tr("Scale d&own:"), scaleYBox);
  root->addLayout(form);

  auto* buttons = new QDialogButtonBox(this);
  printSheetButton = buttons->addButton(tr("Print &Calibration Sheet"), QDialogButtonBox::ActionRole);
  printSheetButton->setObjectName(QStringLiteral("cmdPrintSheet"));
  saveButton = buttons->addButton(tr("&Save"), QDialogButtonBox::AcceptRole);
  saveButton->setObjectName(QStringLiteral("cmdSave"));
  cancelButton = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancelButton->setObjectName(QStringLiteral("cmdCancel"));
  root->addWidget(buttons);

  // Connected only after the list is filled and every box exists, because showStored reads all
  // four boxes; currentTextChanged also fires for each character typed into the editable name.
  connect(printerCombo, &QComboBox::currentTextChanged, this, [this] { showStored(); });
  connect(printSheetButton, &QPushButton::clicked, this, [this] { printSheet(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Fills the boxes for the first printer, since no signal has done so yet.
  showStored();
}

PrinterCalibration CalibrationDialog::entered() const {
  // The braces fill PrinterCalibration's members in declaration order.
  return {offsetXBox->value(), offsetYBox->value(), scaleXBox->value(), scaleYBox->value()};
}

void CalibrationDialog::showStored() {
  // Looked up by the name as shown, whether typed or listed.
  const PrinterCalibration stored = storedCalibration(settings_, printerCombo->currentText());
  offsetXBox->setValue(stored.offsetXmm);
  offsetYBox->setValue(stored.offsetYmm);
  scaleXBox->setValue(stored.scaleX);
  scaleYBox->setValue(stored.scaleY);
}

void CalibrationDialog::printSheet() {
  // The sheet shows the values entered, saved or not, so a correction can be tried before it is kept.
  CalibrationSheet sheet = sheet_;
  sheet.calibration = entered();
  QPrinter printer(QPrinter::HighResolution);
  if (!printerCombo->currentText().isEmpty()) printer.setPrinterName(printerCombo->currentText());
  useSheet(printer, sheet.paper.width, sheet.paper.height);
  printer.setFullPage(true);
  // A range fixed at page 1 of 1, since the sheet is a single page.
  PrintRange range;
  range.setMax(1);
  range.setMin(1);
  range.setFromPage(1);
  range.setToPage(1);
  // False when the user cancels the print dialog, and nothing is printed then.
  if (!range.showPrinter(ui_, printer)) return;
  printer.setFullPage(true);  // again: the print dialog may have changed it
  if (!printCalibrationSheet(printer, sheet))
    ui_.message({tr("The printer could not be started."), QString(), MsgIcon::Exclamation, MsgButtons::Ok});
}

void CalibrationDialog::save() {
  // The values now entered, not the ones shown at opening, are kept under the printer named at
  // this moment.
  storeCalibration(settings_, printerCombo->currentText(), entered());
  accept();
}

}  // namespace stelvan
