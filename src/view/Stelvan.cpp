/*
 * Provides the control a host embeds for label printing. The constructor builds an Impl that owns
 * the user interface, launcher, settings store, preview window and the helpers that drive the
 * view. wire then connects the view's widgets to those helpers. The host must call Display with
 * its main window. On the first call Display also restores the saved label type, the stocks and
 * the options, with each step guarded by ignoringFailure. The destructor saves options and layouts
 * only if a valid connection was ever given. The view::to* helpers turn stored setting values into
 * typed values, or into nothing when they don't parse.
 */
#include "view/StelvanPrivate.h"

#include "core/HostEvents.h"
#include "core/Length.h"
#include "core/QtUserInterface.h"
#include "core/Tools.h"
#include "core/Translations.h"
#include "grid/RecordGrid.h"
#include "labels/LabelSource.h"
#include "preview/PreviewWindow.h"
#include "settings/SettingsStore.h"
#include "view/FindBar.h"
#include "view/StartPositionBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QToolButton>

namespace stelvan {

using namespace view;

namespace view {

// The value is parsed as a double and rounded, so " 3.6 " gives 4. Text that does not parse, and
// values outside the 16-bit range, give nullopt.
std::optional<int> toInt(const QVariant& v) {
  bool ok = false;
  const double d = v.toString().trimmed().toDouble(&ok);
  if (!ok || d < -32768 || d > 32767) return std::nullopt;
  return qRound(d);
}

// "True" and "False" match in any case; otherwise any number counts, non-zero as true, so "2" is
// true and "yes" is nullopt.
std::optional<bool> toBool(const QVariant& v) {
  const QString t = v.toString().trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (const auto n = toInt(v)) return *n != 0;
  return std::nullopt;
}

// ISO form first, then month/day/year with single-digit fields allowed.
std::optional<QDate> toDate(const QVariant& v) {
  const QString t = v.toString().trimmed();
  QDate d = QDate::fromString(t, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
  if (!d.isValid()) return std::nullopt;
  return d;
}

}  // namespace view

Stelvan::Impl::Impl(Stelvan* owner, std::unique_ptr<UserInterface> u, std::unique_ptr<Launcher> l)
    : q(owner), ui(std::move(u)), launcher(std::move(l)), reporter(*ui) {}

Stelvan::Impl::~Impl() = default;

Stelvan::Stelvan(QWidget* parent) : Stelvan(parent, Services{}) {}

// A service the caller leaves empty is replaced by the desktop default.
Stelvan::Stelvan(QWidget* parent, Services services)
    : QWidget(parent),
      d(std::make_unique<Impl>(
          this, services.ui ? std::move(services.ui) : std::make_unique<QtUserInterface>(this),
          services.launcher ? std::move(services.launcher) : std::make_unique<DesktopLauncher>())) {
  Translations::ensureInstalled();
  const QString& settingsFolder = services.settingsFolder;
  setObjectName(QStringLiteral("Stelvan"));
  d->trace(QStringLiteral("UserControl_Initialize"));
  // The settings store must exist before the preview and the helpers, because they take it by
  // reference.
  d->settings = std::make_unique<SettingsStore>(d->reporter);
  d->settings->setAppName(Tools::currentUserName());
  d->settings->setAppPath(settingsFolder.isEmpty() ? SettingsStore::defaultFolder() : settingsFolder);
  d->preview = std::make_unique<PreviewWindow>(*d->ui, *d->settings);
  d->preview->setProgramUnloadOnly(true);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Screen height converted to twips: pixels × twips per inch ÷ logical dpi. With no screen the
  // height is 0, so balloonTop becomes negative.
  const int screenTwips =
      screen ? qRound(screen->geometry().height() * double(Length::kTwipsPerInch) / screen->logicalDotsPerInchY()) : 0;
  // Balloons show near the foot of the screen, their top this far above it: room for their few lines.
  constexpr int kBalloonRiseTwips = 2000;
  d->balloonTop = screenTwips - kBalloonRiseTwips;

  d->practice.userFolder = services.dataFolder.isEmpty() ? TemplateFolders::defaultUserFolder() : services.dataFolder;
  // The view must exist before the helpers below, since each one is given a reference to it.
  d->view = std::make_unique<StelvanView>(this);
  d->grids = std::make_unique<GridSlots>(*d->view, *d->ui, d->reporter, d->practice);
  d->stocks = std::make_unique<StockChooser>(*d->view, *d->ui, d->reporter, *d->settings, d->practice);
  d->options = std::make_unique<SavedOptions>(*d->view, *d->settings, d->labelFont);
  d->nextFree = std::make_unique<NextFreeLabels>(*d->view, *d->settings);
  d->templates = std::make_unique<TemplateChoice>(*d->view, *d->ui, *d->launcher, d->reporter, *d->settings,
                                                  d->practice, d->practice.userFolder,
                                                  [this](const QString& file) { return d->templateSampler(file); });
  d->recalls = std::make_unique<RecallDates>(
      *d->ui, *d->settings, d->practice, this,
      [this] {
        // Refreshes the recall list only while that list is the one shown.
        if (d->shownKind() == ListKind::Recall) d->grids->show(ListKind::Recall, GridSlots::Reload::Refresh);
      },
      [this](int number, const QString& why) { d->reportJobFailure(number, why); });
  // Runs last because it connects signals to every helper built above.
  d->wire();
}

Stelvan::~Stelvan() {
  // The elements outlive this body; nothing they signal while they go may reach the view's state.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  d->trace(QStringLiteral("UserControl_Terminate"));
  // When no valid connection was ever given, nothing is saved and teardown is left to the members'
  // destructors.
  if (!d->everConnected) return;
  d->practice.connection = QSqlDatabase();
  d->host.clear();
  d->stocks->forget();
  if (d->preview) {
    d->preview->unload();
    d->preview.reset();
  }
  // Saving needs an application name from Display, and runs before the settings store is reset,
  // because the saves write into it.
  if (!d->appName.isEmpty()) {
    ignoringFailure("saveOptions", [&] { d->options->save(); });
    ignoringFailure("saveLayouts", [&] { d->grids->saveLayouts(); });
  }
  d->settings.reset();
}

QString Stelvan::settingsFile() const { return d->settings->fileName(); }

namespace {

// The letter after a single "&" in a caption, lowered; none when it has none.
QChar mnemonicOf(const QString& caption) {
  // "&&" is a literal ampersand and is skipped, so "Save && &Print" gives 'p'. A trailing "&"
  // gives nothing.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
    ++i;
  }
  return {};
}

QString withoutMnemonic(QString caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    // Removes only the first single "&"; escaped pairs stay.
    if (caption[i + 1] != QLatin1Char('&')) return caption.remove(i, 1);
    ++i;
  }
  return caption;
}

// A host's menu bar opens its menus with Alt and their letters; a control of the view with the same letter
// would make the two ambiguous, and the host's menu could no longer be opened from the keyboard.
void yieldMnemonics(QWidget& host, QWidget& view) {
  QSet<QChar> hosts;
  for (const QMenuBar* bar : host.findChildren<QMenuBar*>())
    for (const QAction* menu : bar->actions())
      if (const QChar letter = mnemonicOf(menu->text()); !letter.isNull()) hosts.insert(letter);
  if (hosts.isEmpty()) return;
  for (QAbstractButton* button : view.findChildren<QAbstractButton*>())
    if (hosts.contains(mnemonicOf(button->text()))) button->setText(withoutMnemonic(button->text()));
  for (QLabel* label : view.findChildren<QLabel*>())
    if (hosts.contains(mnemonicOf(label->text()))) label->setText(withoutMnemonic(label->text()));
}

}  // namespace

bool Stelvan::Display(const QSqlDatabase& connection, const QString& appName, QObject* theMain) {
  // Both checks throw before any state changes, so a rejected call leaves the control as it was.
  if (!theMain) throw HostFormError("Display needs the host's main window (theMain)");
  const QVariant flag = theMain->property("DebugFlag");
  const QVariant logFile = theMain->property("DebugLogFile");
  if (!flag.isValid() || !logFile.isValid())
    throw HostFormError("The host window given to Display has no DebugFlag and DebugLogFile properties");
  d->host = theMain;
  d->reporter.setDebugFlag(flag.toInt());
  d->reporter.setDebugLogFile(logFile.toString());

  d->trace(QStringLiteral("Display"));
  d->displayed = true;
  // Runs its setup only once, however many times Display is called.
  d->initializeControl();
  updateGeometry();

  d->appName = appName;
  // From here on a failing step leaves its element as it was and the next step runs.
  ignoringFailure("Display", [&] {
    d->practice.connection = connection;
    if (connection.isValid()) d->everConnected = true;
  });
  // Taken before any step runs; firstDisplayDone is set only at the end.
  const bool first = !d->firstDisplayDone;
  if (first) {
    ignoringFailure("Display", [&] {
      // Defaults to 0. The type is applied only when listKindAt accepts the stored number.
      const auto kind = toInt(d->settings->getSetting(kSection, QStringLiteral("LabelType"), 0));
      if (kind && listKindAt(*kind)) setLabelType(static_cast<short>(*kind));
    });
  }
  ignoringFailure("loadSelectedLayout", [&] { d->loadSelectedLayout(); });
  if (first) {
    // Stocks load before options are restored, so the restored size can find its stock; the
    // callback reads its sheet counts before the next-free offer.
    ignoringFailure("loadAveryTypes", [&] { d->stocks->load(); });
    ignoringFailure("restoreOptions", [&] {
      d->options->restore([&] { d->stocks->readSheetCounts(); });
      d->nextFree->offer();
    });
  }
  ignoringFailure("Display", [&] {
    d->templates->applyState();
    d->templates->markSaved();
  });
  // The host's menus keep their letters: a view control with the same Alt+letter gives its own up.
  QWidget* hostWindow = qobject_cast<QWidget*>(theMain) ? static_cast<QWidget*>(theMain)->window() : window();
  if (hostWindow && hostWindow != window()) yieldMnemonics(*hostWindow, *this);
  // When the control sits inside another window, that window's menus also keep their letters.
  if (window() != this) yieldMnemonics(*window(), *this);
  d->firstDisplayDone = true;
  return true;
}

QString Stelvan::appPath() const { return d->practice.appPath; }

void Stelvan::setAppPath(const QString& newValue) {
  const bool changed = newValue != d->practice.appPath;
  d->practice.appPath = newValue;
  // Does its work only on the first call.
  d->initializeControl();
  if (changed) emit appPathChanged(newValue);
}

void Stelvan::AllowAddNew(bool) {}

short Stelvan::reasonForUpdate() const { return d->reasonForUpdate; }

// The layout is reloaded even when the reason has not changed.
void Stelvan::setReasonForUpdate(short reason) {
  if (reason != d->reasonForUpdate) {
    d->reasonForUpdate = reason;
    emit reasonForUpdateChanged(reason);
  }
  ignoringFailure("loadSelectedLayout", [&] { d->loadSelectedLayout(); });
}

QString Stelvan::userName() const { return d->hostUserName; }

void Stelvan::setUserName(const QString& name) {
  if (name == d->hostUserName) return;
  d->hostUserName = name;
  emit userNameChanged(name);
}

// The combo's index; -1 while the combo has no selection.
short Stelvan::labelType() const { return static_cast<short>(d->view->labelTypeCombo->currentIndex()); }

void Stelvan::setLabelType(short labelType) {
  // The change fires currentIndexChanged, which runs listKindChanged and emits labelTypeChanged
  // through wire; currentKind is read only after that.
  d->view->labelTypeCombo->setCurrentIndex(labelType);
  d->currentKind = d->shownKind();
}

void Stelvan::Hide() {
  d->hiding = true;
  if (d->preview) d->preview->hide();
}

void Stelvan::StopHiding() {
  // Shows the preview modally only if Hide was called first; hiding is then cleared either way.
  if (d->hiding && d->preview) ignoringFailure("StopHiding", [&] { d->ui->execModal(*d->preview); });
  d->hiding = false;
}

bool Stelvan::confirmClose() { return d->mayClose(); }

void Stelvan::keyPressEvent(QKeyEvent* event) {
  // Only an Esc nothing open inside the view took reaches here: a list's drop-down, the stock finder's
  // suggestions and every dialog close themselves on it first.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    // When the user agrees, the host learns of the close through LabelTypeChanged with -1.
    d->askToClose();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Stelvan::mouseMoveEvent(QMouseEvent* event) {
  // Re-sent in the host's form: buttons as a short, a shift state and float coordinates.
  emit MouseMove(static_cast<short>(event->buttons()), hostShiftState(event->modifiers()),
                 static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
  QWidget::mouseMoveEvent(event);
}

bool Stelvan::eventFilter(QObject* watched, QEvent* event) {
  // Installed on every list panel by wire. Coordinates are relative to the panel that sent the
  // event, and the event is not consumed.
  if (event->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(event);
    emit MouseMove(static_cast<short>(m->buttons()), hostShiftState(m->modifiers()),
                   static_cast<float>(m->position().x()), static_cast<float>(m->position().y()));
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

void Stelvan::Impl::wire() {
  StelvanView& v = *view;
  // Tracking makes moves arrive even when no button is held.
  q->setMouseTracking(true);
  for (int kind = 0; kind < kListKindCount; ++kind) {
    v.panel(*listKindAt(kind))->setMouseTracking(true);
    v.panel(*listKindAt(kind))->installEventFilter(q);
  }
  QObject::connect(preview.get(), &PreviewWindow::MouseMove, q, &Stelvan::MouseMove);

  QObject::connect(v.labelTypeCombo, &QComboBox::currentIndexChanged, q, [this](int index) {
    listKindChanged();
    // An index of -1 comes from a cleared combo and emits nothing.
    if (index >= 0) emit q->labelTypeChanged(static_cast<short>(index));
  });
  templates->wire(q);
  QObject::connect(v.fontButton, &QPushButton::clicked, q, [this] {
    // The font changes only when the dialog returns one; a cancel keeps it.
    if (const auto chosen = ui->chooseFont(labelFont)) labelFont = *chosen;
  });
  stocks->wire(q);
  QObject::connect(v.labelSizeCombo, &QComboBox::currentIndexChanged, q, [this] {
    // A new label size puts the start back to 1,1 before its sheet counts are read.
    view->start->resetStart();
    ignoringFailure("getLabelDims", [&] { stocks->readSheetCounts(); });
    nextFree->offer();
  });
  nextFree->wire(q);
  QObject::connect(v.start, &StartPositionBox::notANumber, q,
                   [this](QLineEdit* box) { showBalloon(tr("Value must be formatted as a number!"), box); });

  grids->wire(q);
  QObject::connect(v.closeButton, &QToolButton::clicked, q, [this] { askToClose(); });
  QObject::connect(v.previewButton, &QPushButton::clicked, q, [this] { processLabels(JobDelivery::Preview); });
  QObject::connect(v.printButton, &QPushButton::clicked, q, [this] { processLabels(JobDelivery::Print); });
  QObject::connect(v.calibrateButton, &QPushButton::clicked, q, [this] { calibratePrinter(); });
  QObject::connect(v.historyButton, &QPushButton::clicked, q, [this] { showLabelHistory(); });
  QObject::connect(v.restoreRecallsButton, &QPushButton::clicked, q, [this] { recalls->restore(); });
  // A print from the preview leaves a sheet in the printer as the view's Print does.
  QObject::connect(preview.get(), &PreviewWindow::printed, q, [this](int, int last) {
    const auto pages = preview->pages();
    // The job's last page is remembered only when the print ended on the preview's final page.
    if (pages && last == pages->pageCount() - 1) nextFree->remember(pages->layout(), pages->pageAt(last));
  });

  auto shortcut = [this](const auto& keys, auto&& action) {
    auto* s = new QShortcut(keys, q);  // a standard key with every binding the desktop gives it
    // The shortcut only fires while focus is inside this control.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, q, action);
  };
  // The desktop's keys for printing and closing, as the buttons do them.
  shortcut(QKeySequence::Print, [this] {
    // Fires only while the button is visible and enabled, so the key cannot do more than a click
    // could.
    if (view->printButton->isVisible() && view->printButton->isEnabled()) view->printButton->click();
  });
  shortcut(QKeySequence::Close, [this] {
    if (view->closeButton->isVisible() && view->closeButton->isEnabled()) view->closeButton->click();
  });
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [this] {
    // The group-by box on or off: the grid's quick display switch.
    if (RecordGrid* grid = grids->gridOf(shownKind())) {
      GridAppearance look = grid->layout().look;
      look.groupByBox = !look.groupByBox;
      grid->setAppearance(look);
    }
  });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
    if (const auto slot = GridSlots::slotOf(shownKind())) {
      QLineEdit* box = grids->findBarInSlot(*slot)->edit();
      // Focus goes to the find box only when it is visible.
      if (box->isVisible()) box->setFocus();
    }
  });
}

bool Stelvan::Impl::mayClose() {
  const int unprinted = grids->unprintedTicks();
  // With no unprinted ticks the close goes ahead without asking; otherwise the default answer is
  // No.
  if (unprinted == 0) return true;
  // %Ln picks the plural form for the count.
  const QString text = tr("Close the labels? The %Ln ticked record(s) will be let go.", nullptr, unprinted);
  return ui->message({text, tr("Labels"), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No}) == MsgAnswer::Yes;
}

void Stelvan::Impl::askToClose() {
  if (mayClose()) emit q->LabelTypeChanged(-1);
}

void Stelvan::Impl::initializeControl() {
  if (initialised) return;
  initialised = true;
  trace(QStringLiteral("InitializeControl"));
  StelvanView& v = *view;
  {
    // Blocked, so no labelTypeChanged reaches the host; listKindChanged is then called directly
    // instead.
    const QSignalBlocker block(v.labelTypeCombo);
    v.labelTypeCombo->setCurrentIndex(0);
  }
  listKindChanged();
  // "Select..." becomes item 0, the size combo's starting choice.
  v.labelSizeCombo->addItem(tr("Select..."));
  v.labelSizeCombo->setCurrentIndex(0);
  v.findMethodCombo->setCurrentIndex(0);
  v.patientFind->edit()->clear();
  v.start->resetStart();
  v.start->setStartEnabled(false);
  v.start->copiesEdit()->setText(QStringLiteral("1"));
  v.start->copiesEdit()->setEnabled(true);
  const bool within = v.withinYearsCheck->isChecked();
  v.firstYearEdit->setEnabled(within);
  v.lastYearEdit->setEnabled(within);
}

void Stelvan::Impl::showBalloon(const QString& text, QWidget* about) {
  BalloonRequest r;
  r.title = tr("Labels");
  r.text = text;
  // Placed at the height worked out in the constructor; it closes itself after 10 seconds.
  r.posY = balloonTop;
  r.icon = QStringLiteral("i");
  r.showClose = true;
  r.autoCloseAfterMs = 10000;
  r.font = QStringLiteral("MS Sans Serif");
  r.about = about;
  ui->balloon(r);
}

}  // namespace stelvan
