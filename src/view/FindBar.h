#pragma once
// The find row above one record grid: what to look for, Find Now (then Find
// Next), a word when nothing matched, and the select buttons. It keeps where
// its last search stopped, so Find Next goes on from there.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace stelvan {

class RecordGrid;

class FindBar : public QWidget {
  Q_OBJECT

 public:
  // The object names its parts carry, for hosts and tests that look them up.
  struct Names {
    const char* edit;
    const char* findButton;
    const char* result;
    const char* selectAll;
    const char* deselectAll;
  };
  // leading: shown before the caption (the patients' find method); may be null.
  FindBar(RecordGrid& grid, const Names& names, const QString& caption, const QString& nothingFound, QWidget* leading,
          QWidget* parent);

  RecordGrid& grid() const { return grid_; }
  QLineEdit* edit() const { return edit_; }
  QPushButton* findButton() const { return findButton_; }
  QLabel* result() const { return result_; }
  QPushButton* selectAllButton() const { return selectAll_; }
  QPushButton* deselectAllButton() const { return deselectAll_; }

  // Moves the grid to the next record the typed text matches under the find template, going on from the
  // last one found until the text changes; says so beside the box when none matches.
  void findNext(const QString& findTemplate);

 signals:
  // Find Now pressed, or Enter in the box: the owner knows the template and shows the busy pointer.
  void findRequested();
  void selectAllRequested();
  void deselectAllRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startAgain();

  RecordGrid& grid_;
  QLineEdit* edit_;
  QPushButton* findButton_;
  QLabel* result_;
  QPushButton* selectAll_;
  QPushButton* deselectAll_;
  QString nothingFound_;
  int lastFound_ = 0;
  bool newSearch_ = true;
};

}  // namespace stelvan
