#include "view/StelvanPrivate.h"

#include "labels/StockFinder.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStringListModel>

namespace stelvan {

using namespace view;

namespace {
// Far beyond any label; a saved size past it is a damaged file, not a choice.
constexpr double kLargestFontPoints = 500;
}  // namespace

void Stelvan::Impl::loadAveryTypes() {
  trace(QStringLiteral("LoadAveryTypes"));
  catalogue = LabelCatalogue::load(appPath);
  if (!catalogue->ok()) {
    reporter.reportError(kObject, QStringLiteral("LoadAveryTypes"), catalogue->error()->message(), QVariant(true));
    return;
  }
  const CatalogueList list = catalogue->listItems();
  if (list.noLabels) {
    ui->message({QStringLiteral("Label database is malfunctioning (Get).  Contact support."), QString(),
                 MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  const QSignalBlocker block(view->cboLabelSize);
  view->cboLabelSize->addItems(list.items);
  if (!list.stoppedAt.isEmpty()) reporter.debugTrace(kObject, QStringLiteral("LoadAveryTypes"), list.stoppedAt);
}

void Stelvan::Impl::getLabelDims() {
  if (catalogue) catalogue->dims(view->cboLabelSize->currentText(), numAcross, numDown);
}

void Stelvan::Impl::restoreOptions() {
  StelvanView& v = *view;
  SettingsStore& s = *settings;
  auto index = [&](const QString& key, QComboBox* box, int def) {
    ignoringFailure("restoreOptions", [&] {
      const auto n = toInt(s.getSetting(kSection, key, def));
      if (n && *n >= 0 && *n < box->count()) box->setCurrentIndex(*n);
    });
  };
  auto check = [&](const QString& key, QCheckBox* box) {
    ignoringFailure("restoreOptions", [&] {
      const auto n = toInt(s.getSetting(kSection, key, box->isChecked() ? 1 : 0));
      if (n && (*n == 0 || *n == 1)) box->setChecked(*n == 1);
    });
  };
  auto flag = [&](const QString& key, bool& into) {
    ignoringFailure("restoreOptions", [&] {
      if (const auto b = toBool(s.getSetting(kSection, key, boolText(false)))) into = *b;
    });
  };
  auto date = [&](const QString& key, QDateEdit* picker) {
    ignoringFailure("restoreOptions", [&] {
      const auto d = toDate(s.getSetting(kSection, key, picker->date().toString(Qt::ISODate)));
      if (d && *d >= picker->minimumDate() && *d <= picker->maximumDate()) picker->setDate(*d);
    });
  };

  restoringOptions = true;
  const auto restored = qScopeGuard([this] { restoringOptions = false; });
  index(QStringLiteral("LabelSize"), v.cboLabelSize, 0);
  ignoringFailure("getLabelDims", [&] { getLabelDims(); });
  check(QStringLiteral("PrintPhone"), v.chkPrintPhoneNumber);
  check(QStringLiteral("PrintAcct"), v.chkPrintAccountNumber);
  check(QStringLiteral("PrintLastNameFirst"), v.chkLastNameFirst);
  check(QStringLiteral("PrintDOB"), v.chkPrintDOB);
  check(QStringLiteral("WithinYears"), v.chkWithinYears);
  check(QStringLiteral("ClearRecallDate"), v.chkClearDate);
  ignoringFailure("restoreOptions", [&] {
    labelFont.name = s.getSetting(kSection, QStringLiteral("LabelFontName"), QStringLiteral("Arial")).toString();
  });
  ignoringFailure("restoreOptions", [&] {
    bool ok = false;
    const double size = s.getSetting(kSection, QStringLiteral("LabelFontSize"), 10).toString().toDouble(&ok);
    if (ok && size > 0 && size <= kLargestFontPoints) labelFont.points = size;
  });
  flag(QStringLiteral("LabelFontBold"), labelFont.bold);
  flag(QStringLiteral("LabelFontItalic"), labelFont.italic);
  flag(QStringLiteral("LabelFontUnderLine"), labelFont.underline);
  flag(QStringLiteral("LabelFontStrikeThru"), labelFont.strikeout);
  index(QStringLiteral("FindBy"), v.cboFindMethod, v.cboFindMethod->currentIndex());
  date(QStringLiteral("Month"), v.dtpMonth);
  date(QStringLiteral("Year1"), v.dtpYear1);
  date(QStringLiteral("Year2"), v.dtpYear2);
  date(QStringLiteral("RecallDate"), v.dtpRecallDate);
  check(QStringLiteral("PrintMnemonic"), v.chkPrintMnemonic);
  showSheet();
  offerNextFree();
  // A saved pair out of order (an older version or a hand edit) is put right quietly: nobody is there to answer.
  if (v.dtpYear2->date() < v.dtpYear1->date()) {
    const QSignalBlocker block(v.dtpYear2);
    v.dtpYear2->setDate(v.dtpYear1->date());
  }
}

void Stelvan::Impl::saveOptions() {
  StelvanView& v = *view;
  SettingsStore& s = *settings;
  // One write for the whole set, so a failure part-way never leaves half the options.
  s.setEnableSave(false);
  auto save = [&](const QString& key, const QVariant& value) {
    ignoringFailure("saveOptions", [&] { s.saveSetting(kSection, key, value); });
  };
  auto tick = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
  save(QStringLiteral("LabelType"), v.cboLabelType->currentIndex());
  save(QStringLiteral("LabelSize"), v.cboLabelSize->currentIndex());
  save(QStringLiteral("PrintPhone"), tick(v.chkPrintPhoneNumber));
  save(QStringLiteral("PrintLastNameFirst"), tick(v.chkLastNameFirst));
  save(QStringLiteral("PrintAcct"), tick(v.chkPrintAccountNumber));
  save(QStringLiteral("PrintDOB"), tick(v.chkPrintDOB));
  save(QStringLiteral("LabelFontName"), labelFont.name);
  save(QStringLiteral("LabelFontSize"), labelFont.points);
  save(QStringLiteral("LabelFontBold"), labelFont.bold);
  save(QStringLiteral("LabelFontItalic"), labelFont.italic);
  save(QStringLiteral("LabelFontUnderLine"), labelFont.underline);
  save(QStringLiteral("LabelFontStrikeThru"), labelFont.strikeout);
  save(QStringLiteral("FindBy"), v.cboFindMethod->currentIndex());
  save(QStringLiteral("WithinYears"), tick(v.chkWithinYears));
  save(QStringLiteral("ClearRecallDate"), tick(v.chkClearDate));
  save(QStringLiteral("Month"), v.dtpMonth->date());
  save(QStringLiteral("Year1"), v.dtpYear1->date());
  save(QStringLiteral("Year2"), v.dtpYear2->date());
  save(QStringLiteral("RecallDate"), v.dtpRecallDate->date());
  save(QStringLiteral("PrintMnemonic"), tick(v.chkPrintMnemonic));
  s.setEnableSave(true);
  s.saveFile();
}

void Stelvan::Impl::offerStocks(const QString& text) {
  const QStringList lines = catalogue && catalogue->ok() ? findStocks(*catalogue, text) : QStringList();
  auto* model = static_cast<QStringListModel*>(view->txtFindStock->completer()->model());
  model->setStringList(lines);
  if (!lines.isEmpty()) view->txtFindStock->completer()->complete();
}

void Stelvan::Impl::pickStock(const QString& itemText) {
  const int at = view->cboLabelSize->findText(itemText);
  if (at >= 0) view->cboLabelSize->setCurrentIndex(at);
  QMetaObject::invokeMethod(view->txtFindStock, &QLineEdit::clear, Qt::QueuedConnection);
}

void Stelvan::Impl::chooseFont() {
  if (const auto chosen = ui->chooseFont(labelFont)) labelFont = *chosen;
}

}  // namespace stelvan
