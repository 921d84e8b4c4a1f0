#pragma once
// A label template written where it prints: the label's body edited at the stock's label size, every merge
// field one search away with the picked record's value beside it, each bracketed name that is no field
// underlined with the field most likely meant, and the label as the job lays it out for the record picked
// in the grid, redrawn as the user types.

#include "labels/LabelJobRunner.h"
#include "labels/TemplateFolders.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextCharFormat;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace stelvan {

class UserInterface;

// One label of the job for the record picked in the grid, and who that record is.
struct TemplateSample {
  SampleLabel label;
  QString record;        // "patient 12"; empty when nothing could be laid out
  QString whyNone;       // what the preview says instead of a label
  bool fullSsn = false;  // the grid shows social security numbers whole: so does the field list
};

// Lays one label out from a template file, as the job would: the editor calls it after each pause in typing.
using TemplateSampler = std::function<TemplateSample(const QString& templateFile)>;

struct TemplateEditorSetup {
  QString path;         // the template as the view names it
  QString factoryFile;  // the list kind's template: the name of its factory copy
  TemplateFolders folders;
  TemplateSampler layOut;
  // Hands the file to the program the desktop opens it with.
  std::function<void(const QString& path)> openInWordProcessor;
};

// The merge fields by group, found by any part of their name, group or description; Enter or a double
// click chooses one.
class FieldPicker : public QWidget {
  Q_OBJECT

 public:
  explicit FieldPicker(QWidget* parent = nullptr);
  // Each field's value for the record picked; fields not given show none. A social security number is
  // shown as the grid shows it.
  void setValues(const std::vector<MergeField>& fields, const QString& record, bool fullSsn);
  QLineEdit* findEdit() const { return find_; }
  QTreeWidget* list() const { return list_; }
  // Shows the fields whose name, group or description holds the text; the first of them becomes current.
  void narrow(const QString& text);

 signals:
  void fieldChosen(const QString& field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseCurrent();
  void describeCurrent();
  QLineEdit* find_;
  QTreeWidget* list_;
  QLabel* description_;
};

class TemplateEditor : public QDialog {
  Q_OBJECT

 public:
  TemplateEditor(UserInterface& ui, TemplateEditorSetup setup, QWidget* parent = nullptr);
  ~TemplateEditor() override;

  // Where the template was last saved (the view then names it); empty while it has not been.
  const QString& savedPath() const { return savedPath_; }
  const QString& path() const { return path_; }
  QTextEdit* editor() const { return editor_; }
  FieldPicker* fields() const { return picker_; }
  QListWidget* unknownList() const { return unknown_; }
  QLabel* previewLabel() const { return preview_; }
  // The last label laid out for the preview.
  const TemplateSample& sample() const { return sample_; }

  // The commands, also on the menu and the keys.
  bool save();
  bool saveAs();
  void revert();
  void resetToFactory();
  void insertField(const QString& field);
  // Replaces every occurrence of a bracketed text with another.
  void replaceKeyword(const QString& keyword, const QString& with);
  // Lays the label out again now rather than after the pause in typing.
  void refreshPreview();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void buildMenus(QWidget* bar);
  QWidget* buildFormatBar();
  bool load(const QString& path);
  bool writeTo(const QString& target);
  bool mayLeave();
  void showFormat(const QTextCharFormat& format);
  void mergeFormat(const QTextCharFormat& format);
  void setAlignment(Qt::Alignment alignment);
  void setLineSpacing(double lines);
  void listUnknownFields();
  void editorMenu(const QPoint& at);
  void updateTitle();
  void setStatus(const QString& text);

  UserInterface& ui_;
  TemplateEditorSetup setup_;
  QString path_;
  QString savedPath_;
  TemplateSample sample_;
  std::unique_ptr<class TemplateScratch> scratch_;

  QTextEdit* editor_;
  FieldPicker* picker_;
  QListWidget* unknown_;
  QLabel* unknownHeading_;
  QLabel* preview_;
  QLabel* previewCaption_;
  QLabel* status_;
  QFontComboBox* fontCombo_;
  QComboBox* sizeCombo_;
  QComboBox* spacingCombo_;
  QAction* boldAction_;
  QAction* italicAction_;
  QAction* underlineAction_;
  QAction* alignActions_[3];
  QTimer* typingPause_;
};

}  // namespace stelvan
