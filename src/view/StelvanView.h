#pragma once
// The elements of the label view, created once with their captions and
// names; the component wires their behaviour.

#include "labels/LabelJob.h"
#include "view/FindBar.h"

#include <QCoreApplication>
#include <QWidget>

class QAction;
class QCheckBox;
class QMenu;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QScrollArea;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace stelvan {

class RecordGrid;
class StartPositionBox;

struct StelvanView {
  Q_DECLARE_TR_FUNCTIONS(StelvanView)

 public:
  explicit StelvanView(QWidget* owner);

  QScrollArea* scroller;  // the view scrolls where the screen is smaller than it
  QWidget* content;       // every control but the grids' menus

  QComboBox* labelTypeCombo;
  QComboBox* labelSizeCombo;
  QLineEdit* stockFindEdit;  // narrows the stocks by number, size or count as the user types
  QPushButton* fontButton;

  QWidget* printOptions;
  QCheckBox* printPhoneCheck;
  QCheckBox* printAccountCheck;
  QCheckBox* printMnemonicCheck;
  QCheckBox* lastNameFirstCheck;
  QCheckBox* excludeAddressCheck;

  QGroupBox* patientPanel;
  QGroupBox* birthdayPanel;
  QGroupBox* recallPanel;
  QGroupBox* carrierPanel;
  QGroupBox* referralPanel;

  // One panel per list kind, one shown at a time.
  QStackedWidget* panels;

  RecordGrid* patientGrid;
  QComboBox* findMethodCombo;
  FindBar* patientFind;

  QDateEdit* birthdayMonthEdit;
  QCheckBox* printBirthDateCheck;
  QCheckBox* withinYearsCheck;
  QDateEdit* firstYearEdit;
  QDateEdit* lastYearEdit;

  QDateEdit* recallMonthEdit;
  QToolButton* newStockButton;
  QWidget* barcodeChoice;
  QComboBox* barcodeCombo;  // None, Code 128, QR, Data Matrix
  QAction* editStockAction;
  QAction* deleteStockAction;
  QCheckBox* clearRecallCheck;
  QPushButton* restoreRecallsButton;
  // A month's patients: how many, the find row and the grid.
  struct MonthList {
    QLabel* count = nullptr;
    FindBar* find = nullptr;
    RecordGrid* grid = nullptr;
  };
  MonthList birthdayList, recallList;

  RecordGrid* carrierGrid;
  FindBar* carrierFind;

  RecordGrid* referralGrid;
  FindBar* referralFind;

  QCheckBox* useTemplateCheck;
  QLineEdit* templateEdit;
  QPushButton* browseTemplateButton;
  QPushButton* editTemplateButton;
  QPushButton* resetTemplateButton;

  QLabel* nextFreeNote;  // "Continue on the partly used sheet at row 4, column 2"
  QToolButton* dismissNextFreeButton;
  StartPositionBox* start;

  QPushButton* previewButton;
  QPushButton* printButton;
  QLabel* jobNote;  // "412 labels on 14 sheets sent to QUEUE"
  QPushButton* calibrateButton;
  QPushButton* historyButton;
  QToolButton* closeButton;

  QGroupBox* panel(ListKind kind) const;
  QMenu* gridMenu;
  QAction* showFieldsAction;
  QAction* sortAction;
  QAction* groupByAction;
  QAction* formatViewAction;
  QMenu* expandCollapseMenu;
  QAction* collapseAllAction;
  QAction* expandAllAction;
  QAction* showFullSsnAction;
  QAction* restoreDefaultLayoutAction;

 private:
  static MonthList monthList(const char* gridName, const FindBar::Names& names, const char* countName, QWidget* panel);
  void addStockRow(QWidget* owner, QVBoxLayout* root);
  void addPrintOptions(QWidget* owner, QVBoxLayout* root);
  void addPanels(QWidget* owner, QVBoxLayout* root);
  void addTemplateRow(QWidget* owner, QVBoxLayout* root);
  void addNextFreeNote(QWidget* owner, QVBoxLayout* root);
  void addJobRow(QWidget* owner, QVBoxLayout* root);
  // Tab follows the reading order: left to right, top to bottom, whichever panel is shown.
  void setReadingOrder();
  void addGridMenu(QWidget* owner);
};

}  // namespace stelvan
