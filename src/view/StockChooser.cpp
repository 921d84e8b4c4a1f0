/*
 * Ties the stock combo box, the find-as-you-type edit and the New, Edit and Delete commands to a
 * LabelCatalogue and the user's own stocks file. wire connects the widgets once. load fills the
 * combo after its "Select..." first item, and reload rebuilds it after a save or delete and
 * reselects a stock by key. Typing asks findStocks for lines, which the completer pops up, and
 * picking one selects the combo item with that exact text. Edit and Delete are enabled only while
 * the combo shows one of the user's own stocks.
 */
#include "view/StockChooser.h"

#include "core/ErrorReporter.h"
#include "core/Failure.h"
#include "core/UserInterface.h"
#include "labels/StockFinder.h"
#include "settings/SettingsStore.h"
#include "view/StartPositionBox.h"
#include "view/StelvanView.h"
#include "view/StockDialog.h"
#include "view/ViewNames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>
#include <QToolButton>

#include <algorithm>

namespace stelvan {

StockChooser::StockChooser(StelvanView& view, UserInterface& ui, ErrorReporter& reporter, const SettingsStore& settings,
                           const HostPractice& practice)
    : view_(view), ui_(ui), reporter_(reporter), settings_(settings), practice_(practice) {}

void StockChooser::wire(QWidget* parent) {
  parent_ = parent;
  // The model is parented to the parent widget and starts empty. offerStocks replaces its list on
  // every edit, and UnfilteredPopupCompletion shows those lines as given instead of filtering them
  // against the typed text.
  auto* stocks = new QCompleter(new QStringListModel(parent), view_.stockFindEdit);
  stocks->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  stocks->popup()->setFont(view_.labelSizeCombo->font());
  view_.stockFindEdit->setCompleter(stocks);
  QObject::connect(view_.stockFindEdit, &QLineEdit::textEdited, parent,
                   [this](const QString& text) { offerStocks(text); });
  QObject::connect(stocks, qOverload<const QString&>(&QCompleter::activated), parent,
                   [this](const QString& line) { pickStock(line); });
  // Enter with no suggestion highlighted takes the first one, the best match.
  QObject::connect(view_.stockFindEdit, &QLineEdit::returnPressed, parent, [this, stocks] {
    const QModelIndex highlighted = stocks->popup()->currentIndex();
    const QAbstractItemModel* offered = stocks->model();
    // An empty model means offerStocks last saw blank text, so Enter then does nothing.
    if (offered->rowCount() == 0 || view_.stockFindEdit->text().trimmed().isEmpty()) return;
    stocks->popup()->hide();
    // With three lines offered and none highlighted, row 0 is picked. When the only line is the
    // "No stock matches" notice, pickStock ignores it.
    pickStock((highlighted.isValid() ? highlighted : offered->index(0, 0)).data().toString());
  });
  QObject::connect(view_.newStockButton, &QToolButton::clicked, parent, [this] { editStock(true); });
  QObject::connect(view_.editStockAction, &QAction::triggered, parent, [this] { editStock(false); });
  QObject::connect(view_.deleteStockAction, &QAction::triggered, parent, [this] { deleteStock(); });
  QObject::connect(view_.labelSizeCombo, &QComboBox::currentIndexChanged, parent, [this] { stockChosen(); });
  // Run once so Edit and Delete start in step with the combo, before any selection change.
  stockChosen();
}

void StockChooser::load() {
  reporter_.debugTrace(view::kObject, QStringLiteral("LoadAveryTypes"));
  Result<LabelCatalogue> loaded = LabelCatalogue::load(practice_.appPath, userStocksFile());
  if (!loaded) {
    // A failed read leaves no catalogue, so readSheetCounts, offerStocks and editStock take their
    // no-catalogue paths.
    catalogue_.reset();
    reporter_.reportError(view::kObject, QStringLiteral("LoadAveryTypes"), loaded.failure().message(), QVariant(true));
    return;
  }
  catalogue_ = std::move(*loaded);
  // A bad user stocks file is reported, but the shipped stocks still load.
  if (const std::optional<Failure>& own = catalogue_->userStocksFailure())
    reporter_.reportError(view::kObject, QStringLiteral("LoadAveryTypes"), own->message(), QVariant(true));
  const CatalogueList list = catalogue_->listItems();
  // With no labels, nothing is added and the combo keeps only what it held before.
  if (list.noLabels) {
    ui_.message({tr("Label database is malfunctioning (Get).  Contact support."), QString(), MsgIcon::Exclamation,
                 MsgButtons::Ok});
    return;
  }
  // Blocked so that adding items does not fire currentIndexChanged, and so stockChosen, once per
  // item.
  const QSignalBlocker block(view_.labelSizeCombo);
  view_.labelSizeCombo->addItems(list.items);
  if (!list.stoppedAt.isEmpty())
    reporter_.debugTrace(view::kObject, QStringLiteral("LoadAveryTypes"),
                         list.stoppedIn + QStringLiteral(": ") + list.stoppedAt);
}

QString StockChooser::userStocksFile() const { return LabelCatalogue::userFileIn(settings_.appPath()); }

void StockChooser::reload(const QString& selectKey) {
  {
    const QSignalBlocker block(view_.labelSizeCombo);
    view_.labelSizeCombo->clear();
    view_.labelSizeCombo->addItem(tr("Select..."));
  }
  load();
  int at = 0;
  // Starts at 1 to skip "Select...". When several items share the key the last one wins. With no
  // match, index 0 ("Select...") is chosen.
  for (int i = 1; i < view_.labelSizeCombo->count(); ++i)
    if (LabelCatalogue::keyOf(view_.labelSizeCombo->itemText(i)) == selectKey) at = i;
  view_.labelSizeCombo->setCurrentIndex(at);
  // setCurrentIndex emits nothing when the index is unchanged, so the Edit and Delete state is
  // refreshed here.
  stockChosen();
}

void StockChooser::stockChosen() {
  // Items are matched by the key that LabelCatalogue::keyOf takes from the shown text.
  const bool own = LabelCatalogue::isUserKey(LabelCatalogue::keyOf(view_.labelSizeCombo->currentText()));
  view_.editStockAction->setEnabled(own);
  view_.deleteStockAction->setEnabled(own);
}

void StockChooser::editStock(bool fresh) {
  UserStock stock;
  const QString chosen = view_.labelSizeCombo->currentText();
  // Edit reads the file afresh and takes the last stock with the chosen key. When none has it, no
  // dialog opens.
  if (!fresh) {
    const Result<QList<UserStock>> own = readUserStocks(userStocksFile());
    if (!own) {
      ui_.message({own.failure().reason, tr("Stocks"), MsgIcon::Exclamation, MsgButtons::Ok});
      return;
    }
    for (const UserStock& s : *own)
      if (s.key == LabelCatalogue::keyOf(chosen)) stock = s;
    if (stock.key.isEmpty()) return;
  } else if (catalogue_ && view_.labelSizeCombo->currentIndex() > 0) {
    // A new stock starts from the one chosen, the likeliest to be near it.
    stock.geometry = catalogue_->geometry(chosen).value_or(stock.geometry);
    // A sheet wider than US Letter is taken to be A4.
    stock.a4 = paperFor(stock.geometry, chosen).width > letterPaper().width;
  } else {
    // With neither a catalogue nor a chosen stock, the dialog opens on a fixed starting sheet
    // given in inches.
    stock.geometry = {Length::inches(1),
                      Length::inches(2.625),
                      Length::inches(2.75),
                      Length::inches(1),
                      Length::inches(0.1875),
                      Length::inches(0.5),
                      3,
                      10};
  }
  StockDialog dialog(stock, ui_, parent_);
  if (ui_.execModal(dialog) != QDialog::Accepted) return;
  // saveUserStock yields the saved stock's key, which reload then selects.
  const Result<QString> saved = saveUserStock(userStocksFile(), dialog.stock());
  if (!saved) {
    ui_.message({saved.failure().reason, tr("Stocks"), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  reload(*saved);
}

void StockChooser::deleteStock() {
  const QString chosen = view_.labelSizeCombo->currentText();
  const QString key = LabelCatalogue::keyOf(chosen);
  if (!LabelCatalogue::isUserKey(key)) return;
  MessageRequest question{tr("Delete the stock %1?").arg(chosen.simplified()), tr("Stocks"), MsgIcon::Question,
                          MsgButtons::YesNo};
  // No is the default answer, so Enter alone keeps the stock.
  question.defaultAnswer = MsgAnswer::No;
  if (ui_.message(question) != MsgAnswer::Yes) return;
  // An Outcome tests false on failure, and -> reaches the failure's reason.
  if (const Outcome failed = deleteUserStock(userStocksFile(), key); !failed) {
    ui_.message({failed->reason, tr("Stocks"), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  // The list is rebuilt from the files, so the deleted stock no longer appears.
  reload({});
}

void StockChooser::readSheetCounts() {
  // Zero columns and rows when there is no catalogue, or when it has no counts for the shown text.
  const SheetCounts counts =
      catalogue_ ? catalogue_->sheetCounts(view_.labelSizeCombo->currentText()).value_or(SheetCounts{}) : SheetCounts{};
  view_.start->setSheetSize(counts.across, counts.down);
}

void StockChooser::offerStocks(const QString& text) {
  QStringList lines = catalogue_ ? findStocks(*catalogue_, text) : QStringList();
  QCompleter* completer = view_.stockFindEdit->completer();
  auto* model = static_cast<QStringListModel*>(completer->model());
  // Blank text empties the model as well as hiding the popup, so the Enter handler in wire finds
  // no rows.
  if (text.trimmed().isEmpty()) {
    model->setStringList({});
    completer->popup()->hide();
    return;
  }
  // Typing that finds nothing says so, rather than offering nothing at all.
  if (lines.isEmpty()) lines << tr("No stock matches");
  model->setStringList(lines);
  // As wide as the longest line, so stocks that differ only at the end can be told apart.
  QAbstractItemView* popup = completer->popup();
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, popup->fontMetrics().horizontalAdvance(line));
  // The width is the widest line plus the scroll bar, both frame sides and a small margin. With a
  // 300 px line, a 17 px scroll bar and 1 px frames, that is 300 + 17 + 2 + 8 = 327 px.
  popup->setMinimumWidth(widest + popup->verticalScrollBar()->sizeHint().width() + 2 * popup->frameWidth() + 8);
  // Shows the popup with the new list.
  completer->complete();
}

void StockChooser::pickStock(const QString& itemText) {
  // The notice line is not a stock.
  if (itemText == tr("No stock matches")) return;
  // findText needs the line to equal a combo item exactly. Any other line leaves the choice as it
  // was.
  const int at = view_.labelSizeCombo->findText(itemText);
  if (at >= 0) view_.labelSizeCombo->setCurrentIndex(at);
  // Queued, so the clear happens after the current signal has been handled, leaving the finder
  // empty for the next search.
  QMetaObject::invokeMethod(view_.stockFindEdit, &QLineEdit::clear, Qt::QueuedConnection);
}

}  // namespace stelvan
