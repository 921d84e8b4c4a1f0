#include "preview/CalibrationDialog.h"

#include "core/UserInterface.h"
#include "preview/Dialogs.h"
#include "preview/PrinterMargins.h"
#include "settings/SettingsStore.h"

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

const QString kSection = QStringLiteral("PrinterCalibration");

// A printer's name as a settings key: characters a key cannot hold become "_".
QString keyOf(const QString& printerName) {
  QString key = printerName.trimmed();
  for (QChar& c : key)
    if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
          c == QLatin1Char('.')))
      c = QLatin1Char('_');
  return QStringLiteral("Printer ") + key;
}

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

PrinterCalibration storedCalibration(SettingsStore& settings, const QString& printerName) {
  const QString text = settings.getSetting(kSection, keyOf(printerName), QString()).toString();
  return PrinterCalibration::fromText(text).value_or(PrinterCalibration{});
}

void storeCalibration(SettingsStore& settings, const QString& printerName, const PrinterCalibration& calibration) {
  if (calibration.isIdentity())
    settings.deleteSetting(kSection, keyOf(printerName));
  else
    settings.saveSetting(kSection, keyOf(printerName), calibration.toText());
}

CalibrationDialog::CalibrationDialog(UserInterface& ui, SettingsStore& settings, CalibrationSheet sheet,
                                     QWidget* parent)
    : QDialog(parent), ui_(ui), settings_(settings), sheet_(std::move(sheet)) {
  setObjectName(QStringLiteral("frmCalibration"));
  setWindowTitle(QStringLiteral("Calibrate Printer"));
  auto* root = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("Print the calibration sheet of %1 on plain paper, lay it on a sheet of labels and hold both "
                     "to the light. If the crosses land right of the labels' centres, move the labels left (a "
                     "negative number), and so on. Each print job sent to this printer is then moved by "
                     "these amounts; exported files are not.")
          .arg(sheet_.stock.simplified()),
      this);
  intro->setWordWrap(true);
  root->addWidget(intro);

  auto* form = new QFormLayout;
  cboPrinter = new QComboBox(this);
  cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
  cboPrinter->setEditable(true);  // a printer this machine cannot list can still be named
  QStringList printers = QPrinterInfo::availablePrinterNames();
  const QString current = QPrinter().printerName();
  if (!current.isEmpty() && !printers.contains(current)) printers.prepend(current);
  cboPrinter->addItems(printers);
  if (!current.isEmpty()) cboPrinter->setCurrentText(current);
  form->addRow(QStringLiteral("&Printer:"), cboPrinter);
  txtOffsetX = spin(this, "txtOffsetX", -25.4, 25.4, 1, 0.1, QStringLiteral(" mm"));
  txtOffsetY = spin(this, "txtOffsetY", -25.4, 25.4, 1, 0.1, QStringLiteral(" mm"));
  txtScaleX = spin(this, "txtScaleX", 0.9, 1.1, 4, 0.0005, QString());
  txtScaleY = spin(this, "txtScaleY", 0.9, 1.1, 4, 0.0005, QString());
  form->addRow(QStringLiteral("Move labels &right by:"), txtOffsetX);
  form->addRow(QStringLiteral("Move labels &down by:"), txtOffsetY);
  form->addRow(QStringLiteral("Scale &across:"), txtScaleX);
  form->addRow(QStringLiteral("Scale d&own:"), txtScaleY);
  root->addLayout(form);

  auto* buttons = new QDialogButtonBox(this);
  cmdPrintSheet = buttons->addButton(QStringLiteral("Print &Calibration Sheet"), QDialogButtonBox::ActionRole);
  cmdPrintSheet->setObjectName(QStringLiteral("cmdPrintSheet"));
  cmdSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
  cmdSave->setObjectName(QStringLiteral("cmdSave"));
  cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  root->addWidget(buttons);

  connect(cboPrinter, &QComboBox::currentTextChanged, this, [this] { showStored(); });
  connect(cmdPrintSheet, &QPushButton::clicked, this, [this] { printSheet(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  showStored();
}

PrinterCalibration CalibrationDialog::entered() const {
  return {txtOffsetX->value(), txtOffsetY->value(), txtScaleX->value(), txtScaleY->value()};
}

void CalibrationDialog::showStored() {
  const PrinterCalibration stored = storedCalibration(settings_, cboPrinter->currentText());
  txtOffsetX->setValue(stored.offsetXmm);
  txtOffsetY->setValue(stored.offsetYmm);
  txtScaleX->setValue(stored.scaleX);
  txtScaleY->setValue(stored.scaleY);
}

void CalibrationDialog::printSheet() {
  // The sheet shows the values entered, saved or not, so a correction can be tried before it is kept.
  CalibrationSheet sheet = sheet_;
  sheet.calibration = entered();
  QPrinter printer(QPrinter::HighResolution);
  if (!cboPrinter->currentText().isEmpty()) printer.setPrinterName(cboPrinter->currentText());
  useSheet(printer, sheet.paper.width, sheet.paper.height);
  printer.setFullPage(true);
  PrintRange range;
  range.setMax(1);
  range.setMin(1);
  range.setFromPage(1);
  range.setToPage(1);
  if (!range.showPrinter(ui_, printer)) return;
  printer.setFullPage(true);  // again: the print dialog may have changed it
  if (!printCalibrationSheet(printer, sheet))
    ui_.message({QStringLiteral("The printer could not be started."), QString(), MsgIcon::Exclamation, MsgButtons::Ok});
}

void CalibrationDialog::save() {
  storeCalibration(settings_, cboPrinter->currentText(), entered());
  accept();
}

}  // namespace stelvan
