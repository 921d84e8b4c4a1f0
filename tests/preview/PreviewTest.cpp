/*
 * Tests the preview window and its helpers, driven by a ScriptedUserInterface that answers dialogs
 * from queued replies and records every request. PrintRange keeps its page bounds in order, and
 * the print dialog's "all" answer means every page. Printer margins are measured from the page
 * layout. The Preview fixture builds a PreviewWindow over ThreeLabels with settings in a temporary
 * folder and generates it in SetUp. Each Preview test therefore starts with three labels on two
 * sheets. The tests work through toolbar actions found by their id, named child widgets and key
 * and wheel events. They cover navigation, the status text, closing, exports, zoom, outlines,
 * printing, long runs and printer calibration.
 */
#include "output/PrinterMargins.h"
#include "preview/CalibrationDialog.h"
#include "preview/Dialogs.h"
#include "preview/PreviewWindow.h"

#include "core/ErrorReporter.h"
#include "report/ReportViewer.h"
#include "settings/SettingsStore.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstring>

#include "support/Printers.h"

using namespace stelvan;
using stelvan::testing::ScriptedUserInterface;
using stelvan::testing::TempFolder;

TEST(PageRange, StaysOrdered) {
  // Each setter moves the other values to keep min <= from <= to <= max, with 0 as the floor.
  // Setting to 9 raises max to 9. A max of 5 pulls from and to down to 5. A from of -4 becomes 0
  // and takes min with it. A min of 8 pushes from, to and max up to 8.
  PrintRange d;
  d.setFromPage(7);
  d.setToPage(9);
  EXPECT_EQ(d.max(), 9);
  d.setMax(5);
  EXPECT_EQ(d.toPage(), 5);
  EXPECT_EQ(d.fromPage(), 5);
  EXPECT_EQ(d.min(), 0);
  d.setMin(3);
  d.setFromPage(-4);
  EXPECT_EQ(d.fromPage(), 0);
  EXPECT_EQ(d.min(), 0);
  d.setMin(8);
  EXPECT_EQ(d.fromPage(), 8);
  EXPECT_EQ(d.toPage(), 8);
  EXPECT_EQ(d.max(), 8);
}

TEST(PageRange, AllInThePrintDialogIsEveryPage) {
  ScriptedUserInterface ui;
  QPrinter printer;
  const struct {
    PageRange answer;
    int from, to;
  } cases[] = {{{1, 9, 0, 0}, 1, 9}, {{1, 9, 3, 4}, 3, 4}};
  for (const auto& c : cases) {
    PrintRange d;
    d.setMax(9);
    d.setMin(1);
    d.setToPage(9);
    d.setFromPage(1);
    ui.printAnswers.push_back(c.answer);
    ASSERT_TRUE(d.showPrinter(ui, printer));
    EXPECT_EQ(d.fromPage(), c.from);
    EXPECT_EQ(d.toPage(), c.to);
  }
}

TEST(PrinterInfo, MarginsFromThePageLayout) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The margins in points are 18, 36, 9 and 72, which is 0.25, 0.5, 0.125 and 1 inch. The width
  // 8.5 - 0.25 - 0.125 = 8.125 reads as 8.13, so the right strip takes whatever keeps the three
  // summing to 8.5.
  printer.setPageLayout(
      QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 36, 9, 72), QPageLayout::Point));
  const PrinterMargins g = measurePrinterMargins(printer);
  EXPECT_DOUBLE_EQ(g.left, 0.25);
  EXPECT_DOUBLE_EQ(g.top, 0.5);
  EXPECT_DOUBLE_EQ(g.left + g.printableWidth + g.right, 8.5);  // the strips and the width add up to the sheet
  EXPECT_DOUBLE_EQ(g.bottom, 1.0);
  EXPECT_DOUBLE_EQ(g.printableWidth, 8.13);
}

namespace {

// Three labels, one per sheet row, for the preview to show and export.
class ThreeLabels final : public Report {
 public:
  // One column and two rows a sheet, so three labels need two sheets.
  ThreeLabels() {
    detailHeight = Length::inches(1);
    columnCount = 1;
    printWidth = Length::inches(4);
    marginTop = Length::inches(0.5);
    maxRowsPerPage = 2;
    mainLabel.width = Length::inches(4);
    mainLabel.height = Length::inches(1);
  }
  void fetchData(bool& eof) override { eof = ++n_ > 3; }
  LayoutAction detailFormat() override {
    // The \r\n split gives each label two lines; the text export later writes them with its field
    // delimiter between them.
    mainLabel.text = QStringLiteral("Label %1\r\nSecond line").arg(n_);
    return LayoutAction::PrintAndMoveOn;
  }

 private:
  int n_ = 0;
};

struct Preview : ::testing::Test {
  ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
  TempFolder dir;
  SettingsStore settings{reporter};
  std::unique_ptr<PreviewWindow> window;
  void SetUp() override {
    // The settings live in the temporary folder, so each test starts from empty settings and
    // writes none outside it.
    settings.setAppName(QStringLiteral("jdoe"));
    settings.setAppPath(dir.path());
    window = std::make_unique<PreviewWindow>(ui, settings);
    window->setReportSource(std::make_unique<ThreeLabels>());
    window->generate();
  }
  // This finds a toolbar action by the id in its data; it returns null when none carries that id.
  QAction* toolbarItem(int id) {
    for (QAction* a : window->findChild<QToolBar*>()->actions())
      if (a->data().toInt() == id) return a;
    return nullptr;
  }
};

}  // namespace

TEST_F(Preview, ShowsPagesAndNavigates) {
  ReportViewer* viewer = window->viewer();
  EXPECT_EQ(viewer->pageCount(), 2);
  // Ids 5005 and 5004 move to the next and previous sheet, 5003 toggles the ruler, and 999 opens
  // the export options.
  toolbarItem(5005)->trigger();
  EXPECT_EQ(viewer->currentPage(), 1);
  toolbarItem(5004)->trigger();
  EXPECT_EQ(viewer->currentPage(), 0);
  EXPECT_FALSE(viewer->rulerVisible());
  toolbarItem(5003)->trigger();
  EXPECT_TRUE(viewer->rulerVisible());
  toolbarItem(5003)->trigger();
  EXPECT_FALSE(viewer->rulerVisible());
  ASSERT_NE(toolbarItem(999), nullptr);
  EXPECT_EQ(toolbarItem(999)->toolTip(), QStringLiteral("Report Export Options"));
}

TEST_F(Preview, TheStatusBarSaysWhatWasLaidOut) {
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("statusText"))->text(), QStringLiteral("3 labels on 2 sheets"));
  ReportDocument doc;
  // A one-page document with one item, built by hand so that the summary's wording can be checked
  // directly.
  doc.pages.resize(1);
  doc.pages[0].items.resize(1);
  doc.labelsWithLinesLeftOut = 1;
  doc.recordsWithLinesLeftOut = {QStringLiteral("patient 7 (Lee, Al)")};
  EXPECT_EQ(layoutSummary(doc),
            QStringLiteral("1 label on 1 sheet  \u00B7  1 label has more text than fits even in 6 pt "
                           "type: patient 7 (Lee, Al)"));
  // With twelve labels and one named record, the list ends in an ellipsis, because the count is
  // larger than the records named.
  doc.labelsWithLinesLeftOut = 12;
  EXPECT_TRUE(layoutSummary(doc).endsWith(
      QStringLiteral("12 labels have more text than fits even in 6 pt type: patient 7 (Lee, Al), \u2026")));
}

TEST_F(Preview, TheUsersCloseOnlyHides) {
  // With unload-only set, closing hides the window but keeps it and its pages; Escape hides the
  // window only in that mode.
  window->setProgramUnloadOnly(true);
  window->show();
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->viewer()->pageCount(), 2);  // the same window, ready to show again

  window->setProgramUnloadOnly(false);
  window->show();
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
  window->setProgramUnloadOnly(true);
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(Preview, ExportsThroughTheSaveDialog) {
  const QString file = dir.file(QStringLiteral("labels.xlsx"));
  // The queued path is the save dialog's answer.
  ui.files.push_back(file);
  window->exportExcel();
  ASSERT_EQ(ui.fileRequests.size(), 1);
  EXPECT_EQ(ui.fileRequests[0].filter, QStringLiteral("Excel Format (*.xlsx)| *.xlsx"));
  EXPECT_TRUE(QFileInfo(file).size() > 0);
  // No file is queued, so the dialog returns nothing and counts as cancelled.
  window->exportHtml();  // cancelled: nothing written, nothing said
  EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(Preview, AnExportSaysWhereItWentAndTheNextStartsThere) {
  const QString file = dir.file(QStringLiteral("out/labels.pdf"));
  QDir().mkpath(dir.file(QStringLiteral("out")));
  ui.files.push_back(file);
  window->exportPdf();
  ASSERT_EQ(ui.fileRequests.size(), 1);
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, QStringLiteral("pdf"));
  EXPECT_EQ(ui.fileDialogParents[0], window.get());  // on top of the preview, not of the host
  EXPECT_EQ(ui.dialogParent, nullptr);               // and only while the preview asks
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("statusText"))->text(),
            QStringLiteral("Saved to ") + QDir::toNativeSeparators(file));
  EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("openFolder"))->isHidden());
  window->exportHtml();
  ASSERT_EQ(ui.fileRequests.size(), 2);
  EXPECT_TRUE(ui.fileRequests[1].initialPath.startsWith(dir.file(QStringLiteral("out"))))
      << ui.fileRequests[1].initialPath.toStdString();
}

TEST_F(Preview, AnExportTheDiskCannotHoldSaysWhyAndLeavesNoFile) {
  const QString file = dir.file(QStringLiteral("labels.html"));
  ui.files.push_back(file);
  {
    // The process may write only 64 bytes to a file until the scope ends. The export hits EFBIG,
    // must report the system's text for it, and must remove the partial file.
    const stelvan::testing::FileSizeLimit limit(64);
    ASSERT_TRUE(limit.set());
    window->exportHtml();
  }
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text,
            QStringLiteral("Cannot write %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(EFBIG))));
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("statusText"))->text().startsWith(QStringLiteral("Saved")));
}

TEST_F(Preview, SheetsByKeysAndPageBoxZoomByBoxAndWheel) {
  window->show();
  ReportViewer* viewer = window->viewer();
  auto* number = window->findChild<QSpinBox*>(QStringLiteral("pageNumber"));
  auto* zoom = window->findChild<QComboBox*>(QStringLiteral("zoomBox"));
  ASSERT_TRUE(number && zoom);
  EXPECT_EQ(viewer->fit(), ReportViewer::Fit::Page);
  EXPECT_EQ(zoom->currentText(), QStringLiteral("Fit Page"));
  struct Key {
    int key;
    int page;
  };
  // PageDown on the last sheet stays there. End and Home jump to the last and first of the two
  // sheets, and the page box shows the sheet number from 1.
  for (const Key k : {Key{Qt::Key_PageDown, 1}, Key{Qt::Key_PageDown, 1}, Key{Qt::Key_PageUp, 0}, Key{Qt::Key_End, 1},
                      Key{Qt::Key_Home, 0}}) {
    QTest::keyClick(viewer, static_cast<Qt::Key>(k.key));
    EXPECT_EQ(viewer->currentPage(), k.page) << k.key;
    EXPECT_EQ(number->value(), k.page + 1);
  }
  // The spin box counts from 1, so 2 is the second sheet, index 1.
  number->setValue(2);
  EXPECT_EQ(viewer->currentPage(), 1);

  zoom->setCurrentText(QStringLiteral("200%"));
  QTest::keyClick(zoom, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(viewer->zoom(), 2.0);
  EXPECT_EQ(viewer->fit(), ReportViewer::Fit::None);
  // One wheel notch (120) with Ctrl held takes 200% to 220%, and the combo box follows.
  QWheelEvent wheel(QPointF(10, 10), viewer->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewer->viewport(), &wheel);
  EXPECT_NEAR(viewer->zoom(), 2.2, 1e-9);
  EXPECT_EQ(zoom->currentText(), QStringLiteral("220%"));
  zoom->setCurrentText(QStringLiteral("Fit Width"));
  QTest::keyClick(zoom, Qt::Key_Return);
  EXPECT_EQ(viewer->fit(), ReportViewer::Fit::Width);
  const double fitted = viewer->zoom();
  // Fit Width recomputes the zoom when the window grows, once the resize event has been processed.
  window->resize(window->width() + 200, window->height());
  QApplication::processEvents();
  EXPECT_GT(viewer->zoom(), fitted);  // the width follows the window

  // The desktop's keys from anywhere in the window: larger, smaller, actual size, last and first sheet.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The keys are sent to the page box, so they must work without the viewer having focus. Ctrl+0
  // gives 100%, Ctrl+Plus gives 125%, and Ctrl+Minus returns to 100%.
  QTest::keyClick(number, Qt::Key_0, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(viewer->zoom(), 1.0);
  QTest::keyClick(number, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(viewer->zoom(), 1.25);
  QTest::keyClick(number, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(viewer->zoom(), 1.0);
  QTest::keyClick(viewer, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(viewer->currentPage(), 1);
  QTest::keyClick(viewer, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(viewer->currentPage(), 0);
}

TEST_F(Preview, OutlinesAreOnUntilSwitchedOff) {
  ReportViewer* viewer = window->viewer();
  EXPECT_TRUE(viewer->outlinesVisible());
  EXPECT_EQ(viewer->pages()->layout().sheetPositions.size(), 2u);  // one column, two rows a sheet
  window->findChild<QAction*>(QStringLiteral("actOutlines"))->trigger();
  EXPECT_FALSE(viewer->outlinesVisible());
}

TEST_F(Preview, AutomaticPdfNeedsAFileName) {
  // Automatic saving without a file name asks for no file and exports nothing; with a name it
  // writes there without a dialog.
  window->billingAutoSave = true;
  window->exportPdf();
  EXPECT_TRUE(ui.fileRequests.isEmpty());
  window->billingAutoSaveFile = dir.file(QStringLiteral("bill.pdf"));
  window->exportPdf();
  EXPECT_TRUE(ui.fileRequests.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(window->billingAutoSaveFile));
}

TEST_F(Preview, TextExportForBatchBillingKeepsItsOptions) {
  window->batchBilling = true;
  QString proposed;
  const QString file = dir.file(QStringLiteral("bills/dec/bill.txt"));
  // The scripted dialog reads the proposed name and the default delimiters, sets its own values,
  // and accepts by clicking OK.
  ui.onModal = [&](QDialog& d) {
    auto& o = static_cast<TextExportDialog&>(d);
    proposed = o.fileNameEdit->text();
    EXPECT_EQ(o.fieldDelimiterEdit->text(), QStringLiteral(" "));
    EXPECT_EQ(o.pageDelimiterEdit->text(), QStringLiteral(" "));
    o.fileNameEdit->setText(file);
    o.fieldDelimiterEdit->setText(QStringLiteral("|"));
    o.suppressBlankCheck->setChecked(true);
    o.okButton->click();
    return 1;
  };
  window->exportText();
  // In batch billing the proposed file lies in PatientBills beside the program's folder.
  EXPECT_EQ(proposed,
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../PatientBills/bill.txt")));
  // The first 22 bytes show the '|' delimiter between a label's lines and \r\n after each label.
  EXPECT_EQ(TempFolder::read(file).left(22), QByteArray("Label 1|Second line\r\nL"));
  // The chosen file and the suppress-blank choice must be stored under Billing for the next
  // export.
  EXPECT_EQ(settings.getSetting(QStringLiteral("Billing"), QStringLiteral("Text Export File")).toString(), file);
  EXPECT_EQ(settings.getSetting(QStringLiteral("Billing"), QStringLiteral("Text Export Suppress Blank")).toString(),
            QStringLiteral("True"));

  // A file named blocker stands where a folder would need to go, so the folders for the output
  // cannot be created and the export must say so.
  dir.write(QStringLiteral("blocker"), "x");
  ui.onModal = [&](QDialog& d) {
    auto& o = static_cast<TextExportDialog&>(d);
    o.fileNameEdit->setText(dir.file(QStringLiteral("blocker/sub/bill.txt")));
    o.okButton->click();
    return 1;
  };
  window->exportText();
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text,
            QStringLiteral("Error creating output file:  ") + dir.file(QStringLiteral("blocker/sub/bill.txt")));
}

TEST_F(Preview, TheTextExportNeedsANameAndMakesItATextFile) {
  const QString named = dir.file(QStringLiteral("labels"));
  int shown = 0;
  ui.onModal = [&](QDialog& d) {
    auto& o = static_cast<TextExportDialog&>(d);
    ++shown;
    o.fileNameEdit->clear();
    // An empty name is refused with a message while the dialog stays open; the second OK with a
    // name is accepted.
    o.okButton->click();  // refused: the dialog stays and says why
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_FALSE(o.isHidden() && o.result() == QDialog::Accepted);
    o.fileNameEdit->setText(named);
    o.okButton->click();
    // A name without an extension is given .txt before the dialog closes.
    EXPECT_EQ(o.fileNameEdit->text(), named + QStringLiteral(".txt"));
    return 1;
  };
  window->exportText();
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_EQ(ui.messages[0].text, QStringLiteral("Please enter the name of the file to export to."));
  EXPECT_TRUE(QFileInfo::exists(named + QStringLiteral(".txt")));
}

TEST_F(Preview, PrintingAsksForTheRangeOfSheets) {
  // The user cancels, yet the request still shows the range offered: sheets 1 to 2, all selected.
  ui.printAnswers.push_back(std::nullopt);  // the user cancels
  window->printReport();
  ASSERT_EQ(ui.printRequests.size(), 1);
  EXPECT_EQ(ui.printRequests[0].minPage, 1);
  EXPECT_EQ(ui.printRequests[0].maxPage, 2);
  EXPECT_EQ(ui.printRequests[0].fromPage, 1);
  EXPECT_EQ(ui.printRequests[0].toPage, 2);
}

namespace {

// Two labels a sheet for as long as it is asked, noting what the preview shows while the run goes on.
class LongRun final : public Report {
 public:
  // It holds a reference to the window pointer, so it can ask the viewer what it shows while the
  // run is still going.
  LongRun(int labels, PreviewWindow*& window) : labels_(labels), window_(window) {
    detailHeight = Length::inches(1);
    printWidth = Length::inches(4);
    marginTop = Length::inches(0.5);
    maxRowsPerPage = 2;
    mainLabel.width = Length::inches(4);
    mainLabel.height = Length::inches(1);
  }
  void fetchData(bool& eof) override {
    eof = ++n_ > labels_;
    // At record 10000 it notes how many sheets the viewer already has.
    if (n_ == labels_ / 2) shownHalfWay = window_->viewer()->pageCount();
  }
  LayoutAction detailFormat() override {
    mainLabel.text = QStringLiteral("Label %1").arg(n_);
    return LayoutAction::PrintAndMoveOn;
  }
  int shownHalfWay = -1;

 private:
  int labels_;
  PreviewWindow*& window_;
  int n_ = 0;
};

}  // namespace

TEST_F(Preview, TheFirstSheetIsShownWhileTheRestAreLaidOut) {
  PreviewWindow* shown = window.get();
  // 20000 labels at two a sheet make 10000 sheets.
  auto run = std::make_unique<LongRun>(20000, shown);
  const LongRun* watch = run.get();
  window->setReportSource(std::move(run));
  window->show();
  window->generate();
  // At least one sheet was on screen halfway through, so the preview did not wait for the run to
  // end.
  EXPECT_GE(watch->shownHalfWay, 1);  // on screen before the run ended
  EXPECT_EQ(window->viewer()->pageCount(), 10000);
  window->viewer()->showPage(9999);
  const ReportPage last = window->pages()->pageAt(9999);
  ASSERT_EQ(last.items.size(), 2u);
  EXPECT_EQ(last.items[1].text, QStringLiteral("Label 20000"));
  EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("statusText"))->text(),
            QStringLiteral("%1 labels on %2 sheets").arg(QLocale().toString(20000), QLocale().toString(10000)));
}

namespace {

// Where the first word of a PDF's first page lies, in points from the paper's top-left corner.
QPointF firstWordAt(const QString& pdf) {
  // pdftotext -bbox lists each word with its box in points. The first match is the first word on
  // page 1, and (-1, -1) means no word was found.
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  const QString words = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
  const auto m = word.match(words);
  return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
}

}  // namespace

TEST_F(Preview, APrintersCalibrationMovesWhatItPrintsAndNoFile) {
  // Whatever this machine calls the printer the job goes to.
  QPrinter probe(QPrinter::HighResolution);
  probe.setOutputFileName(dir.file(QStringLiteral("probe.pdf")));
  // The first two values are offsets in millimetres, stored as text; any printer without an entry
  // gets the identity.
  storeCalibration(settings, probe.printerName(), PrinterCalibration{2.0, -1.5, 1, 1});
  EXPECT_EQ(storedCalibration(settings, probe.printerName()).toText(), QStringLiteral("2;-1.5;1;1"));
  EXPECT_TRUE(storedCalibration(settings, QStringLiteral("Another printer")).isIdentity());

  ui.printToFile = dir.file(QStringLiteral("printed.pdf"));
  ui.printAnswers.push_back(PageRange{1, 2, 0, 0});
  window->printReport();
  window->billingAutoSave = true;
  window->billingAutoSaveFile = dir.file(QStringLiteral("exported.pdf"));
  // The PDF export is written after printing and must not take the printer's offsets.
  window->exportPdf();

  const QPointF printed = firstWordAt(dir.file(QStringLiteral("printed.pdf")));
  const QPointF exported = firstWordAt(dir.file(QStringLiteral("exported.pdf")));
  ASSERT_GE(exported.x(), 0);
  // 2 mm is 2 / 25.4 * 72, about 5.67 points to the right; -1.5 mm is about 4.25 points up.
  EXPECT_NEAR(printed.x() - exported.x(), 2.0 / 25.4 * 72, 0.05);
  EXPECT_NEAR(printed.y() - exported.y(), -1.5 / 25.4 * 72, 0.05);
}
