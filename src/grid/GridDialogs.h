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
  QListWidget* availableList;
  QListWidget* visibleList;
  QPushButton* addButton;
  QPushButton* removeButton;
  QPushButton* upButton;
  QPushButton* downButton;
  QPushButton* okButton;
  QPushButton* cancelButton;
  bool ok = false;
  void updateButtons();
};

// The sort and group dialogs share one design of four levels.
class SortGroupDialog : public QDialog {
  Q_OBJECT
 public:
  SortGroupDialog(bool grouping, QWidget* parent = nullptr);
  std::array<QComboBox*, 4> groupCombos;
  std::array<QRadioButton*, 8> orderRadios;
  QPushButton* clearAllButton;
  QComboBox* expandCombo = nullptr;
  QPushButton* okButton;
  QPushButton* cancelButton;
  bool ok = false;
  void chooseAt(int level);
};

class GridLookDialog : public QDialog {
  Q_OBJECT
 public:
  GridLookDialog(UserInterface& ui, RecordGrid& grid, QWidget* parent = nullptr);
  QCheckBox* groupByCheck;
  QCheckBox* recordNavigatorCheck;
  QCheckBox* rowSizingCheck;
  QPushButton* resizeRowsButton;
  QComboBox* foregroundAreaCombo;
  QComboBox* backgroundAreaCombo;
  QLabel* foregroundColorLabel;
  QLabel* backgroundColorLabel;
  QPushButton* foregroundColorButton;
  QPushButton* backgroundColorButton;
  QCheckBox* oddEvenCheck;
  QPushButton* defaultColorsButton;
  QComboBox* gridLinesCombo;
  QCheckBox* groupHeaderCheck;
  std::array<QPushButton*, 2> fontButtons;
  std::array<QLabel*, 2> currentFontLabels;
  QCheckBox* newRowCheck;
  QCheckBox* allowedCheck;
  QPushButton* okButton;
  QPushButton* cancelButton;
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
