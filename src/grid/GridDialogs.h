#pragma once
// The grid option dialogs: visible columns and their order, sort keys,
// group keys, and the grid's look. Each works on the grid it is given.

#include "grid/GridLayout.h"
#include "grid/GridTools.h"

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
bool showFields(UserInterface& ui, RecordGrid& grid);
void sortGrid(UserInterface& ui, RecordGrid& grid);
void groupGrid(UserInterface& ui, RecordGrid& grid);
void formatGrid(UserInterface& ui, RecordGrid& grid);

class ColumnsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ColumnsDialog(QWidget* parent = nullptr);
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
class SortGroupDialog : public QDialog {
  Q_OBJECT
 public:
  SortGroupDialog(bool grouping, QWidget* parent = nullptr);
  std::array<QComboBox*, 4> cboGroups;
  std::array<QRadioButton*, 8> optOrder;
  QPushButton* cmdClearAll;
  QComboBox* cboExpand = nullptr;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  bool ok = false;
  void chooseAt(int level);
};

class GridLookDialog : public QDialog {
  Q_OBJECT
 public:
  GridLookDialog(UserInterface& ui, RecordGrid& grid, QWidget* parent = nullptr);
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
