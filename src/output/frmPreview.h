#pragma once
// The report preview window the component creates once and reuses for every
// label job. Closing it hides it; with ProgramUnloadOnly only the program
// may really close it.

#include <QDialog>

namespace stelvan {

class frmPreview : public QDialog {
  Q_OBJECT

 public:
  explicit frmPreview(QWidget* parent = nullptr);

  bool ProgramUnloadOnly() const { return programUnloadOnly_; }
  void setProgramUnloadOnly(bool value) { programUnloadOnly_ = value; }
  // Closes the window for good, whatever ProgramUnloadOnly says.
  void unload();

 signals:
  void MouseMove(short button, short shift, float x, float y);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool programUnloadOnly_ = false;
  bool unloading_ = false;
};

}  // namespace stelvan
