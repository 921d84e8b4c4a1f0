#pragma once
// The embeddable label-printing view. The host places it in one of its
// windows, sets AppPath to the suite's data folder and calls Display with an
// open connection to the practice database, its application name and its
// main window.

#include <stelvan/stelvan_export.h>

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace stelvan {

class UserInterface;
class Launcher;

// Thrown by Display, before anything else runs, when the host window given
// as theMain lacks the properties DebugFlag (int) and DebugLogFile (QString)
// or no host window is given. This is a programming error of the host.
class STELVAN_EXPORT HostFormError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class STELVAN_EXPORT Stelvan : public QWidget {
  Q_OBJECT

 public:
  explicit Stelvan(QWidget* parent = nullptr);
  // For hosts that bring their own dialogs or settings folder (tests, batch
  // hosts). An empty settingsFolder means the folder above the library,
  // or the user's configuration folder when that one is not writable.
  Stelvan(QWidget* parent, std::unique_ptr<UserInterface> ui, std::unique_ptr<Launcher> launcher,
          const QString& settingsFolder);
  ~Stelvan() override;

  // Always returns true; throws HostFormError as described above.
  bool Display(const QSqlDatabase& connection, const QString& appName = {}, QObject* theMain = nullptr);

  QString AppPath() const;
  void setAppPath(const QString& newValue);
  void AllowAddNew(bool value);
  short ReasonForUpdate() const;
  void setReasonForUpdate(short reason);
  short LabelType() const;
  void setLabelType(short labelType);
  void Hide();
  void StopHiding();

  // The per-user settings file the options are kept in.
  QString settingsFile() const;

 signals:
  void MouseMove(short button, short shift, float x, float y);
  // 0..4: the list kind now shown; -1: the user asks the host to close the module.
  void LabelTypeChanged(short labelType);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace stelvan
