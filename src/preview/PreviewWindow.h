#pragma once
// The report preview: pages shown with zoom, navigation and a ruler, printed
// at exact geometry, and exported to text, PDF, HTML, RTF and Excel. The
// component creates it once and reuses it; the user's close only hides it.

#include "labels/LabelLog.h"
#include "output/PageWriter.h"
#include "report/PageStore.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QAction;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QLineEdit;
class QPushButton;

namespace stelvan {

class SettingsStore;

// What a laid-out run holds, for the status bar: "N labels on M sheets" and any labels cut short.
QString layoutSummary(const ReportDocument& doc);
QString layoutSummary(int labels, int sheets, int labelsWithLinesLeftOut);
class ReportViewer;
class UserInterface;

// The print queue last printed on at this workstation, for the print dialog to offer first; empty when none
// is remembered or it is gone.
QString lastPrinter(SettingsStore& settings);
void rememberPrinter(SettingsStore& settings, const QString& queue);
// What a print said it did: "412 labels on 14 sheets sent to QUEUE".
QString sentText(int labels, int sheets, const QString& queue);

// What a print or export gives out, for whoever must know before it goes (the label log).
struct PagesOut {
  bool toPrinter = false;
  QString target;  // the queue, or the file
  QString format;  // "print", or the file's kind
  int firstSheet = 0;
  int lastSheet = 0;
  int copies = 1;  // of the whole job, as a print queue makes them
};
// Lets the pages go through `release`, or refuses them; what it says besides is shown to the user.
using ReleaseGate = std::function<LoggedRelease(const PagesOut& out, const std::function<Outcome()>& release)>;

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  PreviewWindow(UserInterface& ui, SettingsStore& settings, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // The report to show; it runs (with progress and Stop) when the window is shown. sheetNote: said after what
  // the run laid out (what the printer cannot print of the sheet, say).
  void setReportSource(std::unique_ptr<Report> report, const ReportRunOptions& options = {},
                       const QString& sheetNote = {});
  void clearReportSource();
  // Runs the attached report now; returns the pages it laid out. The first sheet is shown as soon as it is
  // laid out, and the rest follow while the run goes on.
  std::shared_ptr<const PageStore> generate();
  std::shared_ptr<const PageStore> pages() const { return doc_; }

  // Set by the owner before the window is shown: whose settings, and in which section the window keeps its place.
  QString appName, sectionName;
  bool useStoredLocation = false;
  // Batch billing: the text export writes the bills file; with auto-save the shown pages go to this PDF at once.
  bool batchBilling = false;
  bool billingAutoSave = false;
  // The job's name in the print queue.
  QString printTitle = QStringLiteral("Labels");
  QString billingAutoSaveFile;
  // Every print and export of the report goes through it; set with the report, let go with it. Empty: the
  // pages go as they are.
  ReleaseGate releaseGate;
  void setProgramUnloadOnly(bool value) { programUnloadOnly_ = value; }

  // Closes the window for good, whatever ProgramUnloadOnly says.
  void unload();

  ReportViewer* viewer() const { return viewer_; }

 public slots:
  void exportText();
  void exportPdf();
  void exportHtml();
  void exportRtf();
  void exportExcel();
  void printReport();
  void stopReport();
  void toggleRuler();

 signals:
  void MouseMove(short button, short shift, float x, float y);
  // Sheets first to last (from 0) went to a printer.
  void printed(int firstSheet, int lastSheet);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void exportWith(const QString& title, const QString& filter, const QString& extension,
                  std::unique_ptr<PageWriter> (*writer)(const QString&));
  // Writes the pages shown through the writer; nothing when it was written, otherwise why not.
  Outcome writeShown(PageWriter& writer) const;
  // The pages go out through the release gate, when there is one; what it says besides is shown.
  Outcome released(const PagesOut& out, const std::function<Outcome()>& release);
  // Every sheet, written to a file of that kind.
  PagesOut toFile(const QString& file, const QString& format) const;
  bool hasPages() const { return doc_ && doc_->pageCount() > 0 && !running_; }
  void popUpFileMenu();
  void updatePageLabel(int page, int count);
  void showZoom(double zoom);
  void applyZoomText(const QString& text);
  // After an export: where it went, and the folder the next save dialog opens in.
  void exported(const QString& file);
  QString exportFolder();

  UserInterface& ui_;
  SettingsStore& settings_;
  ReportViewer* viewer_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QAction* stopAction_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QSpinBox* pageNumber_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QAction* exportAction_ = nullptr;
  QPushButton* openFolder_ = nullptr;
  QString lastExportFolder_;
  QLabel* statusText_ = nullptr;  // what the last run laid out
  QProgressBar* progress_ = nullptr;
  std::unique_ptr<Report> report_;
  ReportRunOptions runOptions_;
  QString sheetNote_;
  std::shared_ptr<PageStore> doc_;
  std::atomic<bool> stop_{false};
  bool running_ = false;
  bool programUnloadOnly_ = false;
  bool unloading_ = false;
  bool altDown_ = false;
};

// The options of a text export, asked before it runs.
class TextExportDialog : public QDialog {
  Q_OBJECT
 public:
  TextExportDialog(UserInterface& ui, QWidget* parent = nullptr);
  QLineEdit* fileNameEdit;
  QLineEdit* fieldDelimiterEdit;
  QLineEdit* pageDelimiterEdit;
  QCheckBox* suppressBlankCheck;
  QCheckBox* unicodeCheck;
  QCheckBox* headerRowCheck;
  QPushButton* browseButton;
  QPushButton* okButton;
  QPushButton* cancelButton;
  bool cancelled = true;
};

}  // namespace stelvan
