/*
 * Keeps a per-printer correction for where printed items land: an offset in millimetres and a
 * scale factor on each axis. It is stored as "x;y;sx;sy" text in the PrinterCalibration settings
 * section, under a key made from the printer's name. fromText accepts only four plausible numbers,
 * and storedCalibration falls back to PrinterCalibration{} otherwise. apply scales and then
 * offsets each item's cell while keeping its text at the same place inside the cell.
 */
#include "report/Calibration.h"

#include "settings/SettingsStore.h"

#include <QStringList>

#include <cmath>

namespace stelvan {

namespace {

const QString kSection = QStringLiteral("PrinterCalibration");

// A printer's name as a settings key: characters a key cannot hold become "_".
QString keyOf(const QString& printerName) {
  // For example, " Front desk #2 " becomes "Printer Front desk _2": the spaces at the ends are
  // trimmed and '#' is replaced.
  QString key = printerName.trimmed();
  for (QChar& c : key)
    if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
          c == QLatin1Char('.')))
      c = QLatin1Char('_');
  return QStringLiteral("Printer ") + key;
}

constexpr double kMillimetresPerInch = 25.4;

Length millimetres(double mm) {
  // Rounds to the nearest whole unit; 25.4 mm gives exactly kPerInch units.
  return Length::fromUnits(std::llround(mm / kMillimetresPerInch * static_cast<double>(Length::kPerInch)));
}

// Scales the raw unit count and rounds to the nearest unit.
Length scaled(Length l, double factor) {
  return Length::fromUnits(std::llround(static_cast<double>(l.units()) * factor));
}

}  // namespace

bool PrinterCalibration::isPlausible() const {
  // Offsets are limited to one inch either way, and scales to within 10% of 1; NaN and infinities
  // fail both checks.
  auto offset = [](double mm) { return std::isfinite(mm) && std::abs(mm) <= 25.4; };
  auto scale = [](double f) { return std::isfinite(f) && f >= 0.9 && f <= 1.1; };
  return offset(offsetXmm) && offset(offsetYmm) && scale(scaleX) && scale(scaleY);
}

QString PrinterCalibration::toText() const {
  // Ten significant digits keep the read-back value close to what was stored; 1.0 is written as
  // "1".
  return QStringLiteral("%1;%2;%3;%4")
      .arg(QString::number(offsetXmm, 'g', 10), QString::number(offsetYmm, 'g', 10), QString::number(scaleX, 'g', 10),
           QString::number(scaleY, 'g', 10));
}

std::optional<PrinterCalibration> PrinterCalibration::fromText(const QString& text) {
  // An empty or three-field text and a trailing ';' all give a part count other than four, so each
  // is rejected.
  const QStringList parts = text.split(QLatin1Char(';'));
  if (parts.size() != 4) return std::nullopt;
  double values[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
  }
  const PrinterCalibration c{values[0], values[1], values[2], values[3]};
  if (!c.isPlausible()) return std::nullopt;
  return c;
}

Length PrinterCalibration::placeX(Length x) const { return scaled(x, scaleX) + millimetres(offsetXmm); }
Length PrinterCalibration::placeY(Length y) const { return scaled(y, scaleY) + millimetres(offsetYmm); }

ReportPage PrinterCalibration::apply(const ReportPage& page) const {
  ReportPage moved = page;
  for (ReportItem& item : moved.items) {
    // The text keeps its place in its cell; the cell's origin is what moves.
    const Length textLeft = item.textX - item.cellX;
    const Length textTop = item.textY - item.cellY;
    item.cellX = placeX(item.cellX);
    item.cellY = placeY(item.cellY);
    item.textX = item.cellX + textLeft;
    item.textY = item.cellY + textTop;
  }
  return moved;
}

PrinterCalibration storedCalibration(SettingsStore& settings, const QString& printerName) {
  const QString text = settings.getSetting(kSection, keyOf(printerName), QString()).toString();
  return PrinterCalibration::fromText(text).value_or(PrinterCalibration{});
}

void storeCalibration(SettingsStore& settings, const QString& printerName, const PrinterCalibration& calibration) {
  // An identity calibration removes the key rather than storing it, so stored entries only ever
  // hold real corrections.
  if (calibration.isIdentity())
    settings.deleteSetting(kSection, keyOf(printerName));
  else
    settings.saveSetting(kSection, keyOf(printerName), calibration.toText());
}

}  // namespace stelvan
