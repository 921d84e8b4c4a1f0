#pragma once
// Where on a partly used sheet the job starts, and how many copies of each
// label: "Set Starting Point", the start row and column, the sheet to click
// the first free label on, and copies. Each box steps with its buttons and
// with Up, Down, Page Up and Page Down, bounded by the stock's rows or columns.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace stelvan {

class SheetDiagram;

// Two stacked arrow buttons beside a text box.
class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent);
  QToolButton* up;
  QToolButton* down;
};

class StartPositionBox : public QWidget {
  Q_OBJECT

 public:
  explicit StartPositionBox(QWidget* parent);

  QCheckBox* startingPointCheck() const { return startingPoint_; }
  QLineEdit* rowEdit() const { return boxes_[Row].edit; }
  QLineEdit* columnEdit() const { return boxes_[Column].edit; }
  QLineEdit* copiesEdit() const { return boxes_[Copies].edit; }
  SheetDiagram* sheet() const { return sheet_; }

  // The stock's columns and rows: what the boxes step within and the sheet shows; 0 while there is no stock.
  void setSheetSize(int across, int down);
  int across() const { return across_; }
  int down() const { return down_; }

  // Ticks "Set Starting Point" and shows the position.
  void startAt(int row, int column);
  // Row 1, column 1; the copies stay.
  void resetStart();
  // The start boxes and their buttons on or off, in the window or the button-face colour; their texts stay.
  void setStartEnabled(bool enabled);

 signals:
  // A box was stepped while it held no number; it now says 1 and the owner tells the user.
  void notANumber(QLineEdit* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Box { Row, Column, Copies, BoxCount };
  enum class Axis { Rows, Columns };
  struct Stepping {
    QLineEdit* edit = nullptr;
    UpDown* buttons = nullptr;
    Axis buttonAxis;  // the copies box steps within the rows with its buttons
    Axis keyAxis;     // and within the columns with the keys
  };
  int bound(Axis axis) const { return axis == Axis::Rows ? down_ : across_; }
  void step(Stepping& box, bool up, Axis axis);
  void showSheet();

  QCheckBox* startingPoint_;
  SheetDiagram* sheet_;
  Stepping boxes_[BoxCount];
  int across_ = 0;
  int down_ = 0;
};

}  // namespace stelvan
