/*
 * Shows a laid-out label report in a preview window and sends its pages to a printer or to a file;
 * the file also holds the text-export options dialog and helpers for the status line and the
 * remembered printer. setReportSource stores a report, and showing the window schedules
 * generate(), which runs it into a PageStore that the ReportViewer pages through while later
 * sheets are still being laid out. Printing and each export take their pages from that same store.
 * They pass through released(), so an optional releaseGate can wrap and log every release. A
 * shared stop_ flag lets Stop, unload() and closing the window end a run that is still going.
 */
#include "preview/PreviewWindow.h"

#include "core/Tools.h"
#include "core/UserInterface.h"
#include "output/PrinterMargins.h"
#include "preview/Dialogs.h"
#include "report/Calibration.h"
#include "report/ReportRenderer.h"
#include "report/ReportViewer.h"
#include "settings/SettingsStore.h"
#include "settings/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace stelvan {
namespace {

// Set as the data of each toolbar action, so an action can be told apart by its id.
constexpr int kExportId = 999;
constexpr int kRulerId = 5003;
constexpr int kFirstId = 5004;
constexpr int kLastId = 5005;
constexpr int kOutlinesId = 5009;
QString fitPage() { return PreviewWindow::tr("Fit Page"); }
QString fitWidth() { return PreviewWindow::tr("Fit Width"); }
const QString kPreviewSection = QStringLiteral("Preview");

// A small printer: paper in, body, paper out; drawn for each size a screen asks of it, sharp at any scale.
void drawPrinter(QPainter& p) {
  // Drawn on a 32-unit grid; printerIcon scales it to each pixmap size.
  p.setPen(QPen(QColor(0x40, 0x48, 0x55), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 3, 14, 9));
  p.setBrush(QColor(0x8a, 0x96, 0xa8));
  p.drawRoundedRect(QRectF(3, 11, 26, 12), 3, 3);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(9, 19, 14, 10));
  p.setPen(QPen(QColor(0x90, 0x98, 0xa4), 1));
  p.drawLine(QPointF(12, 23), QPointF(20, 23));
  p.drawLine(QPointF(12, 26), QPointF(18, 26));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5c, 0xc0, 0x6c));
  p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

QIcon printerIcon() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 96}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The 32-unit drawing fits each size: a 16 px pixmap is scaled by 0.5 and a 64 px one by 2.
    p.scale(size / 32.0, size / 32.0);
    drawPrinter(p);
    icon.addPixmap(pixmap);
  }
  return icon;
}
const QString kBilling = QStringLiteral("Billing");

// 1440 twips make an inch, so 6700 twips at 96 dpi give 6700 * 96 / 1440 = 446 pixels, the
// fraction cut off by integer division.
int twipsToPixels(const QWidget& w, int twips) { return twips * w.logicalDpiX() / 1440; }

}  // namespace

TextExportDialog::TextExportDialog(UserInterface& ui, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmTextExportOptions"));
  setWindowTitle(tr("Text Export Options"));
  setProperty("HelpContextID", 370);
  auto* form = new QFormLayout(this);
  fileNameEdit = new QLineEdit(this);
  fileNameEdit->setObjectName(QStringLiteral("txtFileName"));
  browseButton = new QPushButton(QStringLiteral("..."), this);
  browseButton->setObjectName(QStringLiteral("btnOpen"));
  auto* file = new QHBoxLayout;
  file->addWidget(fileNameEdit, 1);
  file->addWidget(browseButton);
  auto* fileLabel = new QLabel(tr("&File Name"), this);
  fileLabel->setBuddy(fileNameEdit);
  fileNameEdit->setAccessibleName(tr("File Name"));
  browseButton->setAccessibleName(tr("Choose the file"));
  form->addRow(fileLabel, file);
  fieldDelimiterEdit = new QLineEdit(this);
  fieldDelimiterEdit->setObjectName(QStringLiteral("txtFieldDelimiter"));
  fieldDelimiterEdit->setPlaceholderText(tr("none: each line on a line of its own"));
  form->addRow(tr("Field &Delimiter"), fieldDelimiterEdit);
  pageDelimiterEdit = new QLineEdit(this);
  pageDelimiterEdit->setObjectName(QStringLiteral("txtPageDelimiter"));
  form->addRow(tr("&Page Delimiter"), pageDelimiterEdit);
  suppressBlankCheck = new QCheckBox(tr("&Suppress Blank Lines"), this);
  suppressBlankCheck->setObjectName(QStringLiteral("chkSuppressBlank"));
  unicodeCheck = new QCheckBox(tr("&Unicode"), this);
  unicodeCheck->setObjectName(QStringLiteral("chkUnicaode"));
  headerRowCheck = new QCheckBox(tr("&Header Row (comma, semicolon or tab)"), this);
  headerRowCheck->setObjectName(QStringLiteral("chkHeaderRow"));
  form->addRow(suppressBlankCheck);
  form->addRow(unicodeCheck);
  form->addRow(headerRowCheck);
  okButton = new QPushButton(tr("OK"), this);
  okButton->setObjectName(QStringLiteral("btnOK"));
  okButton->setDefault(true);
  cancelButton = new QPushButton(tr("&Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("btnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  form->addRow(buttons);
  // Sets cancelled before closing, because exportText reads that flag rather than the dialog's
  // result.
  connect(okButton, &QPushButton::clicked, this, [this, &ui] {
    // A file needs a name; one typed without an extension is a text file.
    const QString name = fileNameEdit->text().trimmed();
    if (name.isEmpty()) {
      ui.message(
          {tr("Please enter the name of the file to export to."), windowTitle(), MsgIcon::Exclamation, MsgButtons::Ok});
      fileNameEdit->setFocus();
      return;
    }
    // "labels" becomes "labels.txt", while "labels.csv" keeps its own extension.
    if (QFileInfo(name).suffix().isEmpty()) fileNameEdit->setText(name + QStringLiteral(".txt"));
    cancelled = false;
    hide();
    done(QDialog::Accepted);
  });
  connect(cancelButton, &QPushButton::clicked, this, [this] {
    cancelled = true;
    hide();
    done(QDialog::Rejected);
  });
  connect(browseButton, &QPushButton::clicked, this, [this, &ui] {
    FileDialogRequest request;
    request.title = tr("Export to Text");
    request.filter = tr("Text Files (*.txt)| *.txt;Comma-Separated Values (*.csv)| *.csv;All Files (*.*)| *.*");
    request.defaultExtension = QStringLiteral("txt");
    // A cancelled save dialog leaves the typed name as it was.
    if (const auto chosen = ui.saveFile(request)) fileNameEdit->setText(chosen->path);
  });
}

PreviewWindow::PreviewWindow(UserInterface& ui, SettingsStore& settings, QWidget* parent)
    : QDialog(parent, Qt::Window), ui_(ui), settings_(settings) {
  setObjectName(QStringLiteral("frmPreview"));
  setWindowTitle(tr("Report Preview"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* menuBar = new QMenuBar(this);
  fileMenu_ = menuBar->addMenu(tr("&File"));
  fileMenu_->setObjectName(QStringLiteral("mnuFile"));
  auto item = [this](const char* name, const QString& text, void (PreviewWindow::*slot)()) {
    QAction* a = fileMenu_->addAction(text, this, slot);
    a->setObjectName(QLatin1String(name));
  };
  item("miFTextExport", tr("&Text Export"), &PreviewWindow::exportText);
  item("miFPDFExport", tr("P&DF Export"), &PreviewWindow::exportPdf);
  item("miFHTMLExport", tr("&HTML Export"), &PreviewWindow::exportHtml);
  item("miFRTFExport", tr("&RTF Export"), &PreviewWindow::exportRtf);
  item("miFExcelExport", tr("&Excel Export"), &PreviewWindow::exportExcel);
  layout->setMenuBar(menuBar);

  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("toolbar"));
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The slot is generic, so it can take either a plain lambda or one that takes the checked state,
  // as the Outlines action does.
  auto tool = [this](const QString& text, const QIcon& icon, const QString& tip, int id, auto slot) {
    QAction* a = toolbar_->addAction(icon, text);
    a->setToolTip(tip);
    // Named for a screen reader by its caption, or by its tip where it shows only an icon.
    if (QWidget* button = toolbar_->widgetForAction(a))
      button->setAccessibleName(text.isEmpty() ? tip : QString(text).remove(QLatin1Char('&')));
    a->setData(id);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // The desktop's own icons where its theme has them; the style's, or our printer, where it has not.
  auto standard = [this](const char* themed, QStyle::StandardPixmap icon) {
    return QIcon::fromTheme(QLatin1String(themed), style()->standardIcon(icon));
  };
  QAction* print =
      tool(tr("&Print"), QIcon::fromTheme(QStringLiteral("document-print"), printerIcon()),
           tr("Print the labels (%1)").arg(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText)), 1,
           [this] { printReport(); });
  print->setShortcuts(QKeySequence::Print);
  exportAction_ = tool(tr("E&xport"), standard("document-save-as", QStyle::SP_DialogSaveButton),
                       tr("Report Export Options"), kExportId, [this] { popUpFileMenu(); });
  // The separator carries data too, so it can be told apart from the tools around it.
  toolbar_->addSeparator()->setData(1000);
  tool(QString(), standard("view-list-details", QStyle::SP_FileDialogDetailedView), tr("Show/Hide Ruler"), kRulerId,
       [this] { toggleRuler(); });
  QAction* outlines = tool(tr("Outlines"), standard("view-grid", QStyle::SP_FileDialogListView),
                           tr("Show the outline of every label on the sheet (never printed)"), kOutlinesId,
                           [this](bool on) { viewer_->setOutlinesVisible(on); });
  outlines->setObjectName(QStringLiteral("actOutlines"));
  outlines->setCheckable(true);
  // Outlines start out shown; the box only reports changes to the viewer, so the viewer's own
  // starting state is expected to match it.
  outlines->setChecked(true);
  QAction* zoomIn = tool(tr("Zoom In"), standard("zoom-in", QStyle::SP_ArrowUp), tr("Zoom in (Ctrl++, Ctrl+wheel)"),
                         5001, [this] { viewer_->setZoom(viewer_->zoom() * 1.25); });
  // Ctrl+= is added beside the platform's zoom-in keys, so the key that carries + works without
  // Shift.
  zoomIn->setShortcuts(QKeySequence::keyBindings(QKeySequence::ZoomIn) << QKeySequence(Qt::CTRL | Qt::Key_Equal));
  QAction* zoomOut =
      tool(tr("Zoom Out"), standard("zoom-out", QStyle::SP_ArrowDown), tr("Zoom out (Ctrl+-, Ctrl+wheel)"), 5002,
           [this] { viewer_->setZoom(viewer_->zoom() / 1.25); });
  zoomOut->setShortcuts(QKeySequence::ZoomOut);
  auto* actualSize = new QAction(tr("Actual Size"), this);
  actualSize->setObjectName(QStringLiteral("actActualSize"));
  actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  // Goes through the same parsing as a zoom typed into the box, so "100%" becomes a zoom of 1.0.
  connect(actualSize, &QAction::triggered, this, [this] { applyZoomText(QStringLiteral("100%")); });
  addAction(actualSize);
  auto* closeWindow = new QAction(tr("Close"), this);
  closeWindow->setObjectName(QStringLiteral("actClose"));
  closeWindow->setShortcuts(QKeySequence::Close);
  connect(closeWindow, &QAction::triggered, this, &QWidget::close);
  addAction(closeWindow);
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName(QStringLiteral("zoomBox"));
  zoomBox_->setEditable(true);
  // Typed zooms are applied but never added to the list, which keeps only the preset choices.
  zoomBox_->setInsertPolicy(QComboBox::NoInsert);
  zoomBox_->addItems({fitPage(), fitWidth(), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                      QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("200%"), QStringLiteral("300%"),
                      QStringLiteral("400%")});
  zoomBox_->setMinimumContentsLength(9);
  zoomBox_->setToolTip(tr("Zoom"));
  toolbar_->addWidget(zoomBox_);
  connect(zoomBox_, &QComboBox::textActivated, this, [this](const QString& text) { applyZoomText(text); });
  toolbar_->addSeparator();
  // The page keys move through the sheets from anywhere in the window, but a box being typed in keeps them.
  tool(QString(), standard("go-first", QStyle::SP_MediaSkipBackward), tr("Move to beginning (Home)"), kFirstId, [this] {
    viewer_->showPage(0);
  })->setShortcut(Qt::CTRL | Qt::Key_Home);
  tool(QString(), standard("go-previous", QStyle::SP_MediaSeekBackward), tr("Previous page (Page Up)"), 5006, [this] {
    viewer_->showPage(viewer_->currentPage() - 1);
  })->setShortcut(Qt::CTRL | Qt::Key_PageUp);
  pageNumber_ = new QSpinBox(this);
  pageNumber_->setObjectName(QStringLiteral("pageNumber"));
  pageNumber_->setToolTip(tr("Go to sheet"));
  pageNumber_->setAccessibleName(tr("Sheet"));
  // The page is changed only when typing is confirmed, not on every keystroke, so typing "12"
  // never jumps to sheet 1 on the way.
  pageNumber_->setKeyboardTracking(false);
  // A range of 0..0 stands for "no pages" until updatePageLabel gives the real count.
  pageNumber_->setRange(0, 0);
  toolbar_->addWidget(pageNumber_);
  connect(pageNumber_, &QSpinBox::valueChanged, this, [this](int n) {
    // The value is one-based, and 0 means there are no pages. The comparison skips a showPage call
    // when the viewer is already on that sheet.
    if (n >= 1 && n - 1 != viewer_->currentPage()) viewer_->showPage(n - 1);
  });
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("pageLabel"));
  pageLabel_->setMinimumWidth(70);
  pageLabel_->setContentsMargins(4, 0, 4, 0);
  toolbar_->addWidget(pageLabel_);
  tool(QString(), standard("go-next", QStyle::SP_MediaSeekForward), tr("Next page (Page Down)"), 5007, [this] {
    viewer_->showPage(viewer_->currentPage() + 1);
  })->setShortcut(Qt::CTRL | Qt::Key_PageDown);
  tool(QString(), standard("go-last", QStyle::SP_MediaSkipForward), tr("Move to end (End)"), kLastId, [this] {
    viewer_->showPage(viewer_->pageCount() - 1);
  })->setShortcut(Qt::CTRL | Qt::Key_End);
  toolbar_->addSeparator();
  stopAction_ = tool(tr("Stop"), standard("process-stop", QStyle::SP_BrowserStop), tr("Stop the report"), 5008,
                     [this] { stopReport(); });
  stopAction_->setEnabled(false);
  // The button Qt adds when the tools do not all fit.
  if (auto* more = toolbar_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(tr("More tools"));
  layout->addWidget(toolbar_);

  viewer_ = new ReportViewer(this);
  layout->addWidget(viewer_, 1);
  connect(viewer_, &ReportViewer::pageChanged, this, &PreviewWindow::updatePageLabel);
  connect(viewer_, &ReportViewer::zoomChanged, this, &PreviewWindow::showZoom);
  connect(viewer_, &ReportViewer::MouseMove, this, &PreviewWindow::MouseMove);
  // The filter lets Alt+X and Esc act even while the viewer holds the focus.
  viewer_->installEventFilter(this);
  viewer_->setFit(ReportViewer::Fit::Page);

  auto* status = new QStatusBar(this);
  statusText_ = new QLabel(this);
  statusText_->setObjectName(QStringLiteral("statusText"));
  statusText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status->addWidget(statusText_, 1);
  openFolder_ = new QPushButton(tr("Open Folder"), this);
  openFolder_->setObjectName(QStringLiteral("openFolder"));
  // Enter in the zoom or page box is for that box: it never opens a browser on the export's folder.
  openFolder_->setAutoDefault(false);
  openFolder_->hide();
  connect(openFolder_, &QPushButton::clicked, this, [this] {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(lastExportFolder_)))
      ui_.message({tr("The folder %1 could not be opened.").arg(lastExportFolder_), QString(), MsgIcon::Exclamation,
                   MsgButtons::Ok});
  });
  status->addPermanentWidget(openFolder_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("progress"));
  // A range of 0..0 makes the bar a busy indicator; generate puts the label and sheet counts in
  // its text.
  progress_->setRange(0, 0);
  progress_->setMaximumWidth(220);
  progress_->hide();
  status->addPermanentWidget(progress_);
  layout->addWidget(status);

  // The smallest size is set in twips, so it scales with the screen's DPI.
  setMinimumSize(twipsToPixels(*this, 6700), twipsToPixels(*this, 2000));
  resize(900, 720);
  // Starts the page box and label in their empty state.
  updatePageLabel(0, 0);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::setReportSource(std::unique_ptr<Report> report, const ReportRunOptions& options,
                                    const QString& sheetNote) {
  report_ = std::move(report);
  runOptions_ = options;
  sheetNote_ = sheetNote;
  // Drops pages laid out for any earlier report, so the next showEvent lays out the new one.
  doc_.reset();
  statusText_->clear();
  openFolder_->hide();
  viewer_->setRulerVisible(false);
  viewer_->setPages(nullptr);
}

void PreviewWindow::clearReportSource() {
  // Detaches the gate as well, so a later release is written straight away with no logging.
  releaseGate = nullptr;
  report_.reset();
  doc_.reset();
  viewer_->setPages(nullptr);
}

std::shared_ptr<const PageStore> PreviewWindow::generate() {
  // Returns the store that exists at that moment, so a call made while a run is going (for example
  // from processEvents) never starts a second run over the first.
  if (!report_ || running_) return doc_;
  running_ = true;
  stop_ = false;
  stopAction_->setEnabled(true);
  progress_->show();
  ReportRunOptions options = runOptions_;
  // runReport can see stop_ through this pointer, which is how Stop, unload() and closeEvent end
  // the run.
  options.stop = &stop_;
  QElapsedTimer sinceShown;
  sinceShown.start();
  // The window stays alive (and Stop works) while the run goes on.
  auto keepAlive = [this, &sinceShown] {
    // Throttles repainting and event handling to at most once every 100 ms, so a fast layout is
    // not slowed down by the screen.
    if (sinceShown.elapsed() < 100) return;
    viewer_->pagesAdded();
    QApplication::processEvents();
    sinceShown.restart();
  };
  options.progress = [this, keepAlive](int labels, int pages) {
    progress_->setFormat(layoutSummary(labels, pages, 0));
    keepAlive();
  };
  auto store = std::make_shared<PageStore>();
  // doc_ is set before the run starts, so the viewer and the pageKept callback can use the store
  // while it is filling.
  doc_ = store;
  store->pageKept = [this, keepAlive](int pages) {
    // The first sheet is on screen as soon as it is laid out, while the rest follow.
    if (pages == 1) {
      viewer_->setPages(doc_);
      QApplication::processEvents();
    } else {
      keepAlive();
    }
  };
  ReportDocument laidOut;
  {
    BusyPointer busy(ui_);
    laidOut = runReport(*report_, options, *store);
  }
  // The callbacks capture the local timer by reference, so they must be detached before this
  // function returns.
  store->pageKept = nullptr;
  // Labels from a source that failed part-way are not the job's labels: none are shown, printed or exported.
  if (!report_->failure()) store->clear();
  // finish is called after the possible clear, so a store emptied because of a failure is still
  // marked as complete.
  store->finish(laidOut);
  progress_->hide();
  stopAction_->setEnabled(false);
  running_ = false;
  // Only new pages need reporting when the viewer already shows this store and nothing failed.
  // Otherwise the viewer is pointed at the store again, for example after it was cleared or when
  // no first page ever arrived.
  if (viewer_->pages() == doc_.get() && report_->failure().ok())
    viewer_->pagesAdded();
  else
    viewer_->setPages(doc_);
  if (const Outcome failed = report_->failure(); !failed)
    statusText_->setText(tr("No labels: %1").arg(failed->reason));
  else
    statusText_->setText(layoutSummary(laidOut) +
                         (sheetNote_.isEmpty() ? QString() : QStringLiteral("  \u00B7  ") + sheetNote_));
  return doc_;
}

QString layoutSummary(const ReportDocument& doc) {
  size_t labels = 0;
  for (const ReportPage& page : doc.pages) labels += page.items.size();
  // Counts the laid-out pages when there are any, and otherwise falls back to the document's own
  // page count.
  const int sheets = doc.pages.empty() ? doc.pageCount : static_cast<int>(doc.pages.size());
  QString text =
      layoutSummary(labels > 0 ? static_cast<int>(labels) : doc.labelCount, sheets, doc.labelsWithLinesLeftOut);
  // The first few such records by name, so the user knows which labels to look at.
  if (!doc.recordsWithLinesLeftOut.isEmpty())
    text += QStringLiteral(": ") + doc.recordsWithLinesLeftOut.join(QStringLiteral(", ")) +
            (doc.labelsWithLinesLeftOut > doc.recordsWithLinesLeftOut.size() ? QStringLiteral(", \u2026") : QString());
  if (doc.labelsWithoutBarcode > 0)
    text +=
        QStringLiteral("  \u00B7  ") + PreviewWindow::tr("%Ln label(s) without the barcode, for want of room to scan",
                                                         nullptr, doc.labelsWithoutBarcode);
  return text;
}

QString layoutSummary(int labels, int sheets, int cut) {
  // %Ln picks the singular or plural form and formats the number for the locale, for example "1
  // label on 1 sheet".
  QString text = PreviewWindow::tr("%Ln label(s)", nullptr, labels) + QLatin1Char(' ') +
                 PreviewWindow::tr("on %Ln sheet(s)", nullptr, sheets);
  if (cut > 0)
    text += QStringLiteral("  \u00B7  ") +
            PreviewWindow::tr("%Ln label(s) have more text than fits even in 6 pt type", nullptr, cut);
  return text;
}

void PreviewWindow::stopReport() {
  if (!report_) return;
  // Only raises the flag; the run stops when runReport next checks it, and generate then tidies
  // up.
  stop_ = true;
  ui_.message({tr("Report Stopped"), QString(), MsgIcon::None, MsgButtons::Ok});
}

void PreviewWindow::toggleRuler() { viewer_->setRulerVisible(!viewer_->rulerVisible()); }

void PreviewWindow::updatePageLabel(int page, int count) {
  // Blocks the box's valueChanged signal, so setting the value here does not call showPage and
  // loop back into this slot.
  const QSignalBlocker block(pageNumber_);
  // With 3 sheets and page 0 the box reads 1 of 1..3; with none it reads 0 and is disabled.
  pageNumber_->setRange(count == 0 ? 0 : 1, count);
  pageNumber_->setValue(count == 0 ? 0 : page + 1);
  pageNumber_->setEnabled(count > 1);
  pageLabel_->setText(count == 0 ? tr("No pages") : tr("of %1").arg(count));
}

void PreviewWindow::showZoom(double zoom) {
  const ReportViewer::Fit fit = viewer_->fit();
  // A fit mode is shown by its name and a fixed zoom as a rounded percentage, so a zoom of 1.256
  // shows as "126%".
  zoomBox_->setEditText(fit == ReportViewer::Fit::Page    ? fitPage()
                        : fit == ReportViewer::Fit::Width ? fitWidth()
                                                          : QStringLiteral("%1%").arg(qRound(zoom * 100)));
}

void PreviewWindow::applyZoomText(const QString& text) {
  if (text == fitPage()) return viewer_->setFit(ReportViewer::Fit::Page);
  if (text == fitWidth()) return viewer_->setFit(ReportViewer::Fit::Width);
  bool ok = false;
  // "150 %" becomes "150" after removing the sign and trimming, which gives a zoom of 1.5.
  const double percent = QString(text).remove(QLatin1Char('%')).trimmed().toDouble(&ok);
  if (ok && percent > 0)
    viewer_->setZoom(percent / 100.0);
  else
    showZoom(viewer_->zoom());  // what the user typed is no zoom: show the one in force
}

void PreviewWindow::popUpFileMenu() {
  // Under the Export button, where the eye already is.
  QWidget* button = toolbar_->widgetForAction(exportAction_);
  // When the button cannot be found, the menu opens at a fixed offset of 700 by 400 twips from the
  // window's corner.
  const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height()))
                           : mapToGlobal(QPoint(twipsToPixels(*this, 700), twipsToPixels(*this, 400)));
  fileMenu_->popup(at);
}

void PreviewWindow::exported(const QString& file) {
  // The folder is remembered so the next export dialog opens there, and so Open Folder has a
  // target.
  lastExportFolder_ = QFileInfo(file).absolutePath();
  // A failure to save the setting does not turn a successful export into an error.
  ignoringFailure("rememberExportFolder",
                  [&] { settings_.saveSetting(kPreviewSection, QStringLiteral("ExportFolder"), lastExportFolder_); });
  QString saved = tr("Saved to %1").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
  // Barcodes go where vector shapes can: a file of another kind holds the labels without them, and says so.
  if (doc_ && doc_->layout().carriesBarcodes && !holdsBarcodes(file))
    saved += QStringLiteral(". ") + tr("The barcodes are left out: a .%1 file cannot hold them (PDF and HTML do).")
                                        .arg(QFileInfo(file).suffix().toLower());
  statusText_->setText(saved);
  openFolder_->show();
}

QString PreviewWindow::exportFolder() {
  QString folder;
  ignoringFailure("exportFolder", [&] {
    folder = settings_.getSetting(kPreviewSection, QStringLiteral("ExportFolder"), QString()).toString();
  });
  // A stored folder that no longer exists is dropped, so the save dialog falls back to its own
  // starting place.
  return QFileInfo(folder).isDir() ? folder : QString();
}

Outcome PreviewWindow::released(const PagesOut& out, const std::function<Outcome()>& release) {
  // With no gate set, the pages are written directly and the writer's result is returned.
  if (!releaseGate) return release();
  const LoggedRelease done = releaseGate(out, release);
  if (!done.note.isEmpty()) {
    // The note is shown over this window and after the release has already happened; it does not
    // change the outcome.
    const DialogsOver over(ui_, this);
    ui_.message({done.note, tr("Label History"), MsgIcon::Information, MsgButtons::Ok});
  }
  return done.outcome;
}

PagesOut PreviewWindow::toFile(const QString& file, const QString& format) const {
  // "HTM" becomes "html" and other extensions are only lowercased. The page range is zero-based
  // and covers every sheet, so 4 sheets give pages 0 to 3.
  return {false, file, format.toLower() == QLatin1String("htm") ? QStringLiteral("html") : format.toLower(), 0,
          doc_ ? doc_->pageCount() - 1 : 0};
}

// Needs doc_ to be set; each caller checks hasPages() before it gets here.
Outcome PreviewWindow::writeShown(PageWriter& writer) const {
  return writePages(writer, [this](PageSink& sink) {
    doc_->replay(sink);
    return true;
  });
}

void PreviewWindow::exportWith(const QString& title, const QString& filter, const QString& extension,
                               std::unique_ptr<PageWriter> (*writer)(const QString&)) {
  if (!hasPages()) return;
  const DialogsOver over(ui_, this);
  FileDialogRequest request;
  request.title = title;
  // A folder alone: the dialog opens there and the user names the file.
  if (const QString folder = exportFolder(); !folder.isEmpty()) request.initialPath = folder + QLatin1Char('/');
  request.filter = filter;
  request.defaultExtension = extension;
  const auto chosen = ui_.saveFile(request);
  // Checked again after the modal dialog returns, since events are handled while it is open.
  if (!chosen || !hasPages()) return;
  const QString name = chosen->path;
  BusyPointer busy(ui_);
  // The writer is made only inside the release, so a gate that refuses the release never creates
  // the file.
  if (const Outcome e = released(toFile(name, extension), [&] { return writeShown(*writer(name)); }); !e) {
    ui_.message({e->reason, QString(), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  exported(name);
}

void PreviewWindow::exportHtml() {
  exportWith(tr("Export to HTML"), tr("Hyper Text Mark-Up Language (*.HTM)| *.HTM"), QStringLiteral("htm"),
             &stelvan::htmlWriter);
}

void PreviewWindow::exportRtf() {
  exportWith(tr("Export to RTF"), tr("Rich Text Format (*.RTF)| *.RTF"), QStringLiteral("rtf"), &stelvan::rtfWriter);
}

// Workbooks are written as Office Open XML, so they carry that format's name.
void PreviewWindow::exportExcel() {
  exportWith(tr("Export to Excel"), tr("Excel Format (*.xlsx)| *.xlsx"), QStringLiteral("xlsx"), &stelvan::xlsxWriter);
}

void PreviewWindow::exportPdf() {
  if (billingAutoSave) {
    // The auto-save goes to the configured file with no dialog. A blank name or an empty preview
    // does nothing, and a success leaves the status line and the remembered folder unchanged.
    if (billingAutoSaveFile.trimmed().isEmpty() || !hasPages()) return;
    if (const Outcome e = released(toFile(billingAutoSaveFile, QStringLiteral("pdf")),
                                   [&] { return writeShown(*pdfWriter(billingAutoSaveFile)); });
        !e)
      ui_.message({e->reason, QString(), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  exportWith(tr("Export to PDF"), tr("Portable Document Format (*.PDF)| *.PDF"), QStringLiteral("pdf"),
             &stelvan::pdfWriter);
}

void PreviewWindow::exportText() {
  const DialogsOver over(ui_, this);
  TextExportDialog dialog(ui_, this);
  // Prefills the dialog from the billing settings, with the field and page delimiters defaulting
  // to a single space.
  if (batchBilling) {
    const QString proposed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../PatientBills/bill.txt"));
    dialog.fileNameEdit->setText(
        settings_.getSetting(kBilling, QStringLiteral("Text Export File"), proposed).toString());
    dialog.fieldDelimiterEdit->setText(
        settings_.getSetting(kBilling, QStringLiteral("Text Export Delimiter"), QStringLiteral(" ")).toString());
    dialog.pageDelimiterEdit->setText(
        settings_.getSetting(kBilling, QStringLiteral("Text Export Page Delimiter"), QStringLiteral(" ")).toString());
    // True only when the stored text is exactly "True", so any other stored value leaves the box
    // unchecked.
    dialog.suppressBlankCheck->setChecked(
        settings_.getSetting(kBilling, QStringLiteral("Text Export Suppress Blank"), false).toString() ==
        QLatin1String("True"));
    dialog.unicodeCheck->setChecked(
        settings_.getSetting(kBilling, QStringLiteral("Text Export Unicode"), false).toString() ==
        QLatin1String("True"));
  }
  ui_.execModal(dialog);
  if (dialog.cancelled) return;
  if (batchBilling) {
    // Groups the five saves below into one settings batch.
    const SettingsBatch batch(settings_);
    settings_.saveSetting(kBilling, QStringLiteral("Text Export File"), dialog.fileNameEdit->text());
    settings_.saveSetting(kBilling, QStringLiteral("Text Export Delimiter"), dialog.fieldDelimiterEdit->text());
    settings_.saveSetting(kBilling, QStringLiteral("Text Export Page Delimiter"), dialog.pageDelimiterEdit->text());
    settings_.saveSetting(kBilling, QStringLiteral("Text Export Suppress Blank"),
                          dialog.suppressBlankCheck->isChecked());
    settings_.saveSetting(kBilling, QStringLiteral("Text Export Unicode"), dialog.unicodeCheck->isChecked());
  }
  const QString file = dialog.fileNameEdit->text();
  const QString folder = Tools::withoutTrailingSlash(Tools::getPath(file));
  // Creates a missing folder before the write; a name with no folder part skips this step.
  if (!folder.isEmpty() && !QFileInfo(folder).isDir() && !Tools::makePath(folder)) {
    ui_.message({tr("Error creating output file:  %1").arg(file), QString(), MsgIcon::None, MsgButtons::Ok});
    return;
  }
  // Checked only after the dialog and the billing settings, so options chosen for an empty preview
  // are still saved.
  if (!hasPages()) return;
  const TextExportOptions options{dialog.fieldDelimiterEdit->text(), dialog.pageDelimiterEdit->text(),
                                  dialog.unicodeCheck->isChecked(), dialog.suppressBlankCheck->isChecked(),
                                  dialog.headerRowCheck->isChecked()};
  // Only a .csv name is recorded as csv; any other extension is recorded as txt.
  const QString format =
      QFileInfo(file).suffix().toLower() == QLatin1String("csv") ? QStringLiteral("csv") : QStringLiteral("txt");
  if (const Outcome e = released(toFile(file, format), [&] { return writeShown(*textWriter(file, options)); }); !e) {
    ui_.message({e->reason, QString(), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  exported(file);
}

namespace {
const QString kPrintingSection = QStringLiteral("Printing");
const QString kLastPrinterKey = QStringLiteral("Last Printer");
}  // namespace

QString lastPrinter(SettingsStore& settings) {
  QString queue;
  ignoringFailure("lastPrinter", [&] { queue = settings.getSetting(kPrintingSection, kLastPrinterKey).toString(); });
  // A remembered queue that is no longer installed is treated as none, so the print dialog offers
  // the default printer instead.
  if (queue.isEmpty() || QPrinterInfo::printerInfo(queue).isNull()) return {};
  return queue;
}

void rememberPrinter(SettingsStore& settings, const QString& queue) {
  // An empty name never overwrites the printer that was remembered before.
  if (queue.isEmpty()) return;
  ignoringFailure("rememberPrinter", [&] { settings.saveSetting(kPrintingSection, kLastPrinterKey, queue); });
}

QString sentText(int labels, int sheets, const QString& queue) {
  return PreviewWindow::tr("%1 sent to %2").arg(layoutSummary(labels, sheets, 0), queue);
}

void PreviewWindow::printReport() {
  if (!hasPages()) return;
  const DialogsOver over(ui_, this);
  QPrinter printer(QPrinter::HighResolution);
  if (const QString last = lastPrinter(settings_); !last.isEmpty()) printer.setPrinterName(last);
  // Sets the paper size to the report's sheet before the dialog opens, so the dialog shows the
  // right paper.
  useSheet(printer, doc_->layout().pageWidth, doc_->layout().pageHeight);
  printer.setFullPage(true);  // positions are measured from the paper's edge
  PrintRange range;
  range.setMax(doc_->pageCount());
  range.setMin(1);
  range.setFromPage(1);
  range.setToPage(doc_->pageCount());
  if (!range.showPrinter(ui_, printer)) return;
  printer.setFullPage(true);  // again: the print dialog may have changed it
  BusyPointer busy(ui_);
  // The dialog's page numbers start at 1 and are turned into zero-based indexes, so pages 2 to 3
  // become 1 to 2.
  const int first = range.fromPage() - 1, last = range.toPage() - 1;
  const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat;
  // Printing to a file is recorded as a pdf release of one copy, while printing to a queue records
  // that queue and at least one copy.
  const PagesOut out{toQueue,
                     toQueue ? printer.printerName() : printer.outputFileName(),
                     toQueue ? QStringLiteral("print") : QStringLiteral("pdf"),
                     first,
                     last,
                     toQueue ? std::max(1, printer.copyCount()) : 1};
  if (const Outcome failed = released(out,
                                      [&] {
                                        // The pages are printed with the calibration stored for
                                        // the chosen printer.
                                        return printKeptPages(printer, *doc_, first, last,
                                                              storedCalibration(settings_, printer.printerName()),
                                                              {printTitle});
                                      });
      !failed) {
    ui_.message({failed->reason, QString(), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  // The printer is remembered, and the sent text shown, only for a real print queue and not for
  // output to a file.
  if (printer.outputFormat() == QPrinter::NativeFormat) {
    rememberPrinter(settings_, printer.printerName());
    int labels = 0;
    // Adds up the labels on the printed sheets only, so the status line matches what was sent.
    for (int page = first; page <= last; ++page) labels += doc_->labelsOn(page);
    statusText_->setText(sentText(labels, last - first + 1, printer.printerName()));
  }
  // Emitted for a print to a file as well, with the zero-based range that was printed.
  emit printed(first, last);
}

void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!appName.isEmpty() && useStoredLocation) WindowPlacement::restorePlacement(*this, sectionName, settings_);
  viewer_->setRulerVisible(false);
  raise();
  activateWindow();
  viewer_->setFocus();  // Page Up, Page Down, Home and End move between sheets at once
  // Delayed by a zero-length timer, so the window is painted before the layout run starts.
  if (report_ && !doc_) QTimer::singleShot(0, this, [this] { generate(); });
}

void PreviewWindow::unload() {
  if (useStoredLocation) WindowPlacement::savePlacement(*this, sectionName, settings_);
  stop_ = true;
  // While this flag is set, closeEvent takes the real close path instead of only hiding the
  // window.
  unloading_ = true;
  close();
  unloading_ = false;
}

void PreviewWindow::closeEvent(QCloseEvent* event) {
  stop_ = true;  // a run still going ends cleanly
  if (programUnloadOnly_ && !unloading_) {
    // The user's close only hides the window; the component reuses it.
    event->ignore();
    hide();
    // Ends a modal exec, or a window with no result yet, as rejected, so whoever is waiting on it
    // carries on.
    if (isModal() || result() == 0) done(QDialog::Rejected);
    return;
  }
  QDialog::closeEvent(event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (programUnloadOnly_) close();
    return;  // Esc never closes the window otherwise
  }
  QDialog::keyPressEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Alt+X opens the export menu even while the viewer holds the focus, matching the E&xport
    // caption.
    if (key->key() == Qt::Key_X && (key->modifiers() & Qt::AltModifier)) {
      popUpFileMenu();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      // Esc is passed to keyPressEvent, so it closes the window only when programUnloadOnly_ is
      // set.
      keyPressEvent(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace stelvan
