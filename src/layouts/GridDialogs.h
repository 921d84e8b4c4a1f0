#pragma once
// The grid option dialogs: visible columns and their order, sort keys,
// group keys, and the grid's look. Each works on the grid it is given.

#include "layouts/GridLayout.h"
#include "layouts/GridTools.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace stelvan {

class RecordGrid;
class UserInterface;

// True when closed with OK.
bool ShowFields(UserInterface& ui, RecordGrid& grid);
void SortGrid(UserInterface& ui, RecordGrid& grid);
void GroupGrid(UserInterface& ui, RecordGrid& grid);
void FormatGrid(UserInterface& ui, RecordGrid& grid);

class frmShowfields : public QDialog {
  Q_OBJECT
 public:
  explicit frmShowfields(QWidget* parent = nullptr);
  QListWidget* lstAvail;
  QListWidget* lstVisible;
  QPushButton* cmdAdd;
  QPushButton* cmdRemove;
  QPushButton* cmdUp;
  QPushButton* cmdDown;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  bool ok = false;
  void updateButtons();
};

// The sort and group dialogs share one design of four levels.
class frmKeyLevels : public QDialog {
  Q_OBJECT
 public:
  frmKeyLevels(bool grouping, QWidget* parent = nullptr);
  std::array<QComboBox*, 4> cboGroups;
  std::array<QRadioButton*, 8> optOrder;
  QPushButton* cmdClearAll;
  QComboBox* cboExpand = nullptr;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  bool ok = false;
  void chooseAt(int level);
};

class frmTableview : public QDialog {
  Q_OBJECT
 public:
  frmTableview(UserInterface& ui, RecordGrid& grid, QWidget* parent = nullptr);
  QCheckBox* chkGroupBy;
  QCheckBox* chkRecordNav;
  QCheckBox* chkRowSizing;
  QPushButton* cmdResizeRows;
  QComboBox* cboFgColors;
  QComboBox* cboBgColors;
  QLabel* lblForegroundColor;
  QLabel* lblBackgroundColor;
  QPushButton* cmdForegroundColors;
  QPushButton* cmdBackgroundColors;
  QCheckBox* chkOddEven;
  QPushButton* cmdDefaultColors;
  QComboBox* cboGridlines;
  QCheckBox* chkgrouphead;
  std::array<QPushButton*, 2> cmdfont;
  std::array<QLabel*, 2> lblcurrfont;
  QCheckBox* chknewrow;
  QCheckBox* chkAllowed;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  bool ok = false;
  std::array<QString, 2> fonts;  // 0 column headings, 1 rows

  // The sample text of a font: its size rounded, " pt. " and its name.
  static QString fontSample(const QString& text);

 private:
  void apply(const std::function<void(GridAppearance&)>& change);
  void showSwatches();
  UserInterface& ui_;
  RecordGrid& grid_;
};

}  // namespace stelvan
