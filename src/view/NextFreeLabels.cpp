#include "view/StelvanPrivate.h"

#include "labels/LabelCatalogue.h"
#include "labels/NextFreeLabel.h"
#include "settings/SettingsStore.h"
#include "view/SheetDiagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace stelvan {

using namespace view;

namespace {

const QString kNextFreeSection = QStringLiteral("NextFreeLabel");

QString stockKey(const QComboBox& sizes) {
  return QStringLiteral("Stock_") + LabelCatalogue::keyOf(sizes.currentText());
}

}  // namespace

void Stelvan::Impl::showSheet() {
  view->sheetStart->setSheet(numAcross, numDown);
  view->sheetStart->setStart(view->txtStartRow->text().toInt(), view->txtStartCol->text().toInt());
}

// Only a job that reached the printer moves the mark: previews, exports and cancelled prints leave it.
void Stelvan::Impl::rememberNextFree(const ReportDocument& layout, const ReportPage& lastPage) {
  if (view->cboLabelSize->currentIndex() <= 0) return;
  const QString key = stockKey(*view->cboLabelSize);
  ignoringFailure("rememberNextFree", [&] {
    if (const auto next = nextFreeLabel(layout, lastPage))
      settings->saveSetting(kNextFreeSection, key, QStringLiteral("%1,%2").arg(next->row).arg(next->column));
    else
      settings->deleteSetting(kNextFreeSection, key);
  });
}

void Stelvan::Impl::offerNextFree() {
  StelvanView& v = *view;
  v.lblNextFree->hide();
  v.cmdDismissNextFree->hide();
  if (v.cboLabelSize->currentIndex() <= 0) return;
  QString spot;
  ignoringFailure("offerNextFree",
                  [&] { spot = settings->getSetting(kNextFreeSection, stockKey(*v.cboLabelSize)).toString(); });
  const QStringList parts = spot.split(QLatin1Char(','));
  bool rowOk = false, columnOk = false;
  const int row = parts.value(0).toInt(&rowOk);
  const int column = parts.value(1).toInt(&columnOk);
  if (!rowOk || !columnOk || row < 1 || column < 1 || row > numDown || column > numAcross) return;
  v.chkStartingPoint->setChecked(true);
  v.txtStartRow->setText(QString::number(row));
  v.txtStartCol->setText(QString::number(column));
  v.lblNextFree->setText(QStringLiteral("Continue on the partly used sheet at row %1, column %2").arg(row).arg(column));
  v.lblNextFree->show();
  v.cmdDismissNextFree->show();
}

void Stelvan::Impl::forgetNextFree() {
  StelvanView& v = *view;
  if (v.cboLabelSize->currentIndex() > 0)
    ignoringFailure("forgetNextFree", [&] { settings->deleteSetting(kNextFreeSection, stockKey(*v.cboLabelSize)); });
  v.lblNextFree->hide();
  v.cmdDismissNextFree->hide();
  v.txtStartRow->setText(QStringLiteral("1"));
  v.txtStartCol->setText(QStringLiteral("1"));
  v.chkStartingPoint->setChecked(false);
}

}  // namespace stelvan
