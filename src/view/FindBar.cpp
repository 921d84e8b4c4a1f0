/*
 * Builds the find row for one record grid and runs its searches. The constructor names, lays out
 * and wires the parts. Typing in the box calls startAgain, so the next search begins at the top.
 * Find Now and Enter only emit findRequested, which leaves the owner to pick the template and call
 * findNext. findNext hands the typed text, the last found place and the new-search flag to
 * findInGrid, which updates both, and then reports a miss beside the box.
 */
#include "view/FindBar.h"

#include "core/Failure.h"
#include "grid/RecordGrid.h"
#include "view/FindRecords.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stelvan {

FindBar::FindBar(RecordGrid& grid, const Names& names, const QString& caption, const QString& nothingFound,
                 QWidget* leading, QWidget* parent)
    : QWidget(parent),
      grid_(grid),
      edit_(new QLineEdit(this)),
      findButton_(new QPushButton(tr("Find Now"), this)),
      result_(new QLabel(this)),
      selectAll_(new QPushButton(tr("Se&lect All"), this)),
      deselectAll_(new QPushButton(tr("D&eselect All"), this)),
      nothingFound_(nothingFound) {
  // The object names come from the caller, so the parts of each find bar can be looked up by that
  // bar's own names.
  edit_->setObjectName(QLatin1String(names.edit));
  findButton_->setObjectName(QLatin1String(names.findButton));
  result_->setObjectName(QLatin1String(names.result));
  selectAll_->setObjectName(QLatin1String(names.selectAll));
  deselectAll_->setObjectName(QLatin1String(names.deselectAll));
  QPalette warning = result_->palette();
  warning.setColor(QPalette::WindowText, QColor(0xb0, 0x30, 0x20));
  result_->setPalette(warning);
  findButton_->setDefault(true);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  if (leading) row->addWidget(leading);
  auto* label = new QLabel(caption, this);
  // The buddy lets a mnemonic in the caption, if it has one, move focus to the box.
  label->setBuddy(edit_);
  row->addWidget(label);
  row->addWidget(edit_, 1);
  row->addWidget(findButton_);
  row->addWidget(result_);
  row->addSpacing(12);
  row->addWidget(selectAll_);
  row->addWidget(deselectAll_);

  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textChanged, this, &FindBar::startAgain);
  connect(findButton_, &QPushButton::clicked, this, &FindBar::findRequested);
  connect(selectAll_, &QPushButton::clicked, this, &FindBar::selectAllRequested);
  connect(deselectAll_, &QPushButton::clicked, this, &FindBar::deselectAllRequested);
}

void FindBar::findNext(const QString& findTemplate) {
  // An empty box searches nothing and leaves the result text, the button text and the new-search
  // flag as they were.
  if (edit_->text().isEmpty()) return;
  int found = 0;
  // found starts at 0 and changes only when findInGrid returns, so a search that does not complete
  // reads as no match.
  ignoringFailure("findNext", [&] { found = findInGrid(grid_, findTemplate, edit_->text(), lastFound_, newSearch_); });
  result_->setText(found ? QString() : nothingFound_);
  if (!found) grid_.clearFound();
  // After any search, matched or not, the button says Find Next until the text changes.
  findButton_->setText(tr("Find Next"));
}

void FindBar::startAgain() {
  // Any edit, even one that ends at the same text, makes the next search start from the first
  // record with no wrap.
  newSearch_ = true;
  findButton_->setText(tr("Find Now"));
  result_->clear();
  grid_.clearFound();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_) {
    if (event->type() == QEvent::KeyPress) {
      // Enter searches once and goes no further: a dialog host would press its default button too.
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit findRequested();
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      // Queued, so the whole text is selected only after the edit has handled its own focus event.
      QMetaObject::invokeMethod(edit_, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace stelvan
