#pragma once
// The elements of the label view, created once with their captions and
// names; the component wires their behaviour.

#include "labels/LabelJob.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QMenu;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace stelvan {

class RecordGrid;
class SheetDiagram;

// Two stacked arrow buttons beside a text box.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent);
  QToolButton* up;
  QToolButton* down;
};

struct StelvanView {
  explicit StelvanView(QWidget* owner);

  QComboBox* cboLabelType;
  QComboBox* cboLabelSize;
  QLineEdit* txtFindStock;  // narrows the stocks by number, size or count as the user types
  QPushButton* cmdFont;

  QWidget* printOptions;
  QCheckBox* chkPrintPhoneNumber;
  QCheckBox* chkPrintAccountNumber;
  QCheckBox* chkPrintMnemonic;
  QCheckBox* chkLastNameFirst;
  QCheckBox* chkExcludeAddress;

  QGroupBox* fraPatients;
  QGroupBox* fraBirthday;
  QGroupBox* fraRecall;
  QGroupBox* fraInsurance;
  QGroupBox* fraReferral;

  RecordGrid* grdPatient;
  QComboBox* cboFindMethod;
  QLineEdit* txtFindBy;
  QPushButton* cmdPatLabFindNow;
  QLabel* lblPatLabFindResult;
  QPushButton* cmdSelectAllPatients;
  QPushButton* cmdDeselectAllPatients;

  QDateEdit* dtpMonth;
  QCheckBox* chkPrintDOB;
  QCheckBox* chkWithinYears;
  QDateEdit* dtpYear1;
  QDateEdit* dtpYear2;

  QDateEdit* dtpRecallDate;
  QCheckBox* chkClearDate;

  RecordGrid* grdCarriers;
  QLineEdit* txtFindByCarrier;
  QPushButton* cmdInsCarFindNow;
  QLabel* lblInsCarFindResult;
  QPushButton* cmdSelectAllCarriers;
  QPushButton* cmdDeselectAllCarriers;

  RecordGrid* grdReferrals;
  QLineEdit* txtFindByReferralName;
  QPushButton* cmdRefSrcFindNow;
  QLabel* lblRefSrcFindResult;
  QPushButton* cmdSelectAllReferrals;
  QPushButton* CmdDeselectAllReferrals;

  QCheckBox* chkCustom;
  QLineEdit* txtCustom;
  QPushButton* cmdBrowseForTemplate;
  QPushButton* cmdEditTemplate;
  QPushButton* cmdResetCustom;

  QCheckBox* chkStartingPoint;
  QLineEdit* txtStartRow;
  UpDown* updStartRow;
  QLineEdit* txtStartCol;
  UpDown* updStartCol;
  SheetDiagram* sheetStart;  // click the first free label
  QLabel* lblNextFree;       // "Continue on the partly used sheet at row 4, column 2"
  QToolButton* cmdDismissNextFree;
  QLineEdit* txtCopies;
  UpDown* updCopies;

  QPushButton* cmdPreview;
  QPushButton* cmdPrint;
  QPushButton* cmdCalibrate;
  QToolButton* cmdClose;
  QTextEdit* rtfBox;

  QGroupBox* panel(ListKind kind) const;
  QMenu* mnuPopGrid;
  QAction* mnuPopShow;
  QAction* mnuPopSort;
  QAction* mnuPopGroupBy;
  QAction* mnuPopFormatView;
  QMenu* mnuPopExCol;
  QAction* mnuPopColAll;
  QAction* mnuPopExAll;
  QAction* mnuRestoreDefaultLayout;
};

}  // namespace stelvan
