/*
 * Turns a user's close into a hide while ProgramUnloadOnly is set, lets unload() close for real,
 * and re-emits the dialog's own mouse moves as MouseMove, with or without a button held.
 */
#include "output/frmPreview.h"

#include <QCloseEvent>
#include <QMouseEvent>

namespace stelvan {

frmPreview::frmPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPreview"));
  setWindowTitle(QStringLiteral("Label Preview"));
  setMouseTracking(true);
  installEventFilter(this);
  resize(900, 700);
}

void frmPreview::unload() {
  // close() runs closeEvent before it returns, so the flag covers exactly that call.
  unloading_ = true;
  close();
  unloading_ = false;
}

void frmPreview::closeEvent(QCloseEvent* event) {
  if (programUnloadOnly_ && !unloading_) {
    // The user's close only hides the window; the component reuses it.
    event->ignore();
    hide();
    // done() ends a running exec() and emits finished and rejected, as a real close would; a
    // result already set is kept.
    if (result() == 0) done(QDialog::Rejected);
    return;
  }
  QDialog::closeEvent(event);
}

bool frmPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(event);
    // Shifting Qt's modifier bits down by 25 gives Shift 1, Control 2, Alt 4.
    emit MouseMove(static_cast<short>(m->buttons()), static_cast<short>(m->modifiers() >> 25),
                   static_cast<float>(m->position().x()), static_cast<float>(m->position().y()));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace stelvan
