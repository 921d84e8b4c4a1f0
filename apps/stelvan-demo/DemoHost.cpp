#include "DemoHost.h"

#include <stelvan/Stelvan.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

DemoHost::DemoHost(const QString& appPath, const QSqlDatabase& database) : database_(database) {
  labels_ = new stelvan::Stelvan(this);  // first: it brings the translations of the texts below
  setWindowTitle(tr("Corvane - Labels"));
  setCentralWidget(labels_);
  labels_->setAppPath(appPath);
  connect(labels_, &stelvan::Stelvan::LabelTypeChanged, this, [this](short kind) {
    if (kind < 0) {  // the module asks its host to close it, having asked the user
      closeConfirmed_ = true;
      close();
    }
  });
  buildMenus();
  labels_->Display(database_, QStringLiteral("Corvane"), this);
  // As large as the suite's own window, but never larger than the screen it opens on, title bar and all.
  QSize size(1100, 720);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() - QSize(0, 40));
  resize(size);
}

void DemoHost::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);
  QMenu* debug = menuBar()->addMenu(tr("&Debug"));
  QAction* toLog = debug->addAction(tr("Write traces to the &log file"));
  toLog->setCheckable(true);
  QAction* inBox = debug->addAction(tr("Show traces in &boxes"));
  inBox->setCheckable(true);
  auto applyFlags = [this, toLog, inBox] {
    debugFlag_ = (toLog->isChecked() ? 1 : 0) | (inBox->isChecked() ? 2 : 0);
    redisplay();
  };
  connect(toLog, &QAction::toggled, this, applyFlags);
  connect(inBox, &QAction::toggled, this, applyFlags);
  debug->addAction(tr("Choose log &file..."), this, [this] {
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Debug log file"), debugLogFile_,
                                                        tr("Log files (*.log *.txt);;All files (*)"));
    if (!chosen.isEmpty()) {
      debugLogFile_ = chosen;
      redisplay();
    }
  });
}

// The suite calls Display again whenever the module is shown; that is also
// when the component takes the host's debug switches.
void DemoHost::redisplay() { labels_->Display(database_, QStringLiteral("Corvane"), this); }

void DemoHost::closeEvent(QCloseEvent* event) {
  // File > Exit and the window's close button ask as the view's own Close does.
  if (!closeConfirmed_ && !labels_->confirmClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

bool DemoHost::event(QEvent* event) {
  const bool handled = QMainWindow::event(event);
  if (quitAfterPaint_ && event->type() == QEvent::UpdateRequest) {
    quitAfterPaint_ = false;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }
  return handled;
}
