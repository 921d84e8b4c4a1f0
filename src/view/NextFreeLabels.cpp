/*
 * Keeps, per label stock, where the next unused label of a partly printed sheet is, in the
 * settings file's NextFreeLabel section under a key built from the stock's name. remember writes
 * or deletes that spot after a print, offer reads it back into the start position with a note and
 * a dismiss button, forget deletes it and resets the start, and startAfresh resets start and
 * copies before offering again. When the size combo's index is 0 or below, no stock key is read or
 * written.
 */
#include "view/NextFreeLabels.h"

#include "core/Failure.h"
#include "labels/LabelCatalogue.h"
#include "labels/NextFreeLabel.h"
#include "report/ReportEngine.h"
#include "settings/SettingsStore.h"
#include "view/StartPositionBox.h"
#include "view/StelvanView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace stelvan {

namespace {

const QString kNextFreeSection = QStringLiteral("NextFreeLabel");

// The key is "Stock_" followed by the catalogue's key for the size combo's shown text.
QString stockKey(const QComboBox& sizes) {
  return QStringLiteral("Stock_") + LabelCatalogue::keyOf(sizes.currentText());
}

}  // namespace

NextFreeLabels::NextFreeLabels(StelvanView& view, SettingsStore& settings) : view_(view), settings_(settings) {}

void NextFreeLabels::wire(QObject* context) {
  QObject::connect(view_.dismissNextFreeButton, &QToolButton::clicked, context, [this] { forget(); });
}

// Only a job that reached the printer moves the mark: previews, exports and cancelled prints leave it.
void NextFreeLabels::remember(const ReportDocument& layout, const ReportPage& lastPage) {
  // With no stock chosen there is no key to store under, so nothing is remembered.
  if (view_.labelSizeCombo->currentIndex() <= 0) return;
  const QString key = stockKey(*view_.labelSizeCombo);
  ignoringFailure("rememberNextFree", [&] {
    // A next free spot is stored as "row,column"; when there is none the key is deleted, so the
    // next offer finds nothing.
    if (const auto next = nextFreeLabel(layout, lastPage))
      settings_.saveSetting(kNextFreeSection, key, QStringLiteral("%1,%2").arg(next->row).arg(next->column));
    else
      settings_.deleteSetting(kNextFreeSection, key);
  });
}

void NextFreeLabels::offer() {
  StelvanView& v = view_;
  // Note and button are hidden first, so every early return below leaves them hidden.
  v.nextFreeNote->hide();
  v.dismissNextFreeButton->hide();
  if (v.labelSizeCombo->currentIndex() <= 0) return;
  QString spot;
  // A failed read leaves spot empty, which fails the parse below.
  ignoringFailure("offerNextFree",
                  [&] { spot = settings_.getSetting(kNextFreeSection, stockKey(*v.labelSizeCombo)).toString(); });
  const QStringList parts = spot.split(QLatin1Char(','));
  bool rowOk = false, columnOk = false;
  const int row = parts.value(0).toInt(&rowOk);
  const int column = parts.value(1).toInt(&columnOk);
  // For a sheet 10 down and 3 across, "3,2" is accepted and "3,4" rejected as past the last
  // column; a missing part, a non-number or a zero is also rejected.
  if (!rowOk || !columnOk || row < 1 || column < 1 || row > v.start->down() || column > v.start->across()) return;
  v.start->startAt(row, column);
  v.nextFreeNote->setText(tr("Continue on the partly used sheet at row %1, column %2").arg(row).arg(column));
  v.nextFreeNote->show();
  v.dismissNextFreeButton->show();
}

void NextFreeLabels::forget() {
  StelvanView& v = view_;
  // The setting is deleted only when a stock is chosen, but the note, button and start are reset
  // either way.
  if (v.labelSizeCombo->currentIndex() > 0)
    ignoringFailure("forgetNextFree", [&] { settings_.deleteSetting(kNextFreeSection, stockKey(*v.labelSizeCombo)); });
  v.nextFreeNote->hide();
  v.dismissNextFreeButton->hide();
  v.start->resetStart();
  v.start->startingPointCheck()->setChecked(false);
}

void NextFreeLabels::startAfresh() {
  StartPositionBox& start = *view_.start;
  start.startingPointCheck()->setChecked(false);
  start.resetStart();
  // Copies go back to one as a new job's start.
  start.copiesEdit()->setText(QStringLiteral("1"));
  offer();
}

}  // namespace stelvan
