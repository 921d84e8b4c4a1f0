#include "view/StelvanPrivate.h"

#include "labels/LabelCatalogue.h"
#include "labels/NextFreeLabel.h"
#include "settings/SettingsStore.h"
#include "view/StartPositionBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace stelvan {

using namespace view;

namespace {

const QString kNextFreeSection = QStringLiteral("NextFreeLabel");

QString stockKey(const QComboBox& sizes) {
  return QStringLiteral("Stock_") + LabelCatalogue::keyOf(sizes.currentText());
}

}  // namespace

// Only a job that reached the printer moves the mark: previews, exports and cancelled prints leave it.
void Stelvan::Impl::rememberNextFree(const ReportDocument& layout, const ReportPage& lastPage) {
  if (view->labelSizeCombo->currentIndex() <= 0) return;
  const QString key = stockKey(*view->labelSizeCombo);
  ignoringFailure("rememberNextFree", [&] {
    if (const auto next = nextFreeLabel(layout, lastPage))
      settings->saveSetting(kNextFreeSection, key, QStringLiteral("%1,%2").arg(next->row).arg(next->column));
    else
      settings->deleteSetting(kNextFreeSection, key);
  });
}

void Stelvan::Impl::offerNextFree() {
  StelvanView& v = *view;
  v.nextFreeNote->hide();
  v.dismissNextFreeButton->hide();
  if (v.labelSizeCombo->currentIndex() <= 0) return;
  QString spot;
  ignoringFailure("offerNextFree",
                  [&] { spot = settings->getSetting(kNextFreeSection, stockKey(*v.labelSizeCombo)).toString(); });
  const QStringList parts = spot.split(QLatin1Char(','));
  bool rowOk = false, columnOk = false;
  const int row = parts.value(0).toInt(&rowOk);
  const int column = parts.value(1).toInt(&columnOk);
  if (!rowOk || !columnOk || row < 1 || column < 1 || row > v.start->down() || column > v.start->across()) return;
  v.start->startAt(row, column);
  v.nextFreeNote->setText(
      QStringLiteral("Continue on the partly used sheet at row %1, column %2").arg(row).arg(column));
  v.nextFreeNote->show();
  v.dismissNextFreeButton->show();
}

void Stelvan::Impl::forgetNextFree() {
  StelvanView& v = *view;
  if (v.labelSizeCombo->currentIndex() > 0)
    ignoringFailure("forgetNextFree", [&] { settings->deleteSetting(kNextFreeSection, stockKey(*v.labelSizeCombo)); });
  v.nextFreeNote->hide();
  v.dismissNextFreeButton->hide();
  v.start->resetStart();
  v.start->startingPointCheck()->setChecked(false);
}

void Stelvan::Impl::showJobNote(const QString& text) {
  view->jobNote->setText(text);
  view->jobNote->setVisible(!text.isEmpty());
}

void Stelvan::Impl::startAfresh() {
  StartPositionBox& start = *view->start;
  start.startingPointCheck()->setChecked(false);
  start.resetStart();
  start.copiesEdit()->setText(QStringLiteral("1"));
  offerNextFree();
}

}  // namespace stelvan
