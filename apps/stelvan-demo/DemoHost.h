#pragma once
// Stands in for the practice suite: a main window with the two debug members
// the component reads, hosting the label view.

#include <QMainWindow>
#include <QSqlDatabase>

namespace stelvan {
class Stelvan;
}

class DemoHost : public QMainWindow {
  Q_OBJECT
  Q_PROPERTY(int DebugFlag READ debugFlag WRITE setDebugFlag)
  Q_PROPERTY(QString DebugLogFile READ debugLogFile WRITE setDebugLogFile)
  Q_PROPERTY(int HelpContextID READ helpContextId WRITE setHelpContextId)

 public:
  DemoHost(const QString& appPath, const QSqlDatabase& database);
  // For start-up checks: the program ends once the window has been drawn.
  void quitAfterFirstPaint() { quitAfterPaint_ = true; }

  int debugFlag() const { return debugFlag_; }
  void setDebugFlag(int flag) { debugFlag_ = flag; }
  QString debugLogFile() const { return debugLogFile_; }
  void setDebugLogFile(const QString& file) { debugLogFile_ = file; }
  int helpContextId() const { return helpContextId_; }
  void setHelpContextId(int id) { helpContextId_ = id; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void redisplay();

  QSqlDatabase database_;
  stelvan::Stelvan* labels_ = nullptr;
  bool closeConfirmed_ = false;
  int debugFlag_ = 0;
  QString debugLogFile_;
  int helpContextId_ = 0;
  bool quitAfterPaint_ = false;
};
