/*
 * Lays out a row holding the starting-point check box and three number boxes, each with arrow
 * buttons, with the sheet diagram after the column box. Clicks on the buttons and arrow keys in
 * the boxes both go through step. step runs stepValue with a bound of down_ or across_, chosen by
 * the box's axis. Edits to the row or column box redraw the diagram. A click on the diagram ticks
 * the check box and writes the position back into the boxes.
 */
#include "view/StartPositionBox.h"

#include "view/SheetDiagram.h"
#include "view/StartPosition.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace stelvan {

// Auto-repeat lets a held button keep stepping. NoFocus keeps the keyboard focus in the text box.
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

StartPositionBox::StartPositionBox(QWidget* parent)
    : QWidget(parent), startingPoint_(new QCheckBox(tr("Set Starting Point"), this)), sheet_(new SheetDiagram(this)) {
  startingPoint_->setObjectName(QStringLiteral("chkStartingPoint"));
  sheet_->setObjectName(QStringLiteral("sheetStart"));
  sheet_->setAccessibleName(tr("The first free label on the sheet"));
  // Rows are indexed by the Box enum, so their order must stay Row, Column, Copies.
  const struct {
    const char* caption;
    const char* edit;
    const char* buttons;
    Axis buttonAxis, keyAxis;
  } kBoxes[BoxCount] = {
      {QT_TR_NOOP("Row:"), "txtStartRow", "updStartRow", Axis::Rows, Axis::Rows},
      {QT_TR_NOOP("Col:"), "txtStartCol", "updStartCol", Axis::Columns, Axis::Columns},
      {QT_TR_NOOP("Copies:"), "txtCopies", "updCopies", Axis::Rows, Axis::Columns},
  };
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(startingPoint_);
  for (int i = 0; i < BoxCount; ++i) {
    Stepping& box = boxes_[i];
    box.edit = new QLineEdit(QStringLiteral("1"), this);
    box.edit->setObjectName(QLatin1String(kBoxes[i].edit));
    box.edit->setMaximumWidth(44);
    box.edit->setAlignment(Qt::AlignRight);
    box.buttons = new UpDown(this);
    box.buttons->setObjectName(QLatin1String(kBoxes[i].buttons));
    // Drops the caption's last character, the colon, so "Row:" gives the names "Row up" and "Row
    // down".
    const QString what = tr(kBoxes[i].caption).chopped(1);
    box.buttons->up->setAccessibleName(tr("%1 up").arg(what));
    box.buttons->down->setAccessibleName(tr("%1 down").arg(what));
    box.buttonAxis = kBoxes[i].buttonAxis;
    box.keyAxis = kBoxes[i].keyAxis;
    auto* caption = new QLabel(tr(kBoxes[i].caption), this);
    caption->setBuddy(box.edit);
    row->addWidget(caption);
    row->addWidget(box.edit);
    row->addWidget(box.buttons);
    row->addSpacing(8);
    if (i == Column) {
      row->addWidget(sheet_);
      row->addSpacing(8);
    }
    // The lambdas hold a reference into boxes_, a member array that lives as long as this widget.
    // Focus moves first, so the box's FocusIn handling also runs.
    connect(box.buttons->up, &QToolButton::clicked, this, [this, &box] {
      box.edit->setFocus();
      step(box, true, box.buttonAxis);
    });
    connect(box.buttons->down, &QToolButton::clicked, this, [this, &box] {
      box.edit->setFocus();
      step(box, false, box.buttonAxis);
    });
    box.edit->installEventFilter(this);
  }
  // Only the row and column boxes feed the diagram; the copies box does not.
  for (Box b : {Row, Column}) connect(boxes_[b].edit, &QLineEdit::textChanged, this, &StartPositionBox::showSheet);
  connect(startingPoint_, &QCheckBox::toggled, this, &StartPositionBox::setStartEnabled);
  connect(sheet_, &SheetDiagram::startPicked, this, &StartPositionBox::startAt);
}

void StartPositionBox::setSheetSize(int across, int down) {
  across_ = across;
  down_ = down;
  showSheet();
}

// Ticking the box switches the start boxes on through setStartEnabled. Each setText also redraws
// the diagram through textChanged.
void StartPositionBox::startAt(int row, int column) {
  startingPoint_->setChecked(true);
  rowEdit()->setText(QString::number(row));
  columnEdit()->setText(QString::number(column));
}

// The check box and copies box are left alone.
void StartPositionBox::resetStart() {
  rowEdit()->setText(QStringLiteral("1"));
  columnEdit()->setText(QStringLiteral("1"));
}

void StartPositionBox::setStartEnabled(bool enabled) {
  for (Box b : {Row, Column}) {
    QLineEdit* edit = boxes_[b].edit;
    edit->setEnabled(enabled);
    QPalette p = edit->palette();
    // Disabled boxes take the button-face colour as their base, which looks greyed.
    p.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
    edit->setPalette(p);
    boxes_[b].buttons->setEnabled(enabled);
  }
}

void StartPositionBox::step(Stepping& box, bool up, Axis axis) {
  bool notNumber = false;
  // The bound comes from the given axis, so the same box can have different bounds for buttons and
  // keys.
  box.edit->setText(stepValue(box.edit->text(), up, bound(axis), notNumber));
  if (notNumber) emit notANumber(box.edit);
}

void StartPositionBox::showSheet() {
  sheet_->setSheet(across_, down_);
  // toInt gives 0 for text that is not a whole number, so the diagram then highlights nothing.
  sheet_->setStart(rowEdit()->text().toInt(), columnEdit()->text().toInt());
}

bool StartPositionBox::eventFilter(QObject* watched, QEvent* event) {
  for (Stepping& box : boxes_) {
    if (watched != box.edit) continue;
    if (event->type() == QEvent::FocusIn) {
      // Queued, so selectAll runs after the line edit has finished handling the focus event.
      QMetaObject::invokeMethod(box.edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
      // Page Up and Page Down move by one, like Up and Down.
      const int key = static_cast<QKeyEvent*>(event)->key();
      const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
      if (up || key == Qt::Key_Down || key == Qt::Key_PageDown) {
        step(box, up, box.keyAxis);
        // Returning true consumes the key, so the line edit does not also move its cursor.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace stelvan
