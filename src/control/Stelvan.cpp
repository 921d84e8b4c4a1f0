/*
 * Hosts the label-printing control: one panel per list kind (patients, two date-based lists,
 * insurance carriers, referral sources), with the three record lists shown in RecordGrids, plus
 * stock, font, start-position and copies options that feed an arLabels report for preview or
 * printing. The public Stelvan methods forward to a private Impl that owns the user interface,
 * launcher, error reporter, settings file and preview window, and wire connects every widget to
 * Impl handlers once, at construction. Display supplies the host window, its debug settings and
 * the connection, initialises the widgets once and, on its first call, restores the list kind, the
 * stock catalogue and the saved options. Changing the list kind loads that kind's grid layout once
 * per connection string and refreshes it afterwards. The destructor writes the options and any
 * changed layouts back, but only after a valid connection and an application name were given.
 */
#include <stelvan/Stelvan.h>

#include "control/StartPosition.h"
#include "control/StelvanView.h"
#include "components/RecordGrid.h"
#include "components/ReportRenderer.h"
#include "control/FindRecords.h"
#include "layouts/GridDialogs.h"
#include "layouts/GridTools.h"
#include "output/Dialogs.h"
#include "output/PrinterInfo.h"
#include "output/frmPreview.h"
#include "sheets/LabelQueries.h"
#include "sheets/arLabels.h"
#include "settings/CXMLReg.h"
#include "sheets/LabelCatalogue.h"
#include "util/ErrorReporter.h"
#include "util/QtUserInterface.h"
#include "util/Tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QMenu>
#include <QToolButton>

#include <array>
#include <optional>

namespace stelvan {
namespace {

// Object name passed to every DebugTrace and ReportError call from this file.
const QString kObject = QStringLiteral("Stelvan");
// Settings section holding the print options and the last list kind.
const QString kSection = QStringLiteral("Stelvans");
// Settings section holding the per-kind custom template path and its on/off flag.
const QString kLayoutSection = QStringLiteral("Layout");
// Factory template file of each list kind, indexed by the label type combo's index 0 to 4.
const std::array<QString, 5> kTemplateFiles = {
    QStringLiteral("PatientLabels.rtf"), QStringLiteral("BirthdayLabels.rtf"), QStringLiteral("RecallLabels.rtf"),
    QStringLiteral("InsuranceLabels.rtf"), QStringLiteral("ReferralLabels.rtf")};
// Help context handed to the host's HelpContextID property, indexed by list kind.
constexpr std::array<int, 5> kHelpContext = {520, 530, 540, 550, 560};
// Grid layout file of each grid slot (0 patients, 1 carriers, 2 referral sources), read from etc/
// with defaults/ as the fallback.
const std::array<QString, 3> kLayoutFiles = {QStringLiteral("TPatientLabels.lyt"), QStringLiteral("TInsCarrierLabels.lyt"),
                                             QStringLiteral("TRefSourcesLabels.lyt")};
// Find expressions for the patient grid, chosen by the find-method combo's index; findNow clamps
// that index into 0 to 4.
const std::array<QString, 5> kFindTemplates = {
    QStringLiteral("ptnum = integer"), QStringLiteral("firstnam like string and lastnam like string"),
    QStringLiteral("ssn like string"), QStringLiteral("birthday like string"),
    QStringLiteral("homphone like string Or busphone like string")};

// The grid of a list kind: 0 patients, 1 carriers, 2 referral sources; -1 for the date lists.
int gridSlot(int kind) { return kind == 0 ? 0 : kind == 3 ? 1 : kind == 4 ? 2 : -1; }

// The settings file sits beside the component's folder unless that place is
// not ours to write (a system-wide install); then the user's own
// configuration folder keeps the options.
QString defaultSettingsFolder() {
  // The parent of the component folder, normalised so the writability test checks the real
  // directory.
  const QString beside = QDir::cleanPath(Tools::ComponentFolder() + QStringLiteral("/.."));
  if (QFileInfo(beside).isWritable()) return beside;
  // Fallback under the user's configuration location; mkpath makes it if needed and does nothing
  // if it already exists.
  const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Stelvan");
  QDir().mkpath(own);
  return own;
}

// Reads a setting as a 16-bit integer, accepting decimal text and rounding it: "2.6" gives 3,
// while "40000" or "abc" give nothing, so the caller keeps its current value.
std::optional<int> toInt(const QVariant& v) {
  bool ok = false;
  const double d = v.toString().trimmed().toDouble(&ok);
  if (!ok || d < -32768 || d > 32767) return std::nullopt;
  return qRound(d);
}

// "True" and "False" in any letter case are read directly; any other text falls back to toInt, so
// "-1" gives true, "0" false and "yes" nothing.
std::optional<bool> toBool(const QVariant& v) {
  const QString t = v.toString().trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (const auto n = toInt(v)) return *n != 0;
  return std::nullopt;
}

// Accepts ISO dates first, then month/day/year text such as "3/7/2021"; anything else gives
// nothing.
std::optional<QDate> toDate(const QVariant& v) {
  const QString t = v.toString().trimmed();
  QDate d = QDate::fromString(t, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
  if (!d.isValid()) return std::nullopt;
  return d;
}

// Writes booleans as "True"/"False", the spelling toBool reads back.
QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Runs one step of a sequence whose failures must not stop the next step.
template <typename F>
void ignoring(F&& step) {
  // Swallows every exception, whatever its type, so only the failed step is lost.
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

// The control's state, kept out of the public header; q points back at the owning widget for
// signals and palette lookups.
struct Stelvan::Impl {
  Stelvan* q;
  // ui must stay declared before reporter: reporter is built from *ui in the constructor's
  // initialiser list, and members are initialised in declaration order.
  std::unique_ptr<UserInterface> ui;
  std::unique_ptr<Launcher> launcher;
  ErrorReporter reporter;
  std::unique_ptr<CXMLReg> settings;
  std::unique_ptr<frmPreview> preview;
  std::unique_ptr<StelvanView> view;
  // Empty until LoadAveryTypes runs on the first Display; GetLabelDims does nothing while it is
  // empty.
  std::optional<LabelCatalogue> catalogue;

  QSqlDatabase connection;
  // Set once any valid connection has been given; the destructor saves nothing unless it is set.
  bool everConnected = false;
  // Guarded pointer, so it reads as null once the host window is destroyed and the HelpContextID
  // writes are skipped.
  QPointer<QObject> host;
  QString appPath;
  QString appName;
  // The list kind whose panel was shown last; it keys the custom-template settings written by
  // SaveCustomTemplateChoice.
  short currentKind = 0;
  bool displayed = false;
  // False until Display has finished once; the first call alone restores the list kind, the stock
  // catalogue and the options.
  bool firstDisplayDone = false;
  // Makes InitializeControl run once, whichever of Display or setAppPath calls it first.
  bool initialised = false;
  // Set by Hide; StopHiding reopens the preview only while it is set.
  bool hiding = false;
  bool previewMode = false;
  // Read by LoadSelectedLayout and reset there to 0: 0 announces the list kind, 3 forces the grid
  // layout to be read again, and any other nonzero value refreshes the grid's rows.
  short reasonForUpdate = 0;
  // Rows and columns of the chosen stock, filled by GetLabelDims; they bound the start-position
  // boxes.
  int numDown = 0;
  int numAcross = 0;
  // Per grid slot: whether the next find starts afresh, set whenever the find text changes.
  std::array<bool, 3> newSearch{true, true, true};
  // Per grid slot: where the last find stopped, handed to FindInGrid so Find Next can go on from
  // there.
  std::array<int, 3> lastFound{0, 0, 0};
  // Left, top, right and bottom margins and printable width of the printer, in that order;
  // ProcessLabels scales each by 1440.
  std::array<double, 5> printerGeometry{};
  int balloonTop = 0;
  FontChoice labelFont;
  // Connection string the loaded layouts belong to; a different one clears layoutLoaded so every
  // grid reads again.
  QString layoutConnection;
  std::array<bool, 3> layoutLoaded{false, false, false};
  // Layout text taken right after a grid was loaded or refreshed; SaveLayouts writes a layout only
  // when it differs from this.
  std::array<QByteArray, 3> layoutSnapshot;
  // Per slot, so a layout or database problem raises at most one message box per slot.
  std::array<bool, 3> layoutTroubleTold{false, false, false};
  // The grid the context menu was last opened on; the menu actions act on it.
  RecordGrid* popupSource = nullptr;

  Impl(Stelvan* owner, std::unique_ptr<UserInterface> u, std::unique_ptr<Launcher> l)
      : q(owner), ui(std::move(u)), launcher(std::move(l)), reporter(*ui) {}

  void trace(const QString& procedure) { reporter.DebugTrace(kObject, procedure); }

  // --- start-up ---------------------------------------------------------
  void InitializeControl();
  void LoadAveryTypes();
  void GetLabelDims();
  void restoreOptions();
  void saveOptions();
  void LoadSelectedLayout();

  // --- list kinds and the custom template -------------------------------
  void cboLabelType_Click();
  void arrangePrintOptions(int kind);
  void applyCustomState();
  // Gives an empty name for a kind outside 0 to 4, such as -1 when the combo has no choice.
  static QString TemplateFileName(int kind) { return kind >= 0 && kind < 5 ? kTemplateFiles[kind] : QString(); }
  // Factory template location: appPath plus /Template/ plus the kind's file name.
  QString GetTemplatePath(int kind) const { return appPath + QStringLiteral("/Template/") + TemplateFileName(kind); }
  // A bold path marks one changed since it was loaded from settings; SaveCustomTemplateChoice
  // writes the path only while it is bold.
  void setCustomBold(bool bold) {
    QFont f = view->txtCustom->font();
    f.setBold(bold);
    view->txtCustom->setFont(f);
  }
  void SaveCustomTemplateChoice();
  void browseForTemplate();
  void editTemplate();
  void resetCustom();
  void ValidateYearRange(QDateEdit* changed);
  void chooseFont();

  // --- the label job -----------------------------------------------------
  void ProcessLabels();
  void GetPrinterInfo();

  // --- start position and copies ----------------------------------------
  void setStartEnabled(bool enabled);
  void step(QLineEdit* box, bool up, int bound);
  // Balloons appear at balloonTop, which the constructor places 2000 twips above the bottom of the
  // primary screen, and close themselves after ten seconds.
  void showBalloon(const QString& text) {
    BalloonRequest r;
    r.title = QStringLiteral("Labels");
    r.text = text;
    r.posY = balloonTop;
    r.icon = QStringLiteral("i");
    r.showClose = true;
    r.autoCloseAfterMs = 10000;
    r.font = QStringLiteral("MS Sans Serif");
    ui->balloon(r);
  }

  // Only kinds 0, 3 and 4 have a grid; the two date-based kinds give null.
  RecordGrid* gridOf(int kind) const {
    switch (kind) {
      case 0: return view->grdPatient;
      case 3: return view->grdCarriers;
      case 4: return view->grdReferrals;
      default: return nullptr;
    }
  }
  // Inverse of gridSlot: slot 0 is kind 0, slot 1 is kind 3, and any other slot is treated as kind
  // 4.
  RecordGrid* gridInSlot(int slot) const { return gridOf(slot == 0 ? 0 : slot == 1 ? 3 : 4); }

  // --- grid layouts and finding --------------------------------------------
  void loadGridLayout(int slot);
  void SaveLayoutFile(RecordGrid& grid, const QString& file, const QByteArray* snapshot);
  void SaveLayouts();
  void restoreDefaultLayout();
  void popUpGridMenu(RecordGrid* grid, const QPoint& at);
  void findNow(int slot);
  void selectAll(RecordGrid* grid);
  void clearSelection(RecordGrid* grid);
  // Find boxes in slot order, matching findButtons and kLayoutFiles.
  std::array<QLineEdit*, 3> findBoxes() const { return {view->txtFindBy, view->txtFindByCarrier, view->txtFindByReferralName}; }
  std::array<QPushButton*, 3> findButtons() const { return {view->cmdPatLabFindNow, view->cmdInsCarFindNow, view->cmdRefSrcFindNow}; }
  void wire();
};

// ---------------------------------------------------------------------------

Stelvan::Stelvan(QWidget* parent) : Stelvan(parent, nullptr, nullptr, QString()) {}

// A null interface or launcher is replaced by the Qt dialogs and the desktop launcher; an empty
// folder falls back to defaultSettingsFolder.
Stelvan::Stelvan(QWidget* parent, std::unique_ptr<UserInterface> ui, std::unique_ptr<Launcher> launcher,
                 const QString& settingsFolder)
    : QWidget(parent),
      d(std::make_unique<Impl>(this, ui ? std::move(ui) : std::make_unique<QtUserInterface>(this),
                               launcher ? std::move(launcher) : std::make_unique<DesktopLauncher>())) {
  setObjectName(QStringLiteral("Stelvan"));
  d->trace(QStringLiteral("UserControl_Initialize"));
  // The settings object must exist before the preview, which is built from a reference to it.
  d->settings = std::make_unique<CXMLReg>(d->reporter);
  d->settings->setAppName(Tools::CurrentUserName());
  d->settings->setAppPath(settingsFolder.isEmpty() ? defaultSettingsFolder() : settingsFolder);
  d->preview = std::make_unique<frmPreview>(*d->ui, *d->settings);
  d->preview->setProgramUnloadOnly(true);
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Screen height in twips is pixels times 1440 over dots per inch: 1080 pixels at 96 dpi gives
  // 16200, so balloons sit at 14200. With no screen, balloonTop ends up at -2000.
  const int screenTwips = screen ? qRound(screen->geometry().height() * 1440.0 / screen->logicalDotsPerInchY()) : 0;
  d->balloonTop = screenTwips - 2000;

  // The view is built after settings and preview, so wire can connect the preview's MouseMove and
  // every widget at once.
  d->view = std::make_unique<StelvanView>(this);
  d->wire();
}

// Disconnecting first keeps child widgets from reaching handlers that use d while the children are
// still being destroyed.
Stelvan::~Stelvan() {
  // The elements outlive this body; nothing they signal while they go may reach the view's state.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  d->trace(QStringLiteral("UserControl_Terminate"));
  // With no valid connection ever seen, nothing is released or written here and the members go
  // with d.
  if (!d->everConnected) return;
  d->connection = QSqlDatabase();
  d->host.clear();
  d->catalogue.reset();
  // The preview is unloaded before settings are reset, since it was built from a reference to
  // them.
  if (d->preview) {
    d->preview->unload();
    d->preview.reset();
  }
  // Options and layouts are saved only once Display has given a non-empty application name; each
  // save may fail on its own without stopping the other.
  if (!d->appName.isEmpty()) {
    ignoring([&] { d->saveOptions(); });
    ignoring([&] { d->SaveLayouts(); });
  }
  d->settings.reset();
}

QString Stelvan::settingsFile() const { return d->settings->FileName(); }

// Throws HostFormError when theMain is null or lacks the DebugFlag and DebugLogFile properties;
// otherwise it always returns true.
bool Stelvan::Display(const QSqlDatabase& connection, const QString& appName, QObject* theMain) {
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
  // Runs once; on later calls it returns at once.
  d->InitializeControl();
  updateGeometry();

  d->appName = appName;
  // From here on a failing step leaves its element as it was and the next step runs.
  ignoring([&] {
    // The connection is taken before any layout is loaded, since LoadSelectedLayout does nothing
    // without a valid one.
    d->connection = connection;
    if (connection.isValid()) d->everConnected = true;
  });
  const bool first = !d->firstDisplayDone;
  if (first) {
    ignoring([&] {
      const auto kind = toInt(d->settings->GetSetting(kSection, QStringLiteral("LabelType"), 0));
      // A stored kind outside the combo's items is ignored. Changing the index triggers
      // cboLabelType_Click, which shows the matching panel and loads its layout.
      if (kind && *kind >= 0 && *kind < d->view->cboLabelType->count()) setLabelType(static_cast<short>(*kind));
    });
  }
  // Runs on every call, so a new connection string makes the current grid read its layout again.
  ignoring([&] { d->LoadSelectedLayout(); });
  if (first) {
    // The stock list is filled before restoreOptions, whose index check rejects a LabelSize beyond
    // the items present.
    ignoring([&] { d->LoadAveryTypes(); });
    ignoring([&] { d->restoreOptions(); });
  }
  ignoring([&] {
    // The text setting done while showing a panel turns the path bold; clearing it means an
    // unchanged path is not saved on the next print.
    d->applyCustomState();
    d->setCustomBold(false);
  });
  d->firstDisplayDone = true;
  return true;
}

QString Stelvan::AppPath() const { return d->appPath; }

// Only the first call, of this or Display, initialises the widgets; later calls only change the
// path used for templates, layouts and the catalogue.
void Stelvan::setAppPath(const QString& newValue) {
  d->appPath = newValue;
  d->InitializeControl();
}

void Stelvan::AllowAddNew(bool) {}

short Stelvan::ReasonForUpdate() const { return d->reasonForUpdate; }

// LoadSelectedLayout acts on the new reason and then sets it back to 0, so each reason is used
// once.
void Stelvan::setReasonForUpdate(short reason) {
  d->reasonForUpdate = reason;
  ignoring([&] { d->LoadSelectedLayout(); });
}

short Stelvan::LabelType() const { return static_cast<short>(d->view->cboLabelType->currentIndex()); }

// currentKind is read back from the combo rather than copied from the argument, so it holds
// whatever index the combo accepted.
void Stelvan::setLabelType(short labelType) {
  d->view->cboLabelType->setCurrentIndex(labelType);
  d->currentKind = static_cast<short>(d->view->cboLabelType->currentIndex());
}

void Stelvan::Hide() {
  d->hiding = true;
  if (d->preview) d->preview->hide();
}

// Reopens the preview modally when Hide had hidden it; the flag is cleared either way.
void Stelvan::StopHiding() {
  if (d->hiding && d->preview) ignoring([&] { d->ui->execModal(*d->preview); });
  d->hiding = false;
}

void Stelvan::mouseMoveEvent(QMouseEvent* event) {
  // Shifting the modifiers right by 25 moves Qt's Shift, Control and Alt bits down to 1, 2 and 4.
  emit MouseMove(static_cast<short>(event->buttons()), static_cast<short>(event->modifiers() >> 25),
                 static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
  QWidget::mouseMoveEvent(event);
}

// Watches the five panels and the three number boxes installed by wire.
bool Stelvan::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(event);
    emit MouseMove(static_cast<short>(m->buttons()), static_cast<short>(m->modifiers() >> 25),
                   static_cast<float>(m->position().x()), static_cast<float>(m->position().y()));
  } else if (event->type() == QEvent::KeyPress) {
    // Up, Down, Page Up and Page Down step the start position and copies boxes.
    auto* key = static_cast<QKeyEvent*>(event);
    // Page Up and Page Down step by one, just as the arrow keys do.
    const bool up = key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp;
    const bool down = key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown;
    if (up || down) {
      if (watched == d->view->txtStartRow) d->step(d->view->txtStartRow, up, d->numDown);
      else if (watched == d->view->txtStartCol) d->step(d->view->txtStartCol, up, d->numAcross);
      else if (watched == d->view->txtCopies) d->step(d->view->txtCopies, up, d->numAcross);
      else return QWidget::eventFilter(watched, event);
      // The key is consumed so the line edit does not also move its cursor.
      return true;
    }
  } else if (event->type() == QEvent::FocusIn) {
    // Queued so the selection is made after focus handling finishes; the whole number is then
    // selected for overtyping.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

void Stelvan::Impl::wire() {
  // Called once, from the constructor.
  StelvanView& v = *view;
  q->setMouseTracking(true);
  for (int kind = 0; kind < 5; ++kind) {
    // Mouse tracking plus the event filter make moves over any panel emit MouseMove even with no
    // button held.
    v.panel(kind)->setMouseTracking(true);
    v.panel(kind)->installEventFilter(q);
  }
  // Mouse moves over the preview window are passed on as the control's own MouseMove.
  QObject::connect(preview.get(), &frmPreview::MouseMove, q, &Stelvan::MouseMove);

  // Every index change, including those from setLabelType, runs the panel switch and layout load.
  QObject::connect(v.cboLabelType, &QComboBox::currentIndexChanged, q, [this] { cboLabelType_Click(); });
  QObject::connect(v.chkCustom, &QCheckBox::toggled, q, [this] { applyCustomState(); });
  // Any text change, typed or set from code, marks the path as changed; code that loads a path
  // clears the bold afterwards.
  QObject::connect(v.txtCustom, &QLineEdit::textChanged, q, [this] { setCustomBold(true); });
  QObject::connect(v.cmdBrowseForTemplate, &QPushButton::clicked, q, [this] { browseForTemplate(); });
  QObject::connect(v.cmdEditTemplate, &QPushButton::clicked, q, [this] { editTemplate(); });
  QObject::connect(v.cmdResetCustom, &QPushButton::clicked, q, [this] { resetCustom(); });
  QObject::connect(v.chkWithinYears, &QCheckBox::toggled, q, [this](bool on) {
    view->dtpYear1->setEnabled(on);
    view->dtpYear2->setEnabled(on);
    // Turning the year range on checks it at once, as if the start date had just changed.
    if (on) ValidateYearRange(view->dtpYear1);
  });
  QObject::connect(v.dtpYear1, &QDateEdit::dateChanged, q, [this] {
    // The start picker is checked only while the range is on; the end picker below is checked on
    // every change.
    if (view->chkWithinYears->isChecked()) ValidateYearRange(view->dtpYear1);
  });
  QObject::connect(v.dtpYear2, &QDateEdit::dateChanged, q, [this] { ValidateYearRange(view->dtpYear2); });
  QObject::connect(v.cmdFont, &QPushButton::clicked, q, [this] { chooseFont(); });
  // A different stock has a different grid, so the start position goes back to the first row and
  // column.
  QObject::connect(v.cboLabelSize, &QComboBox::currentIndexChanged, q, [this] {
    view->txtStartRow->setText(QStringLiteral("1"));
    view->txtStartCol->setText(QStringLiteral("1"));
  });

  QObject::connect(v.chkStartingPoint, &QCheckBox::toggled, q, [this](bool on) { setStartEnabled(on); });
  // The bound is passed as a pointer to member and read at click time, so it follows the stock
  // dimensions that GetLabelDims last stored.
  auto stepper = [this](UpDown* upd, QLineEdit* box, int Impl::*bound) {
    QObject::connect(upd->up, &QToolButton::clicked, q, [this, box, bound] {
      box->setFocus();
      step(box, true, this->*bound);
    });
    QObject::connect(upd->down, &QToolButton::clicked, q, [this, box, bound] {
      box->setFocus();
      step(box, false, this->*bound);
    });
    // The same filter handles the arrow and page keys and the select-on-focus of these boxes.
    box->installEventFilter(q);
  };
  stepper(v.updStartRow, v.txtStartRow, &Impl::numDown);
  stepper(v.updStartCol, v.txtStartCol, &Impl::numAcross);
  stepper(v.updCopies, v.txtCopies, &Impl::numDown);

  for (int slot = 0; slot < 3; ++slot) {
    RecordGrid* grid = gridInSlot(slot);
    QObject::connect(grid, &RecordGrid::rightClicked, q, [this, grid](const QPoint& at) { popUpGridMenu(grid, at); });
    QObject::connect(grid, &RecordGrid::selectAllRequested, q, [this, grid] { selectAll(grid); });
    // Editing the find text starts a new search and puts the button back to "Find Now".
    QObject::connect(findBoxes()[static_cast<size_t>(slot)], &QLineEdit::textChanged, q, [this, slot] {
      newSearch[static_cast<size_t>(slot)] = true;
      findButtons()[static_cast<size_t>(slot)]->setText(QStringLiteral("Find Now"));
    });
    QObject::connect(findButtons()[static_cast<size_t>(slot)], &QPushButton::clicked, q, [this, slot] { findNow(slot); });
    QObject::connect(findBoxes()[static_cast<size_t>(slot)], &QLineEdit::returnPressed, q, [this, slot] { findNow(slot); });
  }
  QObject::connect(v.cmdSelectAllPatients, &QPushButton::clicked, q, [this] { selectAll(view->grdPatient); });
  QObject::connect(v.cmdSelectAllCarriers, &QPushButton::clicked, q, [this] { selectAll(view->grdCarriers); });
  QObject::connect(v.cmdSelectAllReferrals, &QPushButton::clicked, q, [this] { selectAll(view->grdReferrals); });
  QObject::connect(v.cmdDeselectAllPatients, &QPushButton::clicked, q, [this] { clearSelection(view->grdPatient); });
  QObject::connect(v.cmdDeselectAllCarriers, &QPushButton::clicked, q, [this] { clearSelection(view->grdCarriers); });
  QObject::connect(v.CmdDeselectAllReferrals, &QPushButton::clicked, q, [this] { clearSelection(view->grdReferrals); });
  // Each menu action works on the grid the menu was opened from and does nothing before any menu
  // was opened.
  QObject::connect(v.mnuPopShow, &QAction::triggered, q, [this] {
    if (popupSource) ShowFields(*ui, *popupSource);
  });
  QObject::connect(v.mnuPopSort, &QAction::triggered, q, [this] {
    if (popupSource) SortGrid(*ui, *popupSource);
  });
  QObject::connect(v.mnuPopGroupBy, &QAction::triggered, q, [this] {
    if (popupSource) GroupGrid(*ui, *popupSource);
  });
  QObject::connect(v.mnuPopFormatView, &QAction::triggered, q, [this] {
    if (popupSource) FormatGrid(*ui, *popupSource);
  });
  QObject::connect(v.mnuPopColAll, &QAction::triggered, q, [this] {
    if (popupSource) popupSource->CollapseAll();
  });
  QObject::connect(v.mnuPopExAll, &QAction::triggered, q, [this] {
    if (popupSource) popupSource->ExpandAll();
  });
  QObject::connect(v.mnuRestoreDefaultLayout, &QAction::triggered, q, [this] { restoreDefaultLayout(); });
  QObject::connect(v.cmdClose, &QToolButton::clicked, q, [this] { emit q->LabelTypeChanged(-1); });
  QObject::connect(v.cmdPreview, &QPushButton::clicked, q, [this] {
    previewMode = true;
    ProcessLabels();
  });
  QObject::connect(v.cmdPrint, &QPushButton::clicked, q, [this] {
    previewMode = false;
    ProcessLabels();
  });

  // Shortcuts act only while focus is inside this control, since the context is
  // WidgetWithChildrenShortcut.
  auto shortcut = [this](const QKeySequence& keys, auto&& action) {
    auto* s = new QShortcut(keys, q);
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, q, action);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), [this] {
    // The group-by box on or off: the grid's quick display switch.
    if (RecordGrid* grid = gridOf(view->cboLabelType->currentIndex())) {
      GridAppearance look = grid->layout().look;
      look.groupByBox = !look.groupByBox;
      grid->setAppearance(look);
    }
  });
  // Focuses the find box of the current list kind; the date-based kinds have none, and a hidden
  // box is not focused.
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
    QLineEdit* box = nullptr;
    switch (view->cboLabelType->currentIndex()) {
      case 0: box = view->txtFindBy; break;
      case 3: box = view->txtFindByCarrier; break;
      case 4: box = view->txtFindByReferralName; break;
      default: break;
    }
    if (box && box->isVisible()) box->setFocus();
  });
  // Escape emits the same LabelTypeChanged(-1) as the close button.
  shortcut(QKeySequence(Qt::Key_Escape), [this] { emit q->LabelTypeChanged(-1); });
}

void Stelvan::Impl::InitializeControl() {
  if (initialised) return;
  initialised = true;
  trace(QStringLiteral("InitializeControl"));
  StelvanView& v = *view;
  {
    // Blocked so the index change does not run the click handler; it is run explicitly just below,
    // whether or not the index changed.
    const QSignalBlocker block(v.cboLabelType);
    v.cboLabelType->setCurrentIndex(0);
  }
  cboLabelType_Click();
  // "Select..." stays item 0, ahead of the stock names LoadAveryTypes adds, so a stock index of 0
  // means no stock chosen and ProcessLabels refuses to print.
  v.cboLabelSize->addItem(QStringLiteral("Select..."));
  v.cboLabelSize->setCurrentIndex(0);
  v.cboFindMethod->setCurrentIndex(0);
  v.txtFindBy->clear();
  v.txtStartRow->setText(QStringLiteral("1"));
  v.txtStartCol->setText(QStringLiteral("1"));
  setStartEnabled(false);
  v.txtCopies->setText(QStringLiteral("1"));
  v.txtCopies->setEnabled(true);
  const bool within = v.chkWithinYears->isChecked();
  v.dtpYear1->setEnabled(within);
  v.dtpYear2->setEnabled(within);
}

// A disabled box takes the control's button colour as its background, so it looks inactive.
void Stelvan::Impl::setStartEnabled(bool enabled) {
  StelvanView& v = *view;
  for (QLineEdit* box : {v.txtStartRow, v.txtStartCol}) {
    box->setEnabled(enabled);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, enabled ? q->palette().color(QPalette::Base) : q->palette().color(QPalette::Button));
    box->setPalette(p);
  }
  v.updStartRow->setEnabled(enabled);
  v.updStartCol->setEnabled(enabled);
}

void Stelvan::Impl::step(QLineEdit* box, bool up, int bound) {
  bool notNumber = false;
  // StepValue gives the new text and flags input that is not a number; the box takes the returned
  // text either way.
  const QString result = StepValue(box->text(), up, bound, notNumber);
  if (notNumber) showBalloon(QStringLiteral("Value must be formatted as a number!"));
  box->setText(result);
}

void Stelvan::Impl::LoadAveryTypes() {
  trace(QStringLiteral("LoadAveryTypes"));
  // The catalogue is replaced even when loading fails, so GetLabelDims asks the failed catalogue.
  catalogue = LabelCatalogue::load(appPath);
  if (!catalogue->ok()) {
    reporter.ReportError(kObject, QStringLiteral("LoadAveryTypes"), catalogue->error()->message(), QVariant(true));
    return;
  }
  const CatalogueList list = catalogue->listItems();
  if (list.noLabels) {
    ui->message({QStringLiteral("Label database is malfunctioning (Get).  Contact support."), QString(),
                 MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  // Blocked so adding stock names does not fire the size handler and reset the start position.
  const QSignalBlocker block(view->cboLabelSize);
  view->cboLabelSize->addItems(list.items);
  // A non-empty stoppedAt is only traced, not shown to the user.
  if (!list.stoppedAt.isEmpty()) reporter.DebugTrace(kObject, QStringLiteral("LoadAveryTypes"), list.stoppedAt);
}

void Stelvan::Impl::GetLabelDims() {
  // Stores the current stock's column and row counts in numAcross and numDown.
  if (catalogue) catalogue->dims(view->cboLabelSize->currentText(), numAcross, numDown);
}

// Each option is read on its own and checked before use, so a missing or bad value keeps the
// widget's current state.
void Stelvan::Impl::restoreOptions() {
  StelvanView& v = *view;
  CXMLReg& s = *settings;
  auto index = [&](const QString& key, QComboBox* box, int def) {
    ignoring([&] {
      const auto n = toInt(s.GetSetting(kSection, key, def));
      // An index outside the combo's items is ignored: a stored LabelSize of 7 with five items
      // keeps the current choice.
      if (n && *n >= 0 && *n < box->count()) box->setCurrentIndex(*n);
    });
  };
  auto check = [&](const QString& key, QCheckBox* box) {
    ignoring([&] {
      const auto n = toInt(s.GetSetting(kSection, key, box->isChecked() ? 1 : 0));
      // Only 0 and 1 are accepted; a stored 2 leaves the box as it is.
      if (n && (*n == 0 || *n == 1)) box->setChecked(*n == 1);
    });
  };
  auto flag = [&](const QString& key, bool& into) {
    ignoring([&] {
      if (const auto b = toBool(s.GetSetting(kSection, key, boolText(false)))) into = *b;
    });
  };
  auto date = [&](const QString& key, QDateEdit* picker) {
    ignoring([&] {
      const auto d = toDate(s.GetSetting(kSection, key, picker->date().toString(Qt::ISODate)));
      // A date outside the picker's range is ignored rather than clamped.
      if (d && *d >= picker->minimumDate() && *d <= picker->maximumDate()) picker->setDate(*d);
    });
  };

  index(QStringLiteral("LabelSize"), v.cboLabelSize, 0);
  // Run right after the stock is restored, so the step bounds match it.
  ignoring([&] { GetLabelDims(); });
  check(QStringLiteral("PrintPhone"), v.chkPrintPhoneNumber);
  check(QStringLiteral("PrintAcct"), v.chkPrintAccountNumber);
  check(QStringLiteral("PrintLastNameFirst"), v.chkLastNameFirst);
  check(QStringLiteral("PrintDOB"), v.chkPrintDOB);
  check(QStringLiteral("WithinYears"), v.chkWithinYears);
  check(QStringLiteral("ClearRecallDate"), v.chkClearDate);
  ignoring([&] { labelFont.name = s.GetSetting(kSection, QStringLiteral("LabelFontName"), QStringLiteral("Arial")).toString(); });
  ignoring([&] {
    bool ok = false;
    const double size = s.GetSetting(kSection, QStringLiteral("LabelFontSize"), 10).toString().toDouble(&ok);
    // Zero, negative or unreadable sizes keep the font's current size.
    if (ok && size > 0) labelFont.size = size;
  });
  flag(QStringLiteral("LabelFontBold"), labelFont.bold);
  flag(QStringLiteral("LabelFontItalic"), labelFont.italic);
  flag(QStringLiteral("LabelFontUnderLine"), labelFont.underline);
  flag(QStringLiteral("LabelFontStrikeThru"), labelFont.strikethru);
  // The default is the combo's current index, so a missing setting changes nothing.
  index(QStringLiteral("FindBy"), v.cboFindMethod, v.cboFindMethod->currentIndex());
  date(QStringLiteral("Month"), v.dtpMonth);
  date(QStringLiteral("Year1"), v.dtpYear1);
  date(QStringLiteral("Year2"), v.dtpYear2);
  date(QStringLiteral("RecallDate"), v.dtpRecallDate);
  check(QStringLiteral("PrintMnemonic"), v.chkPrintMnemonic);
}

// Each value is written on its own, so a failing key does not stop the rest.
void Stelvan::Impl::saveOptions() {
  StelvanView& v = *view;
  CXMLReg& s = *settings;
  // One write for the whole set, so a failure part-way never leaves half the options.
  s.setEnableSave(false);
  auto save = [&](const QString& key, const QVariant& value) { ignoring([&] { s.SaveSetting(kSection, key, value); }); };
  auto tick = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
  save(QStringLiteral("LabelType"), v.cboLabelType->currentIndex());
  save(QStringLiteral("LabelSize"), v.cboLabelSize->currentIndex());
  save(QStringLiteral("PrintPhone"), tick(v.chkPrintPhoneNumber));
  save(QStringLiteral("PrintLastNameFirst"), tick(v.chkLastNameFirst));
  save(QStringLiteral("PrintAcct"), tick(v.chkPrintAccountNumber));
  save(QStringLiteral("PrintDOB"), tick(v.chkPrintDOB));
  save(QStringLiteral("LabelFontName"), labelFont.name);
  save(QStringLiteral("LabelFontSize"), labelFont.size);
  save(QStringLiteral("LabelFontBold"), labelFont.bold);
  save(QStringLiteral("LabelFontItalic"), labelFont.italic);
  save(QStringLiteral("LabelFontUnderLine"), labelFont.underline);
  save(QStringLiteral("LabelFontStrikeThru"), labelFont.strikethru);
  save(QStringLiteral("FindBy"), v.cboFindMethod->currentIndex());
  save(QStringLiteral("WithinYears"), tick(v.chkWithinYears));
  save(QStringLiteral("ClearRecallDate"), tick(v.chkClearDate));
  save(QStringLiteral("Month"), v.dtpMonth->date());
  save(QStringLiteral("Year1"), v.dtpYear1->date());
  save(QStringLiteral("Year2"), v.dtpYear2->date());
  save(QStringLiteral("RecallDate"), v.dtpRecallDate->date());
  save(QStringLiteral("PrintMnemonic"), tick(v.chkPrintMnemonic));
  // Saving is turned back on before the single file write.
  s.setEnableSave(true);
  s.SaveFile();
}

void Stelvan::Impl::LoadSelectedLayout() {
  trace(QStringLiteral("LoadSelectedLayout"));
  // Without a valid connection nothing happens: no HelpContextID, no signal, no grid load.
  if (!connection.isValid()) return;
  const QString connectionString = RecordGrid::connectionStringOf(connection);
  if (connectionString != layoutConnection) layoutLoaded = {false, false, false};
  layoutConnection = connectionString;
  const int kind = view->cboLabelType->currentIndex();
  if (host && kind >= 0 && kind < 5) host->setProperty("HelpContextID", kHelpContext[kind]);
  if (reasonForUpdate == 0) emit q->LabelTypeChanged(static_cast<short>(kind));
  if (const int slot = gridSlot(kind); slot >= 0) {
    RecordGrid* grid = gridInSlot(slot);
    // A grid reads its layout the first time its kind is shown on this connection, or whenever the
    // reason is 3.
    if (!layoutLoaded[static_cast<size_t>(slot)] || reasonForUpdate == 3) {
      layoutLoaded[static_cast<size_t>(slot)] = true;
      loadGridLayout(slot);
    } else if (reasonForUpdate != 0) {
      // Any other nonzero reason rereads the rows under the layout already shown.
      grid->Refresh();
    }
    // Taken on every call, so only changes made after the latest load or refresh count as changes
    // to save.
    layoutSnapshot[static_cast<size_t>(slot)] = grid->LayoutText();
  }
  reasonForUpdate = 0;
}

void Stelvan::Impl::cboLabelType_Click() {
  trace(QStringLiteral("cboLabelType_Click"));
  const int kind = view->cboLabelType->currentIndex();
  // All five panels are hidden first; for an index of -1 no panel is shown.
  for (int k = 0; k < 5; ++k) view->panel(k)->hide();
  if (QGroupBox* panel = view->panel(kind)) panel->show();
  arrangePrintOptions(kind);
  ignoring([&] { LoadSelectedLayout(); });
  applyCustomState();
  // Set after the layout load and before the custom settings are read, which are keyed by this
  // kind.
  currentKind = static_cast<short>(kind);
  ignoring([&] {
    // The path defaults to the kind's factory template when no custom path was saved.
    const QString path = settings->GetSetting(kLayoutSection, QStringLiteral("CustomLabel_") + QString::number(kind),
                                              GetTemplatePath(kind)).toString();
    view->txtCustom->setText(path);
    setCustomBold(false);
    const auto use = toInt(settings->GetSetting(kLayoutSection, QStringLiteral("UseCustomLabel_") + QString::number(kind), 0));
    // Only a stored 1 turns custom on; anything else, or nothing, leaves it off.
    view->chkCustom->setChecked(use && *use == 1);
    applyCustomState();
  });
}

void Stelvan::Impl::arrangePrintOptions(int kind) {
  StelvanView& v = *view;
  TwipsRow* row = v.printOptions;
  // Positions are read from the phone and account checkboxes, so the other boxes line up with
  // them.
  const int phoneLeft = row->leftTwips(v.chkPrintPhoneNumber);
  const int acctLeft = row->leftTwips(v.chkPrintAccountNumber);
  const int width = 1450;
  // The mnemonic box takes the account box's place, which the carrier kind hides.
  row->place(v.chkPrintMnemonic, acctLeft, width);
  v.chkPrintPhoneNumber->setVisible(kind != 4);
  v.chkPrintAccountNumber->setVisible(kind <= 2);
  v.chkPrintMnemonic->setVisible(kind == 3);
  v.chkExcludeAddress->setVisible(kind == 0);
  v.chkLastNameFirst->setVisible(kind != 3);
  if (kind == 0) {
    // Placed one phone-to-account step further right: with phone at 1000 and account at 2500 twips
    // it goes to 4000.
    row->place(v.chkExcludeAddress, acctLeft + (acctLeft - phoneLeft), 1750);
    row->place(v.chkLastNameFirst, 4800, 2400);
    // Makes Enter run that grid's find; the date-based kinds set no default here.
    v.cmdPatLabFindNow->setDefault(true);
  } else if (kind == 1 || kind == 2) {
    row->place(v.chkLastNameFirst, acctLeft, 2400);
  } else if (kind == 3) {
    v.cmdInsCarFindNow->setDefault(true);
  } else if (kind == 4) {
    row->place(v.chkLastNameFirst, phoneLeft, 2400);
    v.cmdRefSrcFindNow->setDefault(true);
  }
}

void Stelvan::Impl::applyCustomState() {
  StelvanView& v = *view;
  const bool custom = v.chkCustom->isChecked();
  // With a custom template on, its path and buttons become usable and the print options that
  // template replaces are disabled.
  for (QWidget* w : {static_cast<QWidget*>(v.txtCustom), static_cast<QWidget*>(v.cmdEditTemplate),
                     static_cast<QWidget*>(v.cmdBrowseForTemplate), static_cast<QWidget*>(v.cmdResetCustom)})
    w->setEnabled(custom);
  for (QCheckBox* box : {v.chkPrintPhoneNumber, v.chkPrintAccountNumber, v.chkPrintMnemonic, v.chkLastNameFirst,
                         v.chkExcludeAddress})
    box->setEnabled(!custom);
}

void Stelvan::Impl::SaveCustomTemplateChoice() {
  const QString kind = QString::number(currentKind);
  // The path is written only when it was changed since loading; its bold is cleared so the next
  // print does not write it again.
  if (view->txtCustom->font().bold()) {
    setCustomBold(false);
    settings->SaveSetting(kLayoutSection, QStringLiteral("CustomLabel_") + kind, view->txtCustom->text());
  }
  // The use-custom flag is written every time, keyed by the kind shown last.
  settings->SaveSetting(kLayoutSection, QStringLiteral("UseCustomLabel_") + kind, view->chkCustom->isChecked() ? 1 : 0);
}

void Stelvan::Impl::browseForTemplate() {
  FileDialogRequest r;
  const QString current = view->txtCustom->text();
  r.initialPath = current.isEmpty() ? Tools::GetWindowsDrive() : current;
  r.filter = QStringLiteral("All Files (*)|*| Text (*.txt)|*.txt|Rich Text (*.rtf)|*.rtf");
  const QString ext = Tools::GetExtension(current).toLower();
  // Filter indexes count from 1: a .txt path preselects Text, .rtf Rich Text, anything else All
  // Files.
  r.filterIndex = ext == QLatin1String("txt") ? 2 : ext == QLatin1String("rtf") ? 3 : 1;
  if (const auto chosen = ui->openFile(r)) view->txtCustom->setText(*chosen);
}

void Stelvan::Impl::editTemplate() {
  ignoring([&] {
    // The path is quoted so spaces survive; any failure to launch is swallowed.
    Tools::Shell(QLatin1Char('"') + view->txtCustom->text() + QLatin1Char('"'), 1, QString(), *launcher, &reporter);
  });
}

void Stelvan::Impl::resetCustom() {
  const QString file = TemplateFileName(currentKind);
  const QString folder = appPath + QStringLiteral("/Template/");
  try {
    // Copies the kind's file from the Template/defaults folder over the working one in Template.
    Tools::CopyFileList(folder + QStringLiteral("defaults/"), folder, file);
  } catch (const ToolsError&) {
    return;  // the path box stays as it was when the factory copy cannot be put in place
  }
  // Setting the path makes it bold, so the next print saves it as the kind's choice.
  view->txtCustom->setText(folder + file);
}

void Stelvan::Impl::ValidateYearRange(QDateEdit* changed) {
  QDateEdit* start = view->dtpYear1;
  QDateEdit* end = view->dtpYear2;
  // Equal dates are accepted; only an end before the start is corrected.
  if (end->date() >= start->date()) return;
  ui->message({QStringLiteral("Ending month must be on or after Beginning month!"), QString(), MsgIcon::Exclamation,
               MsgButtons::Ok});
  // The picker the user did not touch is moved: with the end changed to January while the start is
  // March, the start becomes January too.
  QDateEdit* other = changed == start ? end : start;
  // Blocked so the correction does not run this check again.
  const QSignalBlocker block(other);
  other->setDate(changed->date());
}

void Stelvan::Impl::chooseFont() {
  // Only name, size, bold and italic are taken from the dialog; underline and strikethrough keep
  // their restored values.
  if (const auto chosen = ui->chooseFont(labelFont)) {
    labelFont.name = chosen->name;
    labelFont.size = chosen->size;
    labelFont.bold = chosen->bold;
    labelFont.italic = chosen->italic;
  }
}

void Stelvan::Impl::loadGridLayout(int slot) {
  RecordGrid* grid = gridInSlot(slot);
  const QString& name = kLayoutFiles[static_cast<size_t>(slot)];
  bool& told = layoutTroubleTold[static_cast<size_t>(slot)];
  // Every problem is traced; only the first one per slot is shown in a message box.
  auto tell = [&](const QString& text) {
    reporter.DebugTrace(kObject, QStringLiteral("LoadSelectedLayout"), text);
    if (told) return;
    told = true;
    ui->message({text, QStringLiteral("Labels"), MsgIcon::Exclamation, MsgButtons::Ok});
  };
  // An unreadable working copy must not take the view down: the factory
  // layout stands in, and the user hears of it once.
  LayoutError error;
  // The working copy in etc/ is tried first, then the factory copy in defaults/.
  auto layout = readGridLayout(appPath + QStringLiteral("/etc/") + name, &error);
  if (!layout) {
    LayoutError factoryError;
    layout = readGridLayout(appPath + QStringLiteral("/defaults/") + name, &factoryError);
    tell(QStringLiteral("The grid layout could not be read") +
         (layout ? QStringLiteral(", so the standard layout is shown instead.") : QStringLiteral(", nor the standard one.")) +
         QStringLiteral("\r\n\r\n") + error.message() + (layout ? QString() : QStringLiteral("\r\n") + factoryError.message()));
    // With neither file readable the grid keeps whatever it showed before.
    if (!layout) return;
  }
  // A failed load of rows leaves the grid as it was and is told the same once-per-slot way.
  if (const auto failed = grid->LoadLayout(*layout, connection))
    tell(QStringLiteral("The records could not be read from the practice database.\r\n\r\n") + *failed);
}

void Stelvan::Impl::SaveLayoutFile(RecordGrid& grid, const QString& file, const QByteArray* snapshot) {
  trace(QStringLiteral("SaveLayoutFile"));
  // A layout whose text matches the snapshot is left untouched.
  if (snapshot && grid.LayoutText() == *snapshot) return;  // unchanged: not written
  // Only an existing working copy is overwritten (a read-only one too); a missing one is never created.
  if (!Tools::SetAttributes(file, Tools::kAttrNormal)) return;
  grid.SaveLayoutFile(file);
}

void Stelvan::Impl::SaveLayouts() {
  trace(QStringLiteral("SaveLayouts"));
  // Only grids loaded on the current connection are saved, and each one may fail without stopping
  // the others.
  for (int slot = 0; slot < 3; ++slot)
    if (layoutLoaded[static_cast<size_t>(slot)])
      ignoring([&] {
        SaveLayoutFile(*gridInSlot(slot), appPath + QStringLiteral("/etc/") + kLayoutFiles[static_cast<size_t>(slot)],
                       &layoutSnapshot[static_cast<size_t>(slot)]);
      });
}

void Stelvan::Impl::restoreDefaultLayout() {
  const int slot = gridSlot(view->cboLabelType->currentIndex());
  // Does nothing for the date-based kinds or a grid not loaded yet.
  if (slot < 0 || !layoutLoaded[static_cast<size_t>(slot)]) return;
  LoadDefaultLayout(*gridInSlot(slot), appPath, kLayoutFiles[static_cast<size_t>(slot)], connection);
}

void Stelvan::Impl::popUpGridMenu(RecordGrid* grid, const QPoint& at) {
  popupSource = grid;
  // Expand and collapse make sense only when the grid is grouped by at least one column.
  view->mnuPopExCol->setEnabled(grid->GroupCount() > 0);
  view->mnuPopGrid->popup(at);
}

void Stelvan::Impl::findNow(int slot) {
  QLineEdit* box = findBoxes()[static_cast<size_t>(slot)];
  // An empty find text does nothing and leaves the button's caption alone.
  if (box->text().isEmpty()) return;
  // Patients are searched by the chosen method (index 2 gives the SSN expression); carriers by
  // company name and referral sources by first and last name.
  const QString templ = slot == 0   ? kFindTemplates[static_cast<size_t>(std::clamp(view->cboFindMethod->currentIndex(), 0, 4))]
                        : slot == 1 ? QStringLiteral("corpname like string")
                                    : QStringLiteral("ref_first like string and ref_last like string");
  {
    // The busy pointer is scoped to the search, so it is restored before the caption changes.
    BusyPointer busy(*ui);
    ignoring([&] {
      FindInGrid(*gridInSlot(slot), templ, box->text(), lastFound[static_cast<size_t>(slot)], newSearch[static_cast<size_t>(slot)]);
    });
  }
  // The caption becomes "Find Next" even when the search threw.
  findButtons()[static_cast<size_t>(slot)]->setText(QStringLiteral("Find Next"));
}

void Stelvan::Impl::selectAll(RecordGrid* grid) {
  BusyPointer busy(*ui);
  // The busy pointer stays up while every row is ticked and goes back when this returns.
  SelectAllRows(*grid);
}

void Stelvan::Impl::clearSelection(RecordGrid* grid) {
  BusyPointer busy(*ui);
  ClearRowSelection(*grid);
}

void Stelvan::Impl::GetPrinterInfo() {
  trace(QStringLiteral("GetPrinterInfo"));
  try {
    // The geometry is read from a fresh high-resolution printer object, which uses the default
    // printer.
    QPrinter printer(QPrinter::HighResolution);
    const PrinterGeometry g = stelvan::GetPrinterInfo(printer);
    printerGeometry = {g.left, g.top, g.right, g.bottom, g.printableWidth};
  } catch (const std::exception& e) {
    // On failure printerGeometry keeps its earlier values, all zero until a read succeeds.
    reporter.ReportError(QStringLiteral("Stelvans"), QStringLiteral("GetPrinterInfo"), errorText(0, QString::fromLocal8Bit(e.what())));
  }
}

void Stelvan::Impl::ProcessLabels() {
  trace(QStringLiteral("ProcessLabels"));
  StelvanView& v = *view;
  // Index 0 is the "Select..." item and -1 means no item at all.
  const int stock = v.cboLabelSize->currentIndex();
  try {
    // The template choice is saved before any check, so it is kept even when the job stops for
    // lack of a stock.
    SaveCustomTemplateChoice();
    auto report = std::make_unique<arLabels>(reporter);
    report->arFontName = labelFont.name;
    // nearbyint in the default rounding mode sends halves to even: 10.5 becomes 10 and 11.5
    // becomes 12.
    report->arFontsize = static_cast<short>(std::nearbyint(labelFont.size));  // halves go to even
    report->arFontBold = labelFont.bold;
    report->arFontItalic = labelFont.italic;
    report->arFontUnderline = labelFont.underline;
    report->arFontStrikethru = labelFont.strikethru;
    if (stock <= 0) {
      showBalloon(QStringLiteral("  Please select a label size!"));
      return;
    }
    preview->AppName = appName;
    preview->SectionName = kSection;
    // The preview takes the host window's geometry only while it is neither maximised nor
    // minimised.
    if (auto* hostWindow = qobject_cast<QWidget*>(host.data()); hostWindow && preview->windowState() == Qt::WindowNoState)
      preview->setGeometry(hostWindow->geometry());
    if (host) preview->setProperty("HelpContextID", host->property("HelpContextID"));
    preview->setWindowTitle(QStringLiteral("Labels"));

    const int kind = v.cboLabelType->currentIndex();
    report->labelGrid = gridOf(kind);
    report->Connection = connection;
    // Date of birth is printed only on the birthday-style kind 1.
    report->PrintDOB = kind == 1 && v.chkPrintDOB->isChecked();
    report->PrintPhone = v.chkPrintPhoneNumber->isChecked();
    report->LastNameFirst = kind == 3 ? false : v.chkLastNameFirst->isChecked();
    // Carriers print the mnemonic in the account number's place; referral sources print no number.
    report->PrintAcctNum = kind == 3 ? v.chkPrintMnemonic->isChecked() : kind == 4 ? false : v.chkPrintAccountNumber->isChecked();
    report->ExcludeAddress = v.chkExcludeAddress->isChecked();
    if (kind == 1) {
      report->WithinYears = v.chkWithinYears->isChecked();
      report->DOBMonth = v.dtpMonth->date();
      report->StartDate = v.dtpYear1->date();
      report->EndDate = v.dtpYear2->date();
    } else if (kind == 2) {
      report->StartDate = v.dtpRecallDate->date();
    }

    // Refreshes the row and column counts for the stock chosen right now, before the start
    // position is checked against them.
    GetLabelDims();
    bool rowOk = false, colOk = false, copiesOk = false;
    const int startRow = qRound(v.txtStartRow->text().trimmed().toDouble(&rowOk));
    const int startCol = qRound(v.txtStartCol->text().trimmed().toDouble(&colOk));
    const int copies = qRound(v.txtCopies->text().trimmed().toDouble(&copiesOk));
    // Non-numeric text is thrown as a type mismatch and reported by the handler below.
    if (!rowOk || !colOk || !copiesOk) throw ToolsError(13, QStringLiteral("Type mismatch"));
    report->Copies = copies;
    // The start position is checked even when the starting-point box is off: on a stock 10 rows
    // deep a start row of 11 is refused with focus on that box.
    if (startRow > numDown) {
      v.txtStartRow->setFocus();
      showBalloon(QStringLiteral("  Invalid row selection!"));
      return;
    }
    if (startCol > numAcross) {
      v.txtStartCol->setFocus();
      showBalloon(QStringLiteral("  Invalid column selection!"));
      return;
    }
    const bool startPoint = v.chkStartingPoint->isChecked();
    // With the starting-point box off, printing starts at the first row and column whatever the
    // boxes hold.
    report->AvLabelStartRow = startPoint ? startRow : 1;
    report->AvLabelStartCol = startPoint ? startCol : 1;
    report->AppPath = appPath;
    report->SelectedLabel = v.cboLabelSize->currentText();
    report->MlLabelType = static_cast<short>(kind);
    GetPrinterInfo();
    // Each stored printer value is multiplied by 1440 before it reaches the report.
    report->PrintHArea = printerGeometry[4] * 1440;
    report->PrintTopOffset = printerGeometry[1] * 1440;
    report->PrintBottomOffset = printerGeometry[3] * 1440;
    report->PrintLeftOffset = printerGeometry[0] * 1440;
    report->PrintRightOffset = printerGeometry[2] * 1440;

    // The sheet is the printer's paper when there is a printer, else the stock's own.
    ReportRunOptions run;
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
      // The default printer's full paper rectangle in points sets the report page.
      const QRectF paper = QPrinter(defaultPrinter, QPrinter::HighResolution).pageLayout().fullRectPoints();
      run.pageWidth = Length::points(paper.width());
      run.pageHeight = Length::points(paper.height());
    } else {
      // With no printer the page comes from the stock's geometry, and a zero printable width is
      // replaced by the paper width in twips.
      const PaperSize paper = PaperFor(GetLabelGeometry(appPath, report->SelectedLabel, reporter), report->SelectedLabel);
      run.pageWidth = paper.width;
      run.pageHeight = paper.height;
      if (report->PrintHArea <= 0) report->PrintHArea = paper.width.toTwips();
    }

    if (previewMode) {
      // The preview takes over the report and runs it inside its own modal window.
      preview->setReportSource(std::move(report), run);
      ui->execModal(*preview);
    } else {
      const ReportDocument doc = runReport(*report, run);
      QPrinter printer(QPrinter::HighResolution);
      clsPrintDialog range;
      // The print dialog offers every page; its 1-based choice is turned into the 0-based indexes
      // paintReport takes.
      range.setMax(static_cast<int>(doc.pages.size()));
      range.setMin(1);
      range.setToPage(static_cast<int>(doc.pages.size()));
      range.setFromPage(1);
      // An empty document or a cancelled dialog prints nothing and raises no error.
      if (!doc.pages.empty() && range.ShowPrinter(*ui, printer)) {
        printer.setFullPage(true);
        BusyPointer busy(*ui);
        if (!paintReport(printer, doc, range.FromPage() - 1, range.ToPage() - 1))
          throw ToolsError(482, QStringLiteral("Printer error: the print job could not be started"));
      }
    }

    // Recall dates are cleared only for kind 2 with the box ticked and a Yes answer, after the
    // preview or print has finished.
    if (kind == 2 && v.chkClearDate->isChecked() &&
        ui->message({QStringLiteral("Clear Recall Dates?"), QStringLiteral("Recall Dates"), MsgIcon::Question,
                     MsgButtons::YesNo}) == MsgAnswer::Yes)
      Recordset::execute(connection, ClearRecallSQL(SqlDialect::of(connection), v.dtpRecallDate->date()));
    // The report is released from the preview on success and in the error handler alike.
    preview->clearReportSource();
  } catch (const std::exception& e) {
    // Numbered errors keep their number and description; other exceptions report number 0 with
    // their what() text.
    const auto* numbered = dynamic_cast<const NumberedError*>(&e);
    const QString description = numbered ? numbered->description() : QString::fromLocal8Bit(e.what());
    QString text = errorText(numbered ? numbered->number() : 0, description);
    // "disconnected" is matched case-sensitively and "print" in any case; either adds the printer
    // hint to the message.
    if (description.contains(QLatin1String("disconnected")) || description.toLower().contains(QLatin1String("print")))
      text += QStringLiteral("\r\nThis is probably caused by the printer or printer server being turned off.");
    reporter.ReportError(kObject, QStringLiteral("ProcessLabels"), text);
    preview->clearReportSource();
  }
}

}  // namespace stelvan
