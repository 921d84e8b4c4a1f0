#pragma once
// A partly used sheet drawn small beside the start row and column: the user
// clicks the first free label, and a typed row and column show on it.

#include <QWidget>

namespace stelvan {

class SheetDiagram : public QWidget {
  Q_OBJECT

 public:
  explicit SheetDiagram(QWidget* parent = nullptr);
  // The stock's labels across and down (0: no stock chosen).
  void setSheet(int across, int down);
  // The first label to print, from 1; the ones before it are drawn as used.
  void setStart(int row, int column);
  int startRow() const { return row_; }
  int startColumn() const { return column_; }
  // Where a label is drawn, for a click on it.
  QRect labelRect(int row, int column) const;
  QSize sizeHint() const override { return {56, 72}; }

 signals:
  void startPicked(int row, int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int across_ = 0;
  int down_ = 0;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace stelvan
