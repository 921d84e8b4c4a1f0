#pragma once
// A finished rich-text document in a window of its own: the user may change
// its font, print it (or the part selected), save it as RTF or text, or close
// it. While its owner still fills it, the window can offer Stop alone. Its
// placement and font are kept per application section in the settings store.

#include <QDialog>

class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimer;

namespace stelvan {

class SettingsStore;
class UserInterface;

class TemplatePreview : public QDialog {
  Q_OBJECT

 public:
  TemplatePreview(UserInterface& ui, SettingsStore& settings, QWidget* parent = nullptr);
  ~TemplatePreview() override;

  // Set by the owner before the window is shown. Without appName nothing is read from or written to the
  // settings store.
  QString appName;
  QString sectionName;
  bool useStoredLocation = false;
  QString saveAsFileName = QStringLiteral("*.rtf");
  QString saveAsFilter = QStringLiteral("Rich Text (*.rtf)|*.rtf|Text (*.txt)|*.txt|All files|*.*");
  QString saveAsDefaultExtension = QStringLiteral("*.rtf");

  // Whether the user pressed Stop; the owner asks while it fills the document.
  bool cancelled() const { return cancelled_; }
  // True: Stop alone (and Print as it was); false: Font, Save and Close, and no Stop.
  void enableStopOnly(bool enableStop = false);

  QTextEdit* documentView;
  QPushButton* printButton;
  QPushButton* fontButton;
  QPushButton* saveButton;
  QPushButton* closeButton;
  QPushButton* stopButton;
  QTimer* timer;

 public slots:
  void chooseFont();
  void printDocument();
  void saveDocument();
  void closePreview();
  void stop();

 signals:
  void MouseMove(short button, short shift, float x, float y);
  void timerTick();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void load();
  void loadFont();
  bool writeDocument(const QString& file, bool asRtf);

  UserInterface& ui_;
  SettingsStore& settings_;
  bool cancelled_ = false;
  bool loaded_ = false;  // loading happens at the first showing only
};

// "Updating An Existing File": what to do with a file that is already there.
class UpdateFileDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Choice { None, Replace, DifferentName, Append };
  UpdateFileDialog(const QString& file, QWidget* parent = nullptr);
  Choice choice() const;

  QRadioButton* replaceRadio;
  QRadioButton* differentNameRadio;
  QRadioButton* appendRadio;
  QPushButton* okButton;
  QPushButton* cancelButton;
};

}  // namespace stelvan
