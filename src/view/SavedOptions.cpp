#include "view/StelvanPrivate.h"

#include "labels/UserStocks.h"
#include "view/StockDialog.h"

#include "labels/StockFinder.h"
#include "settings/SettingsStore.h"
#include "view/StartPositionBox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>
#include <variant>

namespace stelvan {

using namespace view;

namespace {
const QString kNoStockMatches = QStringLiteral("No stock matches");

// Far beyond any label; a saved size past it is a damaged file, not a choice.
constexpr double kLargestFontPoints = 500;
}  // namespace

void Stelvan::Impl::loadAveryTypes() {
  trace(QStringLiteral("LoadAveryTypes"));
  Result<LabelCatalogue> loaded = LabelCatalogue::load(appPath, userStocksFile());
  if (!loaded) {
    catalogue.reset();
    reporter.reportError(kObject, QStringLiteral("LoadAveryTypes"), loaded.failure().message(), QVariant(true));
    return;
  }
  catalogue = std::move(*loaded);
  if (const std::optional<Failure>& own = catalogue->userStocksFailure())
    reporter.reportError(kObject, QStringLiteral("LoadAveryTypes"), own->message(), QVariant(true));
  const CatalogueList list = catalogue->listItems();
  if (list.noLabels) {
    ui->message({QStringLiteral("Label database is malfunctioning (Get).  Contact support."), QString(),
                 MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  const QSignalBlocker block(view->labelSizeCombo);
  view->labelSizeCombo->addItems(list.items);
  if (!list.stoppedAt.isEmpty())
    reporter.debugTrace(kObject, QStringLiteral("LoadAveryTypes"),
                        list.stoppedIn + QStringLiteral(": ") + list.stoppedAt);
}

QString Stelvan::Impl::userStocksFile() const { return LabelCatalogue::userFileIn(settings->appPath()); }

void Stelvan::Impl::reloadStocks(const QString& selectKey) {
  {
    const QSignalBlocker block(view->labelSizeCombo);
    view->labelSizeCombo->clear();
    view->labelSizeCombo->addItem(QStringLiteral("Select..."));
  }
  loadAveryTypes();
  int at = 0;
  for (int i = 1; i < view->labelSizeCombo->count(); ++i)
    if (LabelCatalogue::keyOf(view->labelSizeCombo->itemText(i)) == selectKey) at = i;
  view->labelSizeCombo->setCurrentIndex(at);
  stockChosen();
}

void Stelvan::Impl::stockChosen() {
  const bool own = LabelCatalogue::isUserKey(LabelCatalogue::keyOf(view->labelSizeCombo->currentText()));
  view->editStockAction->setEnabled(own);
  view->deleteStockAction->setEnabled(own);
}

void Stelvan::Impl::editStock(bool fresh) {
  UserStock stock;
  const QString chosen = view->labelSizeCombo->currentText();
  if (!fresh) {
    const Result<QList<UserStock>> own = readUserStocks(userStocksFile());
    if (!own) {
      ui->message({own.failure().reason, QStringLiteral("Stocks"), MsgIcon::Exclamation, MsgButtons::Ok});
      return;
    }
    for (const UserStock& s : *own)
      if (s.key == LabelCatalogue::keyOf(chosen)) stock = s;
    if (stock.key.isEmpty()) return;
  } else if (catalogue && view->labelSizeCombo->currentIndex() > 0) {
    // A new stock starts from the one chosen, the likeliest to be near it.
    catalogue->geometry(chosen, stock.geometry);
    stock.a4 = paperFor(stock.geometry, chosen).width > letterPaper().width;
  } else {
    stock.geometry = {Length::inches(1),
                      Length::inches(2.625),
                      Length::inches(2.75),
                      Length::inches(1),
                      Length::inches(0.1875),
                      Length::inches(0.5),
                      3,
                      10};
  }
  StockDialog dialog(stock, *ui, q);
  if (ui->execModal(dialog) != QDialog::Accepted) return;
  const Result<QString> saved = saveUserStock(userStocksFile(), dialog.stock());
  if (!saved) {
    ui->message({saved.failure().reason, QStringLiteral("Stocks"), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  reloadStocks(*saved);
}

void Stelvan::Impl::deleteStock() {
  const QString chosen = view->labelSizeCombo->currentText();
  const QString key = LabelCatalogue::keyOf(chosen);
  if (!LabelCatalogue::isUserKey(key)) return;
  MessageRequest question{QStringLiteral("Delete the stock %1?").arg(chosen.simplified()), QStringLiteral("Stocks"),
                          MsgIcon::Question, MsgButtons::YesNo};
  question.defaultAnswer = MsgAnswer::No;
  if (ui->message(question) != MsgAnswer::Yes) return;
  if (const Outcome failed = deleteUserStock(userStocksFile(), key); !failed) {
    ui->message({failed->reason, QStringLiteral("Stocks"), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  reloadStocks({});
}

void Stelvan::Impl::readSheetCounts() {
  int across = 0, down = 0;
  if (catalogue) catalogue->dims(view->labelSizeCombo->currentText(), across, down);
  view->start->setSheetSize(across, down);
}

namespace {

// Where a saved option lives: a list's choice, a tick, a month or year, or a part of the label font.
using OptionPlace = std::variant<QComboBox * StelvanView::*, QCheckBox * StelvanView::*, QDateEdit * StelvanView::*,
                                 QString FontSpec::*, double FontSpec::*, bool FontSpec::*>;

struct SavedOption {
  const char* key;  // as the settings file names it
  OptionPlace place;
  bool restored = true;  // the list kind is restored on its own, before everything else
};

// Every option the view keeps between sessions, in the order the settings file has always held them.
const SavedOption kSavedOptions[] = {
    {"LabelType", &StelvanView::labelTypeCombo, false},
    {"LabelSize", &StelvanView::labelSizeCombo},
    {"PrintPhone", &StelvanView::printPhoneCheck},
    {"PrintLastNameFirst", &StelvanView::lastNameFirstCheck},
    {"PrintAcct", &StelvanView::printAccountCheck},
    {"PrintDOB", &StelvanView::printBirthDateCheck},
    {"LabelFontName", &FontSpec::name},
    {"LabelFontSize", &FontSpec::points},
    {"LabelFontBold", &FontSpec::bold},
    {"LabelFontItalic", &FontSpec::italic},
    {"LabelFontUnderLine", &FontSpec::underline},
    {"LabelFontStrikeThru", &FontSpec::strikeout},
    {"FindBy", &StelvanView::findMethodCombo},
    {"WithinYears", &StelvanView::withinYearsCheck},
    {"ClearRecallDate", &StelvanView::clearRecallCheck},
    {"Month", &StelvanView::birthdayMonthEdit},
    {"Year1", &StelvanView::firstYearEdit},
    {"Year2", &StelvanView::lastYearEdit},
    {"RecallDate", &StelvanView::recallMonthEdit},
    {"PrintMnemonic", &StelvanView::printMnemonicCheck},
    {"Barcode", &StelvanView::barcodeCombo},
};

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

void Stelvan::Impl::restoreOptions() {
  StelvanView& v = *view;
  SettingsStore& s = *settings;
  restoringOptions = true;
  const auto restored = qScopeGuard([this] { restoringOptions = false; });
  for (const SavedOption& option : kSavedOptions) {
    if (!option.restored) continue;
    const QString key = QLatin1String(option.key);
    // A value that does not parse, or is out of range, leaves the option as it was.
    ignoringFailure("restoreOptions", [&] {
      std::visit(Overloaded{
                     [&](QComboBox* StelvanView::*combo) {
                       QComboBox* box = v.*combo;
                       const auto n = toInt(s.getSetting(kSection, key, box->currentIndex()));
                       if (n && *n >= 0 && *n < box->count()) box->setCurrentIndex(*n);
                     },
                     [&](QCheckBox* StelvanView::*check) {
                       QCheckBox* box = v.*check;
                       const auto n = toInt(s.getSetting(kSection, key, box->isChecked() ? 1 : 0));
                       if (n && (*n == 0 || *n == 1)) box->setChecked(*n == 1);
                     },
                     [&](QDateEdit* StelvanView::*date) {
                       QDateEdit* picker = v.*date;
                       const auto saved = toDate(s.getSetting(kSection, key, picker->date().toString(Qt::ISODate)));
                       if (saved && *saved >= picker->minimumDate() && *saved <= picker->maximumDate())
                         picker->setDate(*saved);
                     },
                     [&](QString FontSpec::*text) {
                       labelFont.*text = s.getSetting(kSection, key, QStringLiteral("Arial")).toString();
                     },
                     [&](double FontSpec::*number) {
                       bool ok = false;
                       const double size = s.getSetting(kSection, key, 10).toString().toDouble(&ok);
                       if (ok && size > 0 && size <= kLargestFontPoints) labelFont.*number = size;
                     },
                     [&](bool FontSpec::*flag) {
                       if (const auto b = toBool(s.getSetting(kSection, key, boolText(false)))) labelFont.*flag = *b;
                     },
                 },
                 option.place);
    });
    // The stock's rows and columns bound the start position restored after it.
    if (std::holds_alternative<QComboBox * StelvanView::*>(option.place) &&
        std::get<QComboBox * StelvanView::*>(option.place) == &StelvanView::labelSizeCombo)
      ignoringFailure("getLabelDims", [&] { readSheetCounts(); });
  }
  offerNextFree();
  // A saved pair out of order (an older version or a hand edit) is put right quietly: nobody is there to answer.
  if (v.lastYearEdit->date() < v.firstYearEdit->date()) {
    const QSignalBlocker block(v.lastYearEdit);
    v.lastYearEdit->setDate(v.firstYearEdit->date());
  }
}

void Stelvan::Impl::saveOptions() {
  StelvanView& v = *view;
  SettingsStore& s = *settings;
  const SettingsBatch batch(s);
  for (const SavedOption& option : kSavedOptions) {
    const QVariant value =
        std::visit(Overloaded{
                       [&](QComboBox* StelvanView::*combo) { return QVariant((v.*combo)->currentIndex()); },
                       [&](QCheckBox* StelvanView::*check) { return QVariant((v.*check)->isChecked() ? 1 : 0); },
                       [&](QDateEdit* StelvanView::*date) { return QVariant((v.*date)->date()); },
                       [&](QString FontSpec::*text) { return QVariant(labelFont.*text); },
                       [&](double FontSpec::*number) { return QVariant(labelFont.*number); },
                       [&](bool FontSpec::*flag) { return QVariant(labelFont.*flag); },
                   },
                   option.place);
    ignoringFailure("saveOptions", [&] { s.saveSetting(kSection, QLatin1String(option.key), value); });
  }
}

void Stelvan::Impl::offerStocks(const QString& text) {
  QStringList lines = catalogue ? findStocks(*catalogue, text) : QStringList();
  QCompleter* completer = view->stockFindEdit->completer();
  auto* model = static_cast<QStringListModel*>(completer->model());
  if (text.trimmed().isEmpty()) {
    model->setStringList({});
    completer->popup()->hide();
    return;
  }
  // Typing that finds nothing says so, rather than offering nothing at all.
  if (lines.isEmpty()) lines << kNoStockMatches;
  model->setStringList(lines);
  // As wide as the longest line, so stocks that differ only at the end can be told apart.
  QAbstractItemView* popup = completer->popup();
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, popup->fontMetrics().horizontalAdvance(line));
  popup->setMinimumWidth(widest + popup->verticalScrollBar()->sizeHint().width() + 2 * popup->frameWidth() + 8);
  completer->complete();
}

void Stelvan::Impl::pickStock(const QString& itemText) {
  if (itemText == kNoStockMatches) return;
  const int at = view->labelSizeCombo->findText(itemText);
  if (at >= 0) view->labelSizeCombo->setCurrentIndex(at);
  QMetaObject::invokeMethod(view->stockFindEdit, &QLineEdit::clear, Qt::QueuedConnection);
}

void Stelvan::Impl::chooseFont() {
  if (const auto chosen = ui->chooseFont(labelFont)) labelFont = *chosen;
}

}  // namespace stelvan
