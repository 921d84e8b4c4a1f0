/*
 * Builds every control of the label view once and stacks them top to bottom inside a scroll area
 * that fills the owner widget: the stock row, the print options, the five list-kind panels in a
 * stacked widget, the custom-layout row, the next-free note and the job row. The constructor runs
 * the add steps in reading order and only then links the tab order, because that list names
 * widgets every step creates. The grid's popup menu is built last, parented to the owner and
 * outside the scrolled content. Local helpers name widgets, tie captions to them and make date
 * pickers and grids, and two small subclasses change keyboard and month stepping.
 */
#include "view/StelvanView.h"

#include "grid/RecordGrid.h"
#include "view/FindBar.h"
#include "view/StartPositionBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace stelvan {
namespace {

// Returns the same pointer with its type unchanged, so a widget can be created, named and stored
// in one expression; the name is read as Latin-1.
template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// The buddy takes the focus when the caption's &-letter is pressed, so "Label &Type:" gives Alt+T
// to the combo box beside it.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

// A button whose menu the keyboard opens as a list's: Alt+Down or F4, as well as a click on its arrow.
class MenuToolButton : public QToolButton {
 public:
  using QToolButton::QToolButton;

 protected:
  // Alt+Down opens the menu whatever other modifiers are held, while F4 must be pressed alone; a
  // button without a menu passes both keys to QToolButton, as it does every other key.
  void keyPressEvent(QKeyEvent* event) override {
    const bool opens = (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
                       (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
    if (opens && menu()) {
      showMenu();
      return;
    }
    QToolButton::keyPressEvent(event);
  }
};

// A month stepped past December goes on to January of the next year (and back), as a calendar does,
// rather than stopping.
class MonthStepper : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;
  // Only the month section is changed; the year section and any others step as QDateEdit does.
  // QDate::addMonths moves the year with the month, so December 2024 plus one gives January 2025,
  // and a day the new month lacks falls to its last day (31 January plus one gives the end of
  // February). A step that would leave the range is dropped and the date stays as it was.
  void stepBy(int steps) override {
    if (currentSection() != MonthSection) return QDateEdit::stepBy(steps);
    const QDate next = date().addMonths(steps);
    if (next >= minimumDate() && next <= maximumDate()) setDate(next);
  }

 protected:
  // Keeps the spin arrows in step with stepBy: each direction is enabled only when one month that
  // way is still a valid date inside the picker's range, so the up arrow is off in December 9999.
  StepEnabled stepEnabled() const override {
    if (currentSection() != MonthSection) return QDateEdit::stepEnabled();
    StepEnabled enabled = StepNone;
    if (date().addMonths(1) <= maximumDate() && date().addMonths(1).isValid()) enabled |= StepUpEnabled;
    if (date().addMonths(-1) >= minimumDate()) enabled |= StepDownEnabled;
    return enabled;
  }
};

// The display format decides which sections are shown: "MMMM" shows only the month, "yyyy" only
// the year (so it steps by years), and "MMMM yyyy" shows both. The cast makes named return a
// QDateEdit pointer for the caller's field.
QDateEdit* datePicker(const char* name, const QString& format, QWidget* parent) {
  auto* picker = named(static_cast<QDateEdit*>(new MonthStepper(parent)), name);
  // The range runs from 1 January 1601 to 31 December 9999; MonthStepper checks every month step
  // against these bounds.
  picker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
  // A new user starts on this month; saved options, when there are any, are restored over it.
  picker->setDate(QDate::currentDate());
  picker->setDisplayFormat(format);
  // Typed, stepped with the arrows, or picked from a calendar.
  picker->setCalendarPopup(true);
  return picker;
}

// The minimum height of 160 pixels stops a grid from shrinking below that; when the window is
// smaller, the scroll area gives way instead.
RecordGrid* gridView(const char* name, QWidget* parent) {
  auto* grid = named(new RecordGrid(parent), name);
  grid->setMinimumHeight(160);
  return grid;
}

// A grid's panel: its find row above it.
QGroupBox* gridPanel(const char* name, const QString& title, FindBar* find, RecordGrid* grid, QWidget* parent) {
  // The find row is given to the panel here; the grid is moved there when it joins the layout. Its
  // stretch factor of 1 gives it all the extra height, and the find row keeps its natural size.
  auto* panel = named(new QGroupBox(title, parent), name);
  auto* layout = new QVBoxLayout(panel);
  find->setParent(panel);
  layout->addWidget(find);
  layout->addWidget(grid, 1);
  return panel;
}

}  // namespace

// Static: it only creates the three widgets in the given panel, and the caller places them in its
// own grid layout. Unlike the patient find row, the find bar gets no extra widget (nullptr), and
// the count label starts empty.
StelvanView::MonthList StelvanView::monthList(const char* gridName, const FindBar::Names& names, const char* countName,
                                              QWidget* panel) {
  // The patients a month selects, in the grid the other kinds use, before anything is printed.
  MonthList list;
  list.grid = gridView(gridName, panel);
  list.grid->setRecordNouns(tr("Patients"), [](int n) { return tr("%Ln patient(s)", nullptr, n); });
  list.find = new FindBar(*list.grid, names, tr("Find By &Name:"), tr("No patient matches"), nullptr, panel);
  list.count = named(new QLabel(panel), countName);
  // The panel's own captions hold Alt+E: here the button is reached with Tab.
  list.find->deselectAllButton()->setText(tr("Deselect All"));
  return list;
}

// content is created without a parent and is given to the scroll area only in the last step, which
// then owns it. Controls are created with owner as parent and moved under content when their
// layouts are installed there.
StelvanView::StelvanView(QWidget* owner) {
  // On a screen smaller than the view (a laptop at 150 %), the view scrolls rather than clipping its lower
  // rows; the control that takes the focus is scrolled into sight.
  auto* frame = new QVBoxLayout(owner);
  frame->setContentsMargins(0, 0, 0, 0);
  scroller = named(new QScrollArea(owner), "viewScroller");
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  frame->addWidget(scroller);
  content = named(new QWidget, "viewContent");
  auto* root = new QVBoxLayout(content);
  // Reacts to focus changes anywhere in the application, but scrolls only when the new focus
  // widget lies inside content. The connection is tied to scroller, so it ends when the scroller
  // is destroyed, and the lambda holds its own copies of both pointers.
  QObject::connect(qApp, &QApplication::focusChanged, scroller,
                   [scroller = scroller, content = content](QWidget*, QWidget* now) {
                     if (now && content->isAncestorOf(now)) scroller->ensureWidgetVisible(now);
                   });
  // Top to bottom, as the user reads the view.
  addStockRow(owner, root);
  addPrintOptions(owner, root);
  addPanels(owner, root);
  addTemplateRow(owner, root);
  addNextFreeNote(owner, root);
  addJobRow(owner, root);
  // This must follow every add step, because the tab list reaches into widgets they create, such
  // as the find bars and the start-position box.
  setReadingOrder();
  addGridMenu(owner);
  // With widgetResizable set, content is sized to the viewport and scrollbars appear only when the
  // viewport is smaller than content's minimum size.
  scroller->setWidget(content);
}

void StelvanView::addStockRow(QWidget* owner, QVBoxLayout* root) {
  // List kind, label stock and font.
  auto* top = new QHBoxLayout;
  // The items are in the same order as the stacked panels and as the ListKind cases of panel(), so
  // one index selects the same kind in the combo box, the stack and the panel lookup.
  labelTypeCombo = named(new QComboBox(owner), "cboLabelType");
  labelTypeCombo->addItems(
      {tr("Patients"), tr("Birthday"), tr("Recall"), tr("Insurance Carriers"), tr("Referral Source")});
  labelSizeCombo = named(new QComboBox(owner), "cboLabelSize");
  // Courier New is only requested; QFontInfo reports whether the font actually resolved is
  // fixed-pitch, and if it is not, the system's fixed font is used instead, so every character in
  // the list has the same width.
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::Monospace);
  fixed.setFixedPitch(true);
  if (!QFontInfo(fixed).fixedPitch()) fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  labelSizeCombo->setFont(fixed);
  labelSizeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Room for a stock's maker, number and size; the list shows each line whole, and a wider window
  // gives the box the rest.
  labelSizeCombo->setMinimumContentsLength(40);
  fontButton = named(new QPushButton(tr("Chan&ge Font"), owner), "cmdFont");
  // A stock of the user's own, measured in a dialog; the menu edits or deletes the one chosen.
  newStockButton = named(static_cast<QToolButton*>(new MenuToolButton(owner)), "cmdNewStock");
  newStockButton->setAccessibleDescription(tr("Alt+Down opens Edit This Stock and Delete This Stock"));
  newStockButton->setText(tr("New Stoc&k..."));
  // In this mode a click on the main part of the button triggers it as New Stock, and only the
  // arrow (or the keys MenuToolButton adds) opens the Edit and Delete menu.
  newStockButton->setPopupMode(QToolButton::MenuButtonPopup);
  newStockButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* stockMenu = new QMenu(newStockButton);
  editStockAction = stockMenu->addAction(tr("&Edit This Stock..."));
  editStockAction->setObjectName(QStringLiteral("mnuEditStock"));
  deleteStockAction = stockMenu->addAction(tr("&Delete This Stock"));
  deleteStockAction->setObjectName(QStringLiteral("mnuDeleteStock"));
  newStockButton->setMenu(stockMenu);
  stockFindEdit = named(new QLineEdit(owner), "txtFindStock");
  stockFindEdit->setPlaceholderText(tr("Find stock: 5160, 2.625 x 1, 30"));
  stockFindEdit->setToolTip(tr("Type a maker's number, a label size (2.625 x 1 or 66.7x25.4mm) or labels per sheet"));
  stockFindEdit->setClearButtonEnabled(true);
  stockFindEdit->setAccessibleName(tr("Find stock"));
  stockFindEdit->setMinimumWidth(200);
  // Each caption's &-letter moves the focus to the combo box it names; the size combo's stretch
  // factor of 1 gives it all the row's spare width.
  top->addWidget(caption(tr("Label &Type:"), labelTypeCombo, owner));
  top->addWidget(labelTypeCombo);
  top->addSpacing(12);
  top->addWidget(caption(tr("Label Si&ze:"), labelSizeCombo, owner));
  top->addWidget(labelSizeCombo, 1);
  top->addWidget(stockFindEdit);
  top->addWidget(newStockButton);
  top->addWidget(fontButton);
  root->addLayout(top);
}

void StelvanView::addPrintOptions(QWidget* owner, QVBoxLayout* root) {
  // Print options in one row; the list kinds show the ones that apply.
  printOptions = named(new QWidget(owner), "printOptions");
  printPhoneCheck = named(new QCheckBox(tr("Print P&hone #"), printOptions), "chkPrintPhoneNumber");
  printAccountCheck = named(new QCheckBox(tr("Print &Acct. #"), printOptions), "chkPrintAccountNumber");
  printMnemonicCheck = named(new QCheckBox(tr("Print &Mnemonic"), printOptions), "chkPrintMnemonic");
  lastNameFirstCheck = named(new QCheckBox(tr("Print Last Name First"), printOptions), "chkLastNameFirst");
  excludeAddressCheck = named(new QCheckBox(tr("Exclude Address"), printOptions), "chkExcludeAddress");
  // A patient's account number as a barcode a front-desk scanner reads.
  barcodeChoice = named(new QWidget(printOptions), "barcodeChoice");
  barcodeCombo = named(new QComboBox(barcodeChoice), "cboBarcode");
  // A barcode's position in this list is its combo index: 0 None, 1 Code 128, 2 QR, 3 Data Matrix.
  barcodeCombo->addItems({tr("None"), tr("Code 128"), tr("QR"), tr("Data Matrix")});
  barcodeCombo->setToolTip(
      tr("The account number as a barcode beside or below the label's text; a custom layout draws it "
         "where it names [AccountBarcode], in Code 128 unless another is chosen here"));
  auto* barcodeRow = new QHBoxLayout(barcodeChoice);
  barcodeRow->setContentsMargins(0, 0, 0, 0);
  barcodeRow->addWidget(caption(tr("Barc&ode:"), barcodeCombo, barcodeChoice));
  barcodeRow->addWidget(barcodeCombo);
  auto* options = new QHBoxLayout(printOptions);
  options->setContentsMargins(0, 0, 0, 0);
  options->setSpacing(18);
  // The row puts Exclude Address before Print Last Name First, which is not the order the boxes
  // were created in; setReadingOrder follows the row's order, so Tab moves the same way the eye
  // does.
  for (QCheckBox* box :
       {printPhoneCheck, printAccountCheck, printMnemonicCheck, excludeAddressCheck, lastNameFirstCheck})
    options->addWidget(box);
  options->addWidget(barcodeChoice);
  options->addStretch(1);
  root->addWidget(printOptions);
}

void StelvanView::addPanels(QWidget* owner, QVBoxLayout* root) {
  // The five list-kind panels share one place; one is visible at a time.
  panels = named(new QStackedWidget(owner), "panels");
  patientGrid = gridView("grdPatient", owner);
  patientGrid->setRecordNouns(tr("Patients"), [](int n) { return tr("%Ln patient(s)", nullptr, n); });
  findMethodCombo = named(new QComboBox(owner), "cboFindMethod");
  findMethodCombo->addItems(
      {tr("Patient Number"), tr("Name"), tr("SSN"), tr("Birthday", "find by date of birth"), tr("Phone")});
  // The Find By combo box and its caption go into the patient find bar as its extra widget, and
  // that widget's &F is tied to the method combo box.
  auto* findMethod = new QWidget(owner);
  auto* fm = new QHBoxLayout(findMethod);
  fm->setContentsMargins(0, 0, 0, 0);
  fm->addWidget(caption(tr("&Find By:"), findMethodCombo, findMethod));
  fm->addWidget(findMethodCombo);
  // Five object names, in the order FindBar::Names takes them: the find text, the Find Now button,
  // the result label, Select All and Deselect All.
  patientFind = new FindBar(
      *patientGrid,
      {"txtFindBy", "cmdPatLabFindNow", "lblPatLabFindResult", "cmdSelectAllPatients", "cmdDeselectAllPatients"},
      tr("&Identifier:"), tr("No patient matches"), findMethod, owner);
  patientPanel = gridPanel("fraPatients", tr("Patient Label Settings:"), patientFind, patientGrid, owner);

  birthdayPanel = named(new QGroupBox(tr("Birthday Label Settings:"), owner), "fraBirthday");
  {
    // Row 0 holds the month and Print Date of Birth (column 2 stays empty); rows 1 and 2 hold the
    // year range, and column 4 takes the spare width. Rows 3 to 5 span all five columns, and row
    // 5, the grid, takes the spare height.
    auto* g = new QGridLayout(birthdayPanel);
    // Only the month is shown, but the picker still holds a full date, with this year's year from
    // its starting value.
    birthdayMonthEdit = datePicker("dtpMonth", QStringLiteral("MMMM"), birthdayPanel);
    printBirthDateCheck = named(new QCheckBox(tr("Print Date of &Birth"), birthdayPanel), "chkPrintDOB");
    withinYearsCheck = named(new QCheckBox(tr("&Within Years:"), birthdayPanel), "chkWithinYears");
    firstYearEdit = datePicker("dtpYear1", QStringLiteral("yyyy"), birthdayPanel);
    lastYearEdit = datePicker("dtpYear2", QStringLiteral("yyyy"), birthdayPanel);
    g->addWidget(caption(tr("&Month:"), birthdayMonthEdit, birthdayPanel), 0, 0);
    g->addWidget(birthdayMonthEdit, 0, 1);
    g->addWidget(printBirthDateCheck, 0, 3);
    g->addWidget(withinYearsCheck, 1, 0);
    g->addWidget(caption(tr("&Start Year:"), firstYearEdit, birthdayPanel), 1, 1);
    g->addWidget(firstYearEdit, 1, 2);
    g->addWidget(caption(tr("&End Year:"), lastYearEdit, birthdayPanel), 2, 1);
    g->addWidget(lastYearEdit, 2, 2);
    g->setColumnStretch(4, 1);
    birthdayList = monthList("grdBirthdays",
                             {"txtFindBirthday", "cmdBirthdayFindNow", "lblBirthdayFindResult", "cmdSelectAllBirthdays",
                              "cmdDeselectAllBirthdays"},
                             "lblBirthdayCount", birthdayPanel);
    g->addWidget(birthdayList.count, 3, 0, 1, 5);
    g->addWidget(birthdayList.find, 4, 0, 1, 5);
    g->addWidget(birthdayList.grid, 5, 0, 1, 5);
    g->setRowStretch(5, 1);
  }

  recallPanel = named(new QGroupBox(tr("Recall Notice Label Settings:"), owner), "fraRecall");
  {
    auto* g = new QGridLayout(recallPanel);
    // Month and year together; stepping the month past December moves on to January of the next
    // year, through MonthStepper.
    recallMonthEdit = datePicker("dtpRecallDate", QStringLiteral("MMMM yyyy"), recallPanel);
    clearRecallCheck = named(new QCheckBox(tr("&Clear Recall Date"), recallPanel), "chkClearDate");
    // Every clearing is journalled, so one made by mistake can be put back.
    restoreRecallsButton = named(new QPushButton(tr("R&estore Recall Dates..."), recallPanel), "cmdRestoreRecalls");
    g->addWidget(caption(tr("&Date:"), recallMonthEdit, recallPanel), 0, 0);
    g->addWidget(recallMonthEdit, 0, 1);
    g->addWidget(clearRecallCheck, 1, 1);
    g->addWidget(restoreRecallsButton, 2, 1);
    g->setColumnStretch(2, 1);
    recallList = monthList(
        "grdRecalls",
        {"txtFindRecall", "cmdRecallFindNow", "lblRecallFindResult", "cmdSelectAllRecalls", "cmdDeselectAllRecalls"},
        "lblRecallCount", recallPanel);
    g->addWidget(recallList.count, 3, 0, 1, 3);
    g->addWidget(recallList.find, 4, 0, 1, 3);
    g->addWidget(recallList.grid, 5, 0, 1, 3);
    g->setRowStretch(5, 1);
  }

  carrierGrid = gridView("grdCarriers", owner);
  carrierGrid->setRecordNouns(tr("Carriers"), [](int n) { return tr("%Ln carrier(s)", nullptr, n); });
  carrierFind = new FindBar(
      *carrierGrid,
      {"txtFindByCarrier", "cmdInsCarFindNow", "lblInsCarFindResult", "cmdSelectAllCarriers", "cmdDeselectAllCarriers"},
      tr("&Find By Carrier Name:"), tr("No carrier matches"), nullptr, owner);
  carrierPanel = gridPanel("fraInsurance", tr("Insurance Carrier Label Settings:"), carrierFind, carrierGrid, owner);

  referralGrid = gridView("grdReferrals", owner);
  referralGrid->setRecordNouns(tr("Referral sources"), [](int n) { return tr("%Ln referral source(s)", nullptr, n); });
  referralFind = new FindBar(*referralGrid,
                             {"txtFindByReferralName", "cmdRefSrcFindNow", "lblRefSrcFindResult",
                              "cmdSelectAllReferrals", "CmdDeselectAllReferrals"},
                             tr("&Find By Referral Name:"), tr("No referral source matches"), nullptr, owner);
  referralPanel = gridPanel("fraReferral", tr("Referral Sources Label Settings:"), referralFind, referralGrid, owner);

  // In the order of the list kinds, so a kind's index is its panel's.
  for (QGroupBox* p : {patientPanel, birthdayPanel, recallPanel, carrierPanel, referralPanel}) panels->addWidget(p);
  // The stretch factor of 1 gives the panels all the spare height of the view, and the rows above
  // and below keep their natural height.
  root->addWidget(panels, 1);
}

void StelvanView::addTemplateRow(QWidget* owner, QVBoxLayout* root) {
  // Custom template.
  auto* custom = new QHBoxLayout;
  useTemplateCheck = named(new QCheckBox(tr("&Use Custom Layout"), owner), "chkCustom");
  templateEdit = named(new QLineEdit(owner), "txtCustom");
  browseTemplateButton = named(new QPushButton(QStringLiteral("..."), owner), "cmdBrowseForTemplate");
  browseTemplateButton->setMaximumWidth(32);
  browseTemplateButton->setAccessibleName(tr("Choose the custom layout file"));
  templateEdit->setAccessibleName(tr("Custom layout file"));
  editTemplateButton = named(new QPushButton(tr("Edit"), owner), "cmdEditTemplate");
  resetTemplateButton = named(new QPushButton(tr("Reset"), owner), "cmdResetCustom");
  resetTemplateButton->setToolTip(tr("Reset to default custom layout."));
  custom->addWidget(useTemplateCheck);
  // The file path field's stretch factor of 1 gives it the row's spare width; the browse button is
  // held to 32 pixels.
  custom->addWidget(templateEdit, 1);
  custom->addWidget(browseTemplateButton);
  custom->addWidget(editTemplateButton);
  custom->addWidget(resetTemplateButton);
  root->addLayout(custom);
}

void StelvanView::addNextFreeNote(QWidget* owner, QVBoxLayout* root) {
  // The note that offers the rest of a partly used sheet.
  auto* nextFree = new QHBoxLayout;
  nextFreeNote = named(new QLabel(owner), "lblNextFree");
  dismissNextFreeButton = named(new QToolButton(owner), "cmdDismissNextFree");
  // The button shows a single cross character; the note and the button start hidden and stay so
  // until other code shows them.
  dismissNextFreeButton->setText(QStringLiteral("\u2715"));
  dismissNextFreeButton->setAutoRaise(true);
  dismissNextFreeButton->setToolTip(tr("Start on a new sheet instead"));
  dismissNextFreeButton->setAccessibleName(tr("Start on a new sheet instead"));
  nextFree->addWidget(nextFreeNote);
  nextFree->addWidget(dismissNextFreeButton);
  nextFree->addStretch(1);
  nextFreeNote->hide();
  dismissNextFreeButton->hide();
  root->addLayout(nextFree);
}

void StelvanView::addJobRow(QWidget* owner, QVBoxLayout* root) {
  // Start position, copies and the job buttons.
  auto* bottom = new QHBoxLayout;
  start = named(new StartPositionBox(owner), "startPosition");
  bottom->addWidget(start);
  bottom->addStretch(1);
  jobNote = named(new QLabel(owner), "lblJobDone");
  jobNote->setWordWrap(true);
  jobNote->hide();
  // The spare width is split 1 to 2 between the empty stretch and the job note, which wraps its
  // text rather than widening the row; the note starts hidden.
  bottom->addWidget(jobNote, 2);
  previewButton = named(new QPushButton(tr("Displa&y"), owner), "cmdPreview");
  printButton = named(new QPushButton(tr("&Print"), owner), "cmdPrint");
  calibrateButton = named(new QPushButton(tr("Calib&rate..."), owner), "cmdCalibrate");
  calibrateButton->setToolTip(tr("Put right how far a printer moves what it prints"));
  historyButton = named(new QPushButton(tr("Label History..."), owner), "cmdLabelHistory");
  // Every letter of its caption is another control's already; Tab reaches it beside Calibrate.
  historyButton->setToolTip(tr("Who printed or exported which labels, when and where"));
  closeButton = named(new QToolButton(owner), "cmdClose");
  // The theme's back icon is used when the desktop theme has one, otherwise the style's standard
  // back arrow.
  closeButton->setIcon(
      QIcon::fromTheme(QStringLiteral("go-previous"), owner->style()->standardIcon(QStyle::SP_ArrowBack)));
  closeButton->setToolTip(tr("Go back to main menu (Alt+1)."));
  closeButton->setAccessibleName(tr("Go back to main menu"));
  closeButton->setAutoRaise(true);
  bottom->addWidget(previewButton);
  bottom->addWidget(printButton);
  bottom->addWidget(calibrateButton);
  bottom->addWidget(historyButton);
  bottom->addWidget(closeButton);
  root->addLayout(bottom);
}

void StelvanView::setReadingOrder() {
  // Tab follows the reading order: left to right, top to bottom, whichever panel is shown.
  const QList<QWidget*> reading = {labelTypeCombo,
                                   labelSizeCombo,
                                   stockFindEdit,
                                   newStockButton,
                                   fontButton,
                                   printPhoneCheck,
                                   printAccountCheck,
                                   printMnemonicCheck,
                                   excludeAddressCheck,
                                   lastNameFirstCheck,
                                   barcodeCombo,
                                   findMethodCombo,
                                   patientFind->edit(),
                                   patientFind->findButton(),
                                   patientFind->selectAllButton(),
                                   patientFind->deselectAllButton(),
                                   patientGrid,
                                   birthdayMonthEdit,
                                   printBirthDateCheck,
                                   withinYearsCheck,
                                   firstYearEdit,
                                   lastYearEdit,
                                   birthdayList.find->edit(),
                                   birthdayList.find->findButton(),
                                   birthdayList.find->selectAllButton(),
                                   birthdayList.find->deselectAllButton(),
                                   birthdayList.grid,
                                   recallMonthEdit,
                                   clearRecallCheck,
                                   restoreRecallsButton,
                                   recallList.find->edit(),
                                   recallList.find->findButton(),
                                   recallList.find->selectAllButton(),
                                   recallList.find->deselectAllButton(),
                                   recallList.grid,
                                   carrierFind->edit(),
                                   carrierFind->findButton(),
                                   carrierFind->selectAllButton(),
                                   carrierFind->deselectAllButton(),
                                   carrierGrid,
                                   referralFind->edit(),
                                   referralFind->findButton(),
                                   referralFind->selectAllButton(),
                                   referralFind->deselectAllButton(),
                                   referralGrid,
                                   useTemplateCheck,
                                   templateEdit,
                                   browseTemplateButton,
                                   editTemplateButton,
                                   resetTemplateButton,
                                   start->startingPointCheck(),
                                   start->rowEdit(),
                                   start->columnEdit(),
                                   start->copiesEdit(),
                                   previewButton,
                                   printButton,
                                   calibrateButton,
                                   historyButton,
                                   closeButton};
  // Starting at 1 links each widget to the one before it, so n widgets need n−1 calls. Widgets on
  // the panels that are not shown cannot take the focus, so Tab passes over them.
  for (qsizetype i = 1; i < reading.size(); ++i) QWidget::setTabOrder(reading[i - 1], reading[i]);
}

// The popup is parented to owner rather than placed in a layout. The local helper adds an action
// and names it, and the Expand/Collapse submenu is named on its own because it is a QMenu, not an
// action.
void StelvanView::addGridMenu(QWidget* owner) {
  gridMenu = named(new QMenu(owner), "mnuPopGrid");
  auto action = [](QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  showFieldsAction = action(gridMenu, "mnuPopShow", tr("Show Fields..."));
  sortAction = action(gridMenu, "mnuPopSort", tr("Sort..."));
  groupByAction = action(gridMenu, "mnuPopGroupBy", tr("Group By..."));
  formatViewAction = action(gridMenu, "mnuPopFormatView", tr("Format View..."));
  expandCollapseMenu = gridMenu->addMenu(tr("Expand/Collapse Groups"));
  expandCollapseMenu->setObjectName(QStringLiteral("mnuPopExCol"));
  collapseAllAction = action(expandCollapseMenu, "mnuPopColAll", tr("Collapse All"));
  expandAllAction = action(expandCollapseMenu, "mnuPopExAll", tr("Expand All"));
  // The only checkable entry, so its tick holds an on/off state between openings of the menu; a
  // separator sets Restore Default Layout apart at the end.
  showFullSsnAction = action(gridMenu, "mnuShowFullSSN", tr("Show Full SSN"));
  showFullSsnAction->setCheckable(true);
  gridMenu->addSeparator();
  restoreDefaultLayoutAction = action(gridMenu, "mnuRestoreDefaultLayout", tr("Restore Default Layout"));
}

// The switch covers all five kinds; the final return gives the patient panel for any value outside
// the enum, such as a cast from an out-of-range index.
QGroupBox* StelvanView::panel(ListKind kind) const {
  switch (kind) {
    case ListKind::Patients:
      return patientPanel;
    case ListKind::Birthday:
      return birthdayPanel;
    case ListKind::Recall:
      return recallPanel;
    case ListKind::Carriers:
      return carrierPanel;
    case ListKind::Referrals:
      return referralPanel;
  }
  return patientPanel;
}

}  // namespace stelvan
