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

// Thrown by Display, before anything else runs, when the host window given
// as theMain lacks the properties DebugFlag (int) and DebugLogFile (QString)
// or no host window is given. This is a programming error of the host.
class STELVAN_EXPORT HostFormError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class STELVAN_EXPORT Stelvan : public QWidget {
  Q_OBJECT
  // The suite's data folder: the label catalogue, templates and grid layouts live there.
  Q_PROPERTY(QString AppPath READ appPath WRITE setAppPath NOTIFY appPathChanged)
  // The list kind shown: 0 patients, 1 birthday, 2 recall, 3 insurance carriers, 4 referral sources.
  Q_PROPERTY(short LabelType READ labelType WRITE setLabelType NOTIFY labelTypeChanged)
  // Why the host calls again: 0 nothing changed; another value reads the
  // records again; 3 also reloads the grid's layout file.
  Q_PROPERTY(short ReasonForUpdate READ reasonForUpdate WRITE setReasonForUpdate NOTIFY reasonForUpdateChanged)
  // The suite's user signed in, when the host has one: the label log names them beside the system's account
  // with every print and export.
  Q_PROPERTY(QString UserName READ userName WRITE setUserName NOTIFY userNameChanged)

 public:
  explicit Stelvan(QWidget* parent = nullptr);
  // What a test host brings in place of the real dialogs, the desktop's
  // launcher and the settings folder; defined in a header of the build only.
  struct Services;
  Stelvan(QWidget* parent, Services services);
  ~Stelvan() override;

  // Takes the connection and shows the view. On the first call it restores
  // the saved list kind, loads that kind's grid and the label catalogue, and
  // restores every other option; later calls take the new connection and
  // read the records again. Always returns true. Throws HostFormError as
  // described above; any other failure is reported to the user, never thrown.
  Q_INVOKABLE bool Display(const QSqlDatabase& connection, const QString& appName = {}, QObject* theMain = nullptr);
  // Kept for hosts that call it; the label view never adds records.
  Q_INVOKABLE void AllowAddNew(bool value);
  // Hides the preview while the host shows something else, and shows it again.
  Q_INVOKABLE void Hide();
  Q_INVOKABLE void StopHiding();
  // Whether the host may close the view now. Ticked records whose labels were not printed would be let go:
  // the user is asked first, and No keeps the view. A host calls it before closing by a road of its own
  // (a menu's Exit, the window's close button); the view's own Close asks before LabelTypeChanged(-1).
  Q_INVOKABLE bool confirmClose();

  QString appPath() const;
  void setAppPath(const QString& newValue);
  short reasonForUpdate() const;
  void setReasonForUpdate(short reason);
  short labelType() const;
  void setLabelType(short labelType);
  QString userName() const;
  void setUserName(const QString& name);

  // The per-user settings file the options are kept in.
  QString settingsFile() const;

 signals:
  // The pointer moved over the view or its preview (buttons, shift state, position in pixels).
  void MouseMove(short button, short shift, float x, float y);
  // 0..4: the list kind now shown; -1: the user asks the host to close the module.
  void LabelTypeChanged(short labelType);
  // The properties' change signals, for bindings; a value set again unchanged is not a change.
  void appPathChanged(const QString& appPath);
  // Only ever a list kind, 0..4; the close request goes by LabelTypeChanged alone.
  void labelTypeChanged(short labelType);
  // Also when the view has acted on the reason and it falls back to 0.
  void reasonForUpdateChanged(short reason);
  void userNameChanged(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // Esc that no open list, popup or dialog took asks the host to close the module.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace stelvan
