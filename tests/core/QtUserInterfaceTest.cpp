/*
 * Drives the Qt dialogs of QtUserInterface from a running modal loop. A zero-delay timer is queued
 * before the blocking call and fires only once that dialog's event loop turns; it then acts on the
 * dialog and accepts it. The font test checks that underline and strikeout go into the dialog and
 * come back out, and the balloon test checks where the tip window appears beside its control.
 */
#include "core/QtUserInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;

namespace {

// Runs `act` on the font dialog once it is open, then accepts it.
void whenFontDialogOpens(std::function<void(QFontDialog&)> act) {
  // The lambda copies act because it runs after this function has returned; an ASSERT failure
  // inside it returns only from the lambda.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
    dialog->accept();
  });
}

}  // namespace

TEST(FontDialog, OpensWithAndReturnsUnderlineAndStrikeout) {
  QtUserInterface ui(nullptr);
  FontSpec current;
  current.name = QStringLiteral("Liberation Sans");
  current.points = 12;
  current.underline = true;
  bool openedUnderlined = false;
  // Starts true so a pass shows the dialog really opened without strikeout.
  bool openedStruck = true;
  whenFontDialogOpens([&](QFontDialog& dialog) {
    openedUnderlined = dialog.currentFont().underline();
    openedStruck = dialog.currentFont().strikeOut();
    QFont f = dialog.currentFont();
    f.setUnderline(false);
    f.setStrikeOut(true);
    dialog.setCurrentFont(f);
  });
  // Blocks until the queued lambda accepts the dialog.
  const auto chosen = ui.chooseFont(current);
  EXPECT_TRUE(openedUnderlined);
  EXPECT_FALSE(openedStruck);
  ASSERT_TRUE(chosen);
  EXPECT_FALSE(chosen->underline);
  EXPECT_TRUE(chosen->strikeout);
  // The size is carried through unchanged.
  EXPECT_EQ(chosen->points, 12);
}

TEST(Balloon, AppearsUnderTheControlItIsAbout) {
  QWidget window;
  window.setGeometry(100, 100, 500, 300);
  auto* box = new QLineEdit(&window);
  box->setGeometry(40, 60, 120, 24);
  window.show();
  QtUserInterface ui(&window);
  BalloonRequest r;
  r.text = QStringLiteral("Invalid row selection!");
  r.about = box;
  ui.balloon(r);
  QWidget* tip = nullptr;
  // The tip is found by its object name among the top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmTip")) tip = w;
  ASSERT_NE(tip, nullptr);
  const QPoint under = box->mapToGlobal(QPoint(0, box->height()));
  EXPECT_EQ(tip->pos().x(), under.x());
  // x must match the control's bottom-left corner exactly; y may differ by up to 4 pixels.
  EXPECT_NEAR(tip->pos().y(), under.y(), 4);
  // Closed so the tip does not linger into later tests.
  tip->close();
}
