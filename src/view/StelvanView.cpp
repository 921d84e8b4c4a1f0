#include "view/StelvanView.h"

#include "grid/RecordGrid.h"
#include "view/SheetDiagram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace stelvan {
namespace {

template <typename W>
W* named(W* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// Says beside a find box when nothing matched; empty otherwise.
QLabel* findResultLabel(const char* name, QWidget* parent) {
  auto* label = named(new QLabel(parent), name);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(0xb0, 0x30, 0x20));
  label->setPalette(p);
  return label;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

QDateEdit* datePicker(const char* name, const QString& format, QWidget* parent) {
  auto* picker = named(new QDateEdit(parent), name);
  picker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
  picker->setDate(QDate(2000, 7, 11));
  picker->setDisplayFormat(format);
  // Months and years are stepped or typed; no day grid opens on a date nobody picks by day.
  picker->setCalendarPopup(false);
  return picker;
}

RecordGrid* gridView(const char* name, QWidget* parent) {
  auto* grid = named(new RecordGrid(parent), name);
  grid->setMinimumHeight(160);
  return grid;
}

// The find row and the select buttons that every grid panel carries.
QGroupBox* gridPanel(const char* name, const QString& title, RecordGrid* grid, QWidget* findBy, QWidget* findLabelBuddy,
                     const QString& findCaption, QPushButton* findNow, QLabel* findResult, QPushButton* selectAll,
                     QPushButton* deselectAll, QWidget* extraFirst, QWidget* parent) {
  auto* panel = named(new QGroupBox(title, parent), name);
  auto* layout = new QVBoxLayout(panel);
  auto* find = new QHBoxLayout;
  if (extraFirst) find->addWidget(extraFirst);
  find->addWidget(caption(findCaption, findLabelBuddy, panel));
  find->addWidget(findBy, 1);
  find->addWidget(findNow);
  find->addWidget(findResult);
  find->addSpacing(12);
  find->addWidget(selectAll);
  find->addWidget(deselectAll);
  layout->addLayout(find);
  layout->addWidget(grid, 1);
  findNow->setDefault(true);
  return panel;
}

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setFixedSize(16, 11);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
}

StelvanView::StelvanView(QWidget* owner) {
  auto* root = new QVBoxLayout(owner);

  // List kind, label stock and font.
  auto* top = new QHBoxLayout;
  cboLabelType = named(new QComboBox(owner), "cboLabelType");
  cboLabelType->addItems({QStringLiteral("Patients"), QStringLiteral("Birthday"), QStringLiteral("Recall"),
                          QStringLiteral("Insurance Carriers"), QStringLiteral("Referral Source")});
  cboLabelSize = named(new QComboBox(owner), "cboLabelSize");
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::Monospace);
  fixed.setFixedPitch(true);
  if (!QFontInfo(fixed).fixedPitch()) fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  cboLabelSize->setFont(fixed);
  cboLabelSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cboLabelSize->setMinimumContentsLength(60);
  cmdFont = named(new QPushButton(QStringLiteral("&Change Font"), owner), "cmdFont");
  txtFindStock = named(new QLineEdit(owner), "txtFindStock");
  txtFindStock->setPlaceholderText(QStringLiteral("Find stock: 5160, 2.625 x 1, 30"));
  txtFindStock->setToolTip(
      QStringLiteral("Type a maker's number, a label size (2.625 x 1 or 66.7x25.4mm) or labels per sheet"));
  txtFindStock->setClearButtonEnabled(true);
  txtFindStock->setMinimumWidth(200);
  top->addWidget(caption(QStringLiteral("Label &Type:"), cboLabelType, owner));
  top->addWidget(cboLabelType);
  top->addSpacing(12);
  top->addWidget(caption(QStringLiteral("Label &Size:"), cboLabelSize, owner));
  top->addWidget(cboLabelSize, 1);
  top->addWidget(txtFindStock);
  top->addWidget(cmdFont);
  root->addLayout(top);

  // Print options in one row; the list kinds show the ones that apply.
  printOptions = named(new QWidget(owner), "printOptions");
  chkPrintPhoneNumber = named(new QCheckBox(QStringLiteral("&Print Phone #"), printOptions), "chkPrintPhoneNumber");
  chkPrintAccountNumber = named(new QCheckBox(QStringLiteral("Print &Acct. #"), printOptions), "chkPrintAccountNumber");
  chkPrintMnemonic = named(new QCheckBox(QStringLiteral("Print &Mnemonic"), printOptions), "chkPrintMnemonic");
  chkLastNameFirst = named(new QCheckBox(QStringLiteral("Print Last Name First"), printOptions), "chkLastNameFirst");
  chkExcludeAddress = named(new QCheckBox(QStringLiteral("Exclude Address"), printOptions), "chkExcludeAddress");
  auto* options = new QHBoxLayout(printOptions);
  options->setContentsMargins(0, 0, 0, 0);
  options->setSpacing(18);
  for (QCheckBox* box :
       {chkPrintPhoneNumber, chkPrintAccountNumber, chkPrintMnemonic, chkExcludeAddress, chkLastNameFirst})
    options->addWidget(box);
  options->addStretch(1);
  root->addWidget(printOptions);

  // The five list-kind panels share one place; one is visible at a time.
  auto* panels = new QGridLayout;
  grdPatient = gridView("grdPatient", owner);
  cboFindMethod = named(new QComboBox(owner), "cboFindMethod");
  cboFindMethod->addItems({QStringLiteral("Patient Number"), QStringLiteral("Name"), QStringLiteral("SSN"),
                           QStringLiteral("Birthday"), QStringLiteral("Phone")});
  txtFindBy = named(new QLineEdit(owner), "txtFindBy");
  cmdPatLabFindNow = named(new QPushButton(QStringLiteral("Find Now"), owner), "cmdPatLabFindNow");
  cmdSelectAllPatients = named(new QPushButton(QStringLiteral("Select &All"), owner), "cmdSelectAllPatients");
  cmdDeselectAllPatients = named(new QPushButton(QStringLiteral("D&eselect All"), owner), "cmdDeselectAllPatients");
  auto* findMethod = new QWidget(owner);
  auto* fm = new QHBoxLayout(findMethod);
  fm->setContentsMargins(0, 0, 0, 0);
  fm->addWidget(caption(QStringLiteral("&Find By:"), cboFindMethod, findMethod));
  fm->addWidget(cboFindMethod);
  fraPatients = gridPanel("fraPatients", QStringLiteral("Patient Label Settings:"), grdPatient, txtFindBy, txtFindBy,
                          QStringLiteral("&Identifier:"), cmdPatLabFindNow,
                          lblPatLabFindResult = findResultLabel("lblPatLabFindResult", owner), cmdSelectAllPatients,
                          cmdDeselectAllPatients, findMethod, owner);

  fraBirthday = named(new QGroupBox(QStringLiteral("Birthday Label Settings:"), owner), "fraBirthday");
  {
    auto* g = new QGridLayout(fraBirthday);
    dtpMonth = datePicker("dtpMonth", QStringLiteral("MMMM"), fraBirthday);
    chkPrintDOB = named(new QCheckBox(QStringLiteral("Print Date of &Birth"), fraBirthday), "chkPrintDOB");
    chkWithinYears = named(new QCheckBox(QStringLiteral("&Within Years:"), fraBirthday), "chkWithinYears");
    dtpYear1 = datePicker("dtpYear1", QStringLiteral("yyyy"), fraBirthday);
    dtpYear2 = datePicker("dtpYear2", QStringLiteral("yyyy"), fraBirthday);
    g->addWidget(caption(QStringLiteral("&Month:"), dtpMonth, fraBirthday), 0, 0);
    g->addWidget(dtpMonth, 0, 1);
    g->addWidget(chkPrintDOB, 0, 3);
    g->addWidget(chkWithinYears, 1, 0);
    g->addWidget(caption(QStringLiteral("&Start Year:"), dtpYear1, fraBirthday), 1, 1);
    g->addWidget(dtpYear1, 1, 2);
    g->addWidget(caption(QStringLiteral("&End Year:"), dtpYear2, fraBirthday), 2, 1);
    g->addWidget(dtpYear2, 2, 2);
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);
  }

  fraRecall = named(new QGroupBox(QStringLiteral("Recall Notice Label Settings:"), owner), "fraRecall");
  {
    auto* g = new QGridLayout(fraRecall);
    dtpRecallDate = datePicker("dtpRecallDate", QStringLiteral("MMMM yyyy"), fraRecall);
    chkClearDate = named(new QCheckBox(QStringLiteral("&Clear Recall Date"), fraRecall), "chkClearDate");
    g->addWidget(caption(QStringLiteral("&Date:"), dtpRecallDate, fraRecall), 0, 0);
    g->addWidget(dtpRecallDate, 0, 1);
    g->addWidget(chkClearDate, 1, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(2, 1);
  }

  grdCarriers = gridView("grdCarriers", owner);
  txtFindByCarrier = named(new QLineEdit(owner), "txtFindByCarrier");
  cmdInsCarFindNow = named(new QPushButton(QStringLiteral("Find Now"), owner), "cmdInsCarFindNow");
  cmdSelectAllCarriers = named(new QPushButton(QStringLiteral("Select &All"), owner), "cmdSelectAllCarriers");
  cmdDeselectAllCarriers = named(new QPushButton(QStringLiteral("D&eselect All"), owner), "cmdDeselectAllCarriers");
  fraInsurance = gridPanel("fraInsurance", QStringLiteral("Insurance Carrier Label Settings:"), grdCarriers,
                           txtFindByCarrier, txtFindByCarrier, QStringLiteral("&Find By Carrient Name:"),
                           cmdInsCarFindNow, lblInsCarFindResult = findResultLabel("lblInsCarFindResult", owner),
                           cmdSelectAllCarriers, cmdDeselectAllCarriers, nullptr, owner);

  grdReferrals = gridView("grdReferrals", owner);
  txtFindByReferralName = named(new QLineEdit(owner), "txtFindByReferralName");
  cmdRefSrcFindNow = named(new QPushButton(QStringLiteral("Find Now"), owner), "cmdRefSrcFindNow");
  cmdSelectAllReferrals = named(new QPushButton(QStringLiteral("Select &All"), owner), "cmdSelectAllReferrals");
  CmdDeselectAllReferrals = named(new QPushButton(QStringLiteral("D&eselect All"), owner), "CmdDeselectAllReferrals");
  fraReferral = gridPanel("fraReferral", QStringLiteral("Referral Sources Label Settings:"), grdReferrals,
                          txtFindByReferralName, txtFindByReferralName, QStringLiteral("&Find By Referral Name:"),
                          cmdRefSrcFindNow, lblRefSrcFindResult = findResultLabel("lblRefSrcFindResult", owner),
                          cmdSelectAllReferrals, CmdDeselectAllReferrals, nullptr, owner);

  for (QGroupBox* p : {fraPatients, fraBirthday, fraRecall, fraInsurance, fraReferral}) panels->addWidget(p, 0, 0);
  root->addLayout(panels, 1);

  // Custom template.
  auto* custom = new QHBoxLayout;
  chkCustom = named(new QCheckBox(QStringLiteral("Use Custom Layout"), owner), "chkCustom");
  txtCustom = named(new QLineEdit(owner), "txtCustom");
  cmdBrowseForTemplate = named(new QPushButton(QStringLiteral("..."), owner), "cmdBrowseForTemplate");
  cmdBrowseForTemplate->setMaximumWidth(32);
  cmdEditTemplate = named(new QPushButton(QStringLiteral("Edit"), owner), "cmdEditTemplate");
  cmdResetCustom = named(new QPushButton(QStringLiteral("Reset"), owner), "cmdResetCustom");
  cmdResetCustom->setToolTip(QStringLiteral("Reset to default custom layout."));
  custom->addWidget(chkCustom);
  custom->addWidget(txtCustom, 1);
  custom->addWidget(cmdBrowseForTemplate);
  custom->addWidget(cmdEditTemplate);
  custom->addWidget(cmdResetCustom);
  root->addLayout(custom);

  // The note that offers the rest of a partly used sheet.
  auto* nextFree = new QHBoxLayout;
  lblNextFree = named(new QLabel(owner), "lblNextFree");
  cmdDismissNextFree = named(new QToolButton(owner), "cmdDismissNextFree");
  cmdDismissNextFree->setText(QStringLiteral("\u2715"));
  cmdDismissNextFree->setAutoRaise(true);
  cmdDismissNextFree->setToolTip(QStringLiteral("Start on a new sheet instead"));
  nextFree->addWidget(lblNextFree);
  nextFree->addWidget(cmdDismissNextFree);
  nextFree->addStretch(1);
  lblNextFree->hide();
  cmdDismissNextFree->hide();
  root->addLayout(nextFree);

  // Start position, copies and the job buttons.
  auto* bottom = new QHBoxLayout;
  chkStartingPoint = named(new QCheckBox(QStringLiteral("Set Starting Point"), owner), "chkStartingPoint");
  bottom->addWidget(chkStartingPoint);
  auto addStepper = [&](const QString& text, const char* boxName, const char* updName, QLineEdit*& box, UpDown*& upd) {
    box = named(new QLineEdit(QStringLiteral("1"), owner), boxName);
    box->setMaximumWidth(44);
    box->setAlignment(Qt::AlignRight);
    upd = named(new UpDown(owner), updName);
    bottom->addWidget(caption(text, box, owner));
    bottom->addWidget(box);
    bottom->addWidget(upd);
    bottom->addSpacing(8);
  };
  addStepper(QStringLiteral("Row:"), "txtStartRow", "updStartRow", txtStartRow, updStartRow);
  addStepper(QStringLiteral("Col:"), "txtStartCol", "updStartCol", txtStartCol, updStartCol);
  sheetStart = named(new SheetDiagram(owner), "sheetStart");
  bottom->addWidget(sheetStart);
  bottom->addSpacing(8);
  addStepper(QStringLiteral("Copies:"), "txtCopies", "updCopies", txtCopies, updCopies);
  bottom->addStretch(1);
  cmdPreview = named(new QPushButton(QStringLiteral("Displa&y"), owner), "cmdPreview");
  cmdPrint = named(new QPushButton(QStringLiteral("&Print"), owner), "cmdPrint");
  cmdCalibrate = named(new QPushButton(QStringLiteral("Calib&rate..."), owner), "cmdCalibrate");
  cmdCalibrate->setToolTip(QStringLiteral("Put right how far a printer moves what it prints"));
  cmdClose = named(new QToolButton(owner), "cmdClose");
  cmdClose->setIcon(owner->style()->standardIcon(QStyle::SP_ArrowBack));
  cmdClose->setToolTip(QStringLiteral("Go back to main menu (Alt+1)."));
  cmdClose->setAutoRaise(true);
  bottom->addWidget(cmdPreview);
  bottom->addWidget(cmdPrint);
  bottom->addWidget(cmdCalibrate);
  bottom->addWidget(cmdClose);
  root->addLayout(bottom);

  // Tab follows the reading order: left to right, top to bottom, whichever panel is shown.
  const QList<QWidget*> reading = {cboLabelType,
                                   cboLabelSize,
                                   txtFindStock,
                                   cmdFont,
                                   chkPrintPhoneNumber,
                                   chkPrintAccountNumber,
                                   chkPrintMnemonic,
                                   chkExcludeAddress,
                                   chkLastNameFirst,
                                   cboFindMethod,
                                   txtFindBy,
                                   cmdPatLabFindNow,
                                   cmdSelectAllPatients,
                                   cmdDeselectAllPatients,
                                   grdPatient,
                                   dtpMonth,
                                   chkPrintDOB,
                                   chkWithinYears,
                                   dtpYear1,
                                   dtpYear2,
                                   dtpRecallDate,
                                   chkClearDate,
                                   txtFindByCarrier,
                                   cmdInsCarFindNow,
                                   cmdSelectAllCarriers,
                                   cmdDeselectAllCarriers,
                                   grdCarriers,
                                   txtFindByReferralName,
                                   cmdRefSrcFindNow,
                                   cmdSelectAllReferrals,
                                   CmdDeselectAllReferrals,
                                   grdReferrals,
                                   chkCustom,
                                   txtCustom,
                                   cmdBrowseForTemplate,
                                   cmdEditTemplate,
                                   cmdResetCustom,
                                   chkStartingPoint,
                                   txtStartRow,
                                   txtStartCol,
                                   txtCopies,
                                   cmdPreview,
                                   cmdPrint,
                                   cmdCalibrate,
                                   cmdClose};
  for (qsizetype i = 1; i < reading.size(); ++i) QWidget::setTabOrder(reading[i - 1], reading[i]);

  rtfBox = named(new QTextEdit(owner), "rtfBox");
  rtfBox->hide();

  mnuPopGrid = named(new QMenu(owner), "mnuPopGrid");
  auto action = [this](QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
  };
  mnuPopShow = action(mnuPopGrid, "mnuPopShow", QStringLiteral("Show Fields..."));
  mnuPopSort = action(mnuPopGrid, "mnuPopSort", QStringLiteral("Sort..."));
  mnuPopGroupBy = action(mnuPopGrid, "mnuPopGroupBy", QStringLiteral("Group By..."));
  mnuPopFormatView = action(mnuPopGrid, "mnuPopFormatView", QStringLiteral("Format View..."));
  mnuPopExCol = mnuPopGrid->addMenu(QStringLiteral("Expand/Collapse Groups"));
  mnuPopExCol->setObjectName(QStringLiteral("mnuPopExCol"));
  mnuPopColAll = action(mnuPopExCol, "mnuPopColAll", QStringLiteral("Collapse All"));
  mnuPopExAll = action(mnuPopExCol, "mnuPopExAll", QStringLiteral("Expand All"));
  mnuPopGrid->addSeparator();
  mnuRestoreDefaultLayout = action(mnuPopGrid, "mnuRestoreDefaultLayout", QStringLiteral("Restore Default Layout"));
}

QGroupBox* StelvanView::panel(ListKind kind) const {
  switch (kind) {
    case ListKind::Patients:
      return fraPatients;
    case ListKind::Birthday:
      return fraBirthday;
    case ListKind::Recall:
      return fraRecall;
    case ListKind::Carriers:
      return fraInsurance;
    case ListKind::Referrals:
      return fraReferral;
  }
  return fraPatients;
}

}  // namespace stelvan
