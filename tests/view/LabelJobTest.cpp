// Display and Print from the view: the checks, the report handed to the
// preview, and the recall clearing afterwards.

#include <stelvan/Stelvan.h>

#include "core/Tools.h"
#include "core/Translations.h"
#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "grid/RecordGrid.h"
#include "labels/LabelCatalogue.h"
#include "labels/LabelLog.h"
#include "practice/PracticeSchema.h"
#include "preview/CalibrationDialog.h"
#include "preview/PreviewWindow.h"
#include "support/PracticeDb.h"
#include "support/TempFolder.h"
#include "support/ViewFixture.h"
#include "view/LabelHistoryDialog.h"
#include "view/SheetDiagram.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "support/PrintQueue.h"
#include "support/Printers.h"

#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::ScriptedUserInterface;
using stelvan::testing::TempFolder;

namespace {

// Every page the preview keeps, laid out again.
std::vector<ReportPage> shown(const std::shared_ptr<const PageStore>& pages) {
  std::vector<ReportPage> all;
  // Each page is taken from the store by index, in order, so a test sees the labels of every
  // sheet, not just the first.
  for (int n = 0; n < pages->pageCount(); ++n) all.push_back(pages->pageAt(n));
  return all;
}

// Each test starts with view c displayed on an in-memory practice holding three patients, whose
// dates drive many checks. Patient 1 is born 9 Mar 1970 with a recall on 2 Mar 2026, patient 2
// born 1 Apr 1980 with a recall on 31 Mar 2026, and patient 3 born 30 Mar 1990 with a recall on 1
// Apr 2026. March therefore selects two birthdays (patients 1 and 3), and March 2026 two recalls
// (patients 1 and 2).
struct Job : stelvan::testing::ViewFixture {
  std::unique_ptr<Stelvan> c;

  void SetUp() override {
    openPractice();
    showThreePatients();
  }
  void showThreePatients() {
    // Dates go through the dialect of the open connection, so the same rows insert on SQLite and
    // on PostgreSQL when JobOnEngine calls this.
    const SqlDialect d = SqlDialect::of(db);
    const QList<QVariantList> rows = {
        {1, u"Adams"_s, u"Ann"_s, d.dateValue(QDate(1970, 3, 9)), d.dateValue(QDate(2026, 3, 2))},
        {2, u"Baker"_s, u"Bob"_s, d.dateValue(QDate(1980, 4, 1)), d.dateValue(QDate(2026, 3, 31))},
        {3, u"Clark"_s, u"Cy"_s, d.dateValue(QDate(1990, 3, 30)), d.dateValue(QDate(2026, 4, 1))}};
    for (const QVariantList& r : rows)
      Recordset::execute(
          db,
          {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam, BirthDay, Recall) VALUES (?,?,?,?,?)"), r});
    // The view is made after the rows exist, so its lists load them at Display; host is the object
    // given the debug properties in openPractice.
    c = makeView();
    c->Display(db, QStringLiteral("Corvane"), &host);
  }
  template <typename W>
  W* find(const char* name) {
    // Searches the view's children by object name; a missing name gives null, which the callers
    // dereference at once.
    return c->findChild<W*>(QLatin1String(name));
  }
  void press(const char* button) { find<QPushButton>(button)->click(); }
  // The dialog must be a PreviewWindow; labels are counted as report items over every page.
  int labelsIn(QDialog& d) {
    int n = 0;
    // Each report item is one label, so summing items over all pages gives the labels laid out.
    for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).pages())) n += static_cast<int>(p.items.size());
    return n;
  }
  // The labels a press of Preview lays out.
  int previewedLabels() {
    int labels = 0;
    // Replaces onModal, so any earlier scripted behaviour of modal dialogs is lost. The preview is
    // generated inside the callback because the view shows it through execModal. If no modal
    // opens, the count stays 0.
    ui->onModal = [&](QDialog& d) {
      static_cast<PreviewWindow&>(d).generate();
      labels = labelsIn(d);
      return 0;
    };
    press("cmdPreview");
    return labels;
  }
};

}  // namespace

// With no label size chosen, Preview stops at a balloon that closes itself after 10 s, and no
// dialog opens.
TEST_F(Job, NothingHappensWithoutALabelSize) {
  press("cmdPreview");
  ASSERT_EQ(ui->balloons.size(), 1);
  EXPECT_EQ(ui->balloons[0].text, QStringLiteral("  Please select a label size!"));
  EXPECT_EQ(ui->balloons[0].title, QStringLiteral("Labels"));
  EXPECT_EQ(ui->balloons[0].autoCloseAfterMs, 10000);
  EXPECT_EQ(ui->modalShown, 0);
}

TEST_F(Job, TheStartPositionMustLieOnTheSheet) {
  // Row 11 lies below the tenth row and column 4 past the third, so each press stops at its own
  // balloon, and Print never reaches the print dialog.
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);  // 3 across, 10 down
  find<QLineEdit>("txtStartRow")->setText(QStringLiteral("11"));
  press("cmdPrint");
  find<QLineEdit>("txtStartRow")->setText(QStringLiteral("10"));
  find<QLineEdit>("txtStartCol")->setText(QStringLiteral("4"));
  press("cmdPreview");
  ASSERT_EQ(ui->balloons.size(), 2);
  EXPECT_EQ(ui->balloons[0].text, QStringLiteral("  Invalid row selection!"));
  EXPECT_EQ(ui->balloons[1].text, QStringLiteral("  Invalid column selection!"));
  EXPECT_EQ(ui->modalShown, 0);
  EXPECT_TRUE(ui->printRequests.isEmpty());

  // With row and column now valid, copies of "two" is the next check, and it fails as a
  // type-mismatch error in a message box rather than in a balloon.
  find<QLineEdit>("txtCopies")->setText(QStringLiteral("two"));
  find<QLineEdit>("txtStartCol")->setText(QStringLiteral("1"));
  press("cmdPreview");
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_EQ(ui->messages[0].text, QStringLiteral("Stelvan/ProcessLabels:  Error #: 13, Descr: Type mismatch"));
}

TEST_F(Job, BirthdayLabelsReachThePreview) {
  // Type 1 is the birthday list; only the month of dtpMonth selects, since the year 2000 matches
  // nobody's birth year.
  c->setLabelType(1);
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  find<QDateEdit>("dtpMonth")->setDate(QDate(2000, 3, 1));
  int shown = -1;
  ui->onModal = [&](QDialog& d) {
    static_cast<PreviewWindow&>(d).generate();
    shown = labelsIn(d);
    // The preview opens with the title "Labels".
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Labels"));
    return 0;
  };
  press("cmdPreview");
  EXPECT_EQ(shown, 2);  // Adams and Clark were born in March
}

// A host whose user reads Spanish: captions, counts, month names, column headings, dates and messages are
// Spanish, from the translation the library carries.
TEST_F(Job, AHostInSpanishShowsTheViewInSpanish) {
  // Switches locale and translation for this test, and back to American English when the scope
  // ends, also when an ASSERT returns early; shipped records whether the Spanish translation
  // installed.
  struct InSpanish {
    InSpanish() {
      QLocale::setDefault(QLocale(u"es_US"_s));
      shipped = Translations::install();
    }
    ~InSpanish() {
      QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
      Translations::install();
    }
    bool shipped = false;
  } spanish;
  ASSERT_TRUE(spanish.shipped);
  // The view SetUp made was built in English, so a new one is made and displayed after the switch.
  c = makeView();
  c->Display(db, QStringLiteral("Corvane"), &host);
  // Captions keep the & that marks the shortcut key.
  EXPECT_EQ(find<QPushButton>("cmdPreview")->text(), u"&Vista previa"_s);
  EXPECT_EQ(find<QComboBox>("cboLabelType")->itemText(1), u"Cumpleaños"_s);
  EXPECT_EQ(c->findChild<RecordGrid*>(u"grdPatient"_s)->findChild<QLabel*>(u"recordCounts"_s)->text(),
            u"3 pacientes  \u00B7  0 marcados"_s);

  c->setLabelType(1);
  find<QDateEdit>("dtpMonth")->setDate(QDate(2000, 3, 1));
  EXPECT_EQ(find<QLabel>("lblBirthdayCount")->text(), u"2 pacientes cumplen años en marzo"_s);
  auto* table = c->findChild<RecordGrid*>(u"grdBirthdays"_s)->findChild<QTableView*>();
  ASSERT_NE(table, nullptr);
  const QAbstractItemModel* model = table->model();
  int birthday = -1;
  for (int column = 0; column < model->columnCount(); ++column)
    if (model->headerData(column, Qt::Horizontal).toString() == u"Cumpleaños"_s) birthday = column;
  ASSERT_GE(birthday, 0);
  // The first row is patient 1, born 9 March 1970.
  EXPECT_EQ(model->index(0, birthday).data().toString(), u"9/3/1970"_s);  // day first, the whole year

  // Index 0 chooses no size, so Preview gives the same balloon as in English, translated.
  find<QComboBox>("cboLabelSize")->setCurrentIndex(0);
  press("cmdPreview");
  ASSERT_EQ(ui->balloons.size(), 1);
  EXPECT_EQ(ui->balloons[0].text, u"  ¡Seleccione un tamaño de etiqueta!"_s);
}

// The birthday and recall panels show whom the month selects, and how many, before anything is printed;
// a patient unticked there gets no label.
TEST_F(Job, TheMonthsPatientsAreListedAndCountedBeforePrinting) {
  c->setLabelType(1);
  find<QDateEdit>("dtpMonth")->setDate(QDate(2000, 3, 1));
  auto* count = find<QLabel>("lblBirthdayCount");
  auto* grid = c->findChild<RecordGrid*>(QStringLiteral("grdBirthdays"));
  // Two March birthdays (1970 and 1990). April leaves the patient born 1 April 1980, and the 1985
  // to 1995 range leaves only the one born in 1990.
  EXPECT_EQ(count->text(), QStringLiteral("2 patients have a birthday in March"));
  ASSERT_EQ(grid->recordCount(), 2);
  EXPECT_EQ(grid->selectedCount(), 2);  // all ticked: printing prints the month, as it always did
  EXPECT_EQ(grid->fieldText(0, u"LastNam"_s), QStringLiteral("Adams"));
  find<QDateEdit>("dtpMonth")->setDate(QDate(2000, 4, 1));
  EXPECT_EQ(count->text(), QStringLiteral("1 patient has a birthday in April"));
  find<QDateEdit>("dtpMonth")->setDate(QDate(2000, 3, 1));
  find<QDateEdit>("dtpYear1")->setDate(QDate(1985, 1, 1));
  find<QDateEdit>("dtpYear2")->setDate(QDate(1995, 1, 1));
  find<QCheckBox>("chkWithinYears")->setChecked(true);
  EXPECT_EQ(count->text(), QStringLiteral("1 patient has a birthday in March, born from 1985 to 1995"));
  find<QCheckBox>("chkWithinYears")->setChecked(false);

  // Found by name, and unticked: only Clark is printed.
  find<QLineEdit>("txtFindBirthday")->setText(QStringLiteral("adams"));
  press("cmdBirthdayFindNow");
  EXPECT_EQ(grid->currentRecord(), 0);
  grid->untickAt(0);
  ASSERT_EQ(grid->selectedCount(), 1);
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  QStringList printed;
  ui->onModal = [&](QDialog& d) {
    static_cast<PreviewWindow&>(d).generate();
    for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).pages()))
      for (const ReportItem& item : p.items) printed << item.text.simplified();
    return 0;
  };
  press("cmdPreview");
  ASSERT_EQ(printed.size(), 1);
  // The label's text starts with the first name, then the last.
  EXPECT_TRUE(printed[0].startsWith(u"Cy Clark"_s)) << printed[0].toStdString();

  // Type 2 is the recall list: for March 2026 the recalls of 2 and 31 March count, and that of 1
  // April does not.
  c->setLabelType(2);
  find<QDateEdit>("dtpRecallDate")->setDate(QDate(2026, 3, 17));
  EXPECT_EQ(find<QLabel>("lblRecallCount")->text(), QStringLiteral("2 patients are due for recall in March 2026"));
  EXPECT_EQ(c->findChild<RecordGrid*>(QStringLiteral("grdRecalls"))->recordCount(), 2);
}

// A stock measured in the dialog is kept beside the settings, chosen, found by the finder and printed on
// its own geometry; the shipped catalogue stays as shipped. It can be edited and deleted.
// The month's arrows run on through the year's end, both ways, as a calendar does.
TEST_F(Job, MonthArrowsWrapTheYear) {
  // Month-section steps carry into the year: 5 Dec 2026 stepped up one month is 5 Jan 2027, and
  // two steps down from there give 5 Nov 2026.
  auto* recall = find<QDateEdit>("dtpRecallDate");
  recall->setDate(QDate(2026, 12, 5));
  recall->setCurrentSection(QDateTimeEdit::MonthSection);
  recall->stepUp();
  EXPECT_EQ(recall->date(), QDate(2027, 1, 5));
  recall->stepDown();
  recall->stepDown();
  EXPECT_EQ(recall->date(), QDate(2026, 11, 5));
  auto* birthday = find<QDateEdit>("dtpMonth");
  birthday->setDate(QDate(2026, 1, 1));
  // From January, one step down lands on December.
  birthday->stepDown();
  EXPECT_EQ(birthday->date().month(), 12);
}

// A damaged file of one's own stocks is named once; the shipped stocks stay in the list and print.
TEST_F(Job, ADamagedFileOfYourOwnStocksLeavesTheShippedOnes) {
  const QString own = LabelCatalogue::userFileIn(settingsDir.path());
  // A truncated XML file is written before a new view is made, so the new view meets it when it
  // loads its stocks at Display.
  settingsDir.write(u"UserLabels.xml"_s, "<Data><Label><Id>u1</Id>");
  c = makeView();
  c->Display(db, QStringLiteral("Corvane"), &host);
  auto* size = find<QComboBox>("cboLabelSize");
  // More than 100 entries means the shipped catalogue still loaded.
  EXPECT_GT(size->count(), 100);
  int naming = 0;
  // Counts the messages whose text names the user file's path; exactly one must.
  for (const auto& m : ui->messages) naming += m.text.contains(own) ? 1 : 0;
  EXPECT_EQ(naming, 1);
  size->setCurrentIndex(1);
  // Ticking all three and previewing shows that a shipped stock still lays out labels.
  find<QPushButton>("cmdSelectAllPatients")->click();
  EXPECT_EQ(previewedLabels(), 3);
}

// Esc or Cancel in the stock dialog drops typed edits only when the user says so.
TEST_F(Job, TheStockDialogAsksBeforeDroppingEdits) {
  // The callback drives the dialog's reject three times. Untouched, it closes quietly. After an
  // edit, the scripted No keeps it open, still with one rejected signal, and Yes closes it, making
  // two.
  ui->onModal = [&](QDialog& d) {
    QSignalSpy rejected(&d, &QDialog::rejected);
    d.reject();  // untouched: it closes without a word
    EXPECT_EQ(rejected.size(), 1);
    EXPECT_TRUE(ui->messages.isEmpty());
    d.findChild<QLineEdit*>(u"txtBrand"_s)->setText(u"Clinic"_s);
    ui->answers.push_back(MsgAnswer::No);
    d.reject();  // edited: asked, and No keeps the dialog
    EXPECT_EQ(rejected.size(), 1);
    ui->answers.push_back(MsgAnswer::Yes);
    d.reject();
    EXPECT_EQ(rejected.size(), 2);
    return int(QDialog::Rejected);
  };
  find<QToolButton>("cmdNewStock")->click();
  // Two questions were asked, both about dropping the changes, and no user stock file was written,
  // since nothing was saved.
  ASSERT_EQ(ui->messages.size(), 2);
  EXPECT_EQ(ui->messages[0].text, u"Drop the changes to this stock?"_s);
  EXPECT_FALSE(QFile::exists(LabelCatalogue::userFileIn(settingsDir.path())));
}

TEST_F(Job, AStockOfYourOwnPrintsOnItsGeometry) {
  // The shipped catalogue's bytes are kept to show below that saving one's own stock leaves that
  // file untouched.
  const QByteArray shipped = TempFolder::read(LabelCatalogue::fileName(appDir.path()));
  QString problemSeen;
  bool saveWasOff = false;
  ui->onModal = [&](QDialog& d) {
    auto spin = [&d](const char* name, double value) {
      d.findChild<QDoubleSpinBox*>(QLatin1String(name))->setValue(value);
    };
    d.findChild<QLineEdit*>(QStringLiteral("txtBrand"))->setText(QStringLiteral("Clinic"));
    d.findChild<QLineEdit*>(QStringLiteral("txtNumber"))->setText(QStringLiteral("X-6"));
    d.findChild<QComboBox*>(QStringLiteral("cboUnits"))->setCurrentIndex(1);  // millimetres
    d.findChild<QSpinBox*>(QStringLiteral("spnAcross"))->setValue(2);
    d.findChild<QSpinBox*>(QStringLiteral("spnDown"))->setValue(3);
    // In millimetres: width 88.9 = 3.5 in, height 76.2 = 3 in, across pitch 95.25 = 3.75 in, down
    // pitch 82.55 = 3.25 in, side margin 12.7 = 0.5 in.
    spin("spnWidth", 88.9);
    spin("spnHeight", 76.2);
    spin("spnAcrossPitch", 95.25);
    spin("spnDownPitch", 82.55);
    spin("spnSideMargin", 12.7);
    // Three rows from a 200 mm top margin end at 200 + 2 × 82.55 + 76.2 = 441.3 mm, beyond the
    // 279.4 mm of a Letter sheet; from 19.05 mm they end at 260.35 mm.
    spin("spnTopMargin", 200);  // past the sheet
    // Read while the margin is still wrong; the margin is then corrected, and Save must be enabled
    // again.
    problemSeen = d.findChild<QLabel*>(QStringLiteral("lblProblem"))->text();
    saveWasOff = !d.findChild<QPushButton*>(QStringLiteral("cmdSaveStock"))->isEnabled();
    spin("spnTopMargin", 19.05);
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdSaveStock"))->isEnabled())
        << d.findChild<QLabel*>(QStringLiteral("lblProblem"))->text().toStdString();
    return int(QDialog::Accepted);
  };
  find<QToolButton>("cmdNewStock")->click();
  EXPECT_TRUE(problemSeen.contains(u"past the"_s)) << problemSeen.toStdString();
  // Save was disabled while the problem stood.
  EXPECT_TRUE(saveWasOff);
  auto* size = find<QComboBox>("cboLabelSize");
  // The saved stock is chosen at once; its entry starts with its id u1, brand and number, and the
  // 3.5 by 3 inch size.
  ASSERT_TRUE(size->currentText().startsWith(u"u1  ClinicX-6   3.5\"  x 3\""_s)) << size->currentText().toStdString();
  EXPECT_TRUE(QFile::exists(LabelCatalogue::userFileIn(settingsDir.path())));
  // The shipped catalogue file is byte-for-byte as before.
  EXPECT_EQ(TempFolder::read(LabelCatalogue::fileName(appDir.path())), shipped);

  // Printed where the stock says: two across at its pitch, each label its size.
  find<QPushButton>("cmdSelectAllPatients")->click();
  std::vector<ReportItem> items;
  ui->onModal = [&](QDialog& d) {
    static_cast<PreviewWindow&>(d).generate();
    for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).pages()))
      items.insert(items.end(), p.items.begin(), p.items.end());
    return 0;
  };
  press("cmdPreview");
  // Three labels, two across: items 0 and 1 share the first row and item 2 starts the second, so
  // their cell offsets equal the across pitch of 3.75 in and the down pitch of 3.25 in.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].cellWidth, Length::inches(3.5));
  EXPECT_EQ(items[1].cellX - items[0].cellX, Length::inches(3.75));
  EXPECT_EQ(items[2].cellY - items[0].cellY, Length::inches(3.25));

  // Edited: the list shows the new description; deleted: the list has it no more.
  ui->onModal = [&](QDialog& d) {
    d.findChild<QLineEdit*>(QStringLiteral("txtDescription"))->setText(QStringLiteral("Vials"));
    return int(QDialog::Accepted);
  };
  // The edit dialog gets a new description and is accepted; the combo entry keeps its id u1.
  find<QAction>("mnuEditStock")->trigger();
  EXPECT_TRUE(size->currentText().startsWith(u"u1"_s));
  EXPECT_TRUE(size->currentText().contains(u"Vials"_s)) << size->currentText().toStdString();
  // Deleting asks first. After Yes the list falls back to index 0, no entry starts with u1, and
  // editing is disabled.
  ui->answers.push_back(MsgAnswer::Yes);
  find<QAction>("mnuDeleteStock")->trigger();
  EXPECT_EQ(size->currentIndex(), 0);
  EXPECT_EQ(size->findText(u"u1"_s, Qt::MatchStartsWith | Qt::MatchCaseSensitive), -1);
  EXPECT_FALSE(find<QAction>("mnuEditStock")->isEnabled());
}

// The Barcode choice puts each patient's account number on the label, where the preview and printer draw it.
TEST_F(Job, TheBarcodeChoiceReachesTheLabels) {
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  find<QComboBox>("cboBarcode")->setCurrentIndex(2);  // QR
  find<QPushButton>("cmdSelectAllPatients")->click();
  QStringList codes;
  ui->onModal = [&](QDialog& d) {
    static_cast<PreviewWindow&>(d).generate();
    for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).pages()))
      for (const ReportItem& item : p.items)
        if (item.barcode) codes << barcodeTitle(item.barcode->kind) + QLatin1Char(' ') + item.barcode->data;
    return 0;
  };
  press("cmdPreview");
  // One code per ticked patient, carrying the account numbers 1, 2 and 3 in patient order.
  EXPECT_EQ(codes, (QStringList{u"QR 1"_s, u"QR 2"_s, u"QR 3"_s}));
  // A custom layout draws the code where it names [AccountBarcode], in the kind chosen.
  appDir.write(u"barcode.rtf"_s, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 [LastName]\\par [AccountBarcode]\\par}");
  // With the custom layout on, the template names [LastName] and [AccountBarcode]: the text holds
  // only surnames, and the barcode shows up as a marker in the item's rich text.
  find<QCheckBox>("chkCustom")->setChecked(true);
  find<QLineEdit>("txtCustom")->setText(appDir.file(u"barcode.rtf"_s));
  QStringList drawn;
  bool markers = false;
  ui->onModal = [&](QDialog& d) {
    static_cast<PreviewWindow&>(d).generate();
    for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).pages()))
      for (const ReportItem& item : p.items) {
        drawn << item.text.simplified();
        const QByteArray rtf = richTextOf(item);
        // Either barcodeMarkers finds a marker in the item's RTF or the RTF holds the control word
        // searched for literally; one label is enough to set markers.
        markers = markers || !barcodeMarkers(QString::fromLatin1(rtf)).empty() || rtf.contains("\\u-8192");
      }
    return 0;
  };
  press("cmdPreview");
  EXPECT_EQ(drawn, (QStringList{u"Adams"_s, u"Baker"_s, u"Clark"_s}));  // the code is drawn, not written out
  EXPECT_TRUE(markers);
}

TEST_F(Job, EveryCommandAnswers) {
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  // Nothing is ticked yet, so Preview and Print both stop at the same balloon.
  press("cmdPreview");
  press("cmdPrint");
  ASSERT_EQ(ui->balloons.size(), 2);
  for (const auto& balloon : ui->balloons) EXPECT_EQ(balloon.text, QStringLiteral("  No records are ticked!"));

  press("cmdSelectAllPatients");
  find<QCheckBox>("chkCustom")->setChecked(true);
  // An empty custom path and then a path to a file that does not exist each stop at their own
  // balloon, and across all four stops no dialog opens.
  find<QLineEdit>("txtCustom")->clear();
  press("cmdPreview");
  const QString gone = appDir.file(QStringLiteral("gone.rtf"));
  find<QLineEdit>("txtCustom")->setText(gone);
  press("cmdPreview");
  ASSERT_EQ(ui->balloons.size(), 4);
  EXPECT_EQ(ui->balloons[2].text,
            QStringLiteral("  Please choose the custom layout file, or clear \"Use Custom Layout\"!"));
  EXPECT_EQ(ui->balloons[3].text, QStringLiteral("  The custom layout %1 does not exist!").arg(gone));
  EXPECT_EQ(ui->modalShown, 0);

  // A template label whose fields are all blank is still the record's label, and counted.
  appDir.write(QStringLiteral("note.rtf"), "{\\rtf1 [Note]}");
  // The template's only field, [Note], is blank for every patient, yet all three labels are laid
  // out.
  find<QLineEdit>("txtCustom")->setText(appDir.file(QStringLiteral("note.rtf")));
  EXPECT_EQ(previewedLabels(), 3);

  // From a later start, the positions passed over are shaded, not counted, as for composed labels.
  find<QCheckBox>("chkStartingPoint")->setChecked(true);
  // Starting at row 2, column 2 of a three-across sheet passes over the three labels of row 1 and
  // the first of row 2: 4 skipped.
  find<QLineEdit>("txtStartRow")->setText(u"2"_s);
  find<QLineEdit>("txtStartCol")->setText(u"2"_s);
  QString status;
  int skipped = -1;
  ui->onModal = [&](QDialog& d) {
    auto& preview = static_cast<PreviewWindow&>(d);
    // skippedAtStart is read only when the preview has pages; otherwise skipped stays -1 and the
    // check fails.
    skipped = shown(preview.generate()).empty() ? -1 : preview.pages()->layout().skippedAtStart;
    status = d.findChild<QLabel*>(u"statusText"_s)->text();
    return 0;
  };
  press("cmdPreview");
  // Three labels on one sheet: the passed-over positions are not counted.
  EXPECT_TRUE(status.startsWith(u"3 labels on 1 sheet"_s)) << status.toStdString();
  EXPECT_EQ(skipped, 4);
}

TEST_F(Job, DamagedRecordsAreToldOnceAfterThePreview) {
  // Patient 1 now names doctor ZZ, whom the practice does not have, so [DocLastName] is blank on
  // that label.
  Recordset::execute(db, {QStringLiteral("UPDATE Identfil SET Doc = 'ZZ' WHERE PtNum = 1"), {}});
  const QString templ = appDir.file(QStringLiteral("doctor.rtf"));
  appDir.write(QStringLiteral("doctor.rtf"), "{\\rtf1 [FirstName] [LastName]\\par [DocLastName]}");
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  find<QCheckBox>("chkCustom")->setChecked(true);
  find<QLineEdit>("txtCustom")->setText(templ);
  press("cmdSelectAllPatients");
  int labels = 0;
  ui->onModal = [&](QDialog& d) {
    static_cast<PreviewWindow&>(d).generate();
    labels = labelsIn(d);
    EXPECT_TRUE(ui->messages.isEmpty());  // told after the preview, not while it shows
    return 0;
  };
  press("cmdPreview");
  EXPECT_EQ(labels, 3);  // every label printed, the damaged one too
  // A single message afterwards: a summary that names the patient, with the field and the reason
  // in its details.
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("One record was laid out with fields left blank")))
      << ui->messages[0].text.toStdString();
  EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("patient 1 (Adams, Ann)")));
  EXPECT_EQ(ui->messages[0].details,
            QStringLiteral("patient 1 (Adams, Ann): DocCode: the doctor ZZ is not in the database"));
}

TEST_F(Job, RecallDatesAreClearedOnlyAfterTheLabelsWerePrintedAndOnYes) {
  // Recalls in March 2026 select patients 1 and 2; chkClearDate asks to clear their recall dates
  // after printing.
  c->setLabelType(2);
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  find<QDateEdit>("dtpRecallDate")->setDate(QDate(2026, 3, 17));
  find<QCheckBox>("chkClearDate")->setChecked(true);
  TempFolder out;
  QStringList order;
  bool printFromPreview = false;
  bool anotherWorkstationMovesOne = false;
  // Each preview logs its label count in order. When asked, it prints page 1 to a PDF from inside
  // the preview, and first it can move a recall date as another workstation would.
  ui->onModal = [&](QDialog& d) {
    auto& preview = static_cast<PreviewWindow&>(d);
    preview.generate();
    order << QStringLiteral("preview:%1").arg(labelsIn(d));
    if (anotherWorkstationMovesOne)
      Recordset::execute(
          db, {QStringLiteral("UPDATE Identfil SET Recall = ? WHERE Recall IS NOT NULL AND PtNum = "
                              "(SELECT MIN(PtNum) FROM Identfil WHERE Recall < ?)"),
               {SqlDialect::of(db).dateValue(QDate(2026, 3, 30)), SqlDialect::of(db).dateValue(QDate(2026, 4, 1))}});
    if (printFromPreview) {
      ui->printToFile = out.file(QStringLiteral("recalls.pdf"));
      ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
      preview.printReport();
    }
    return 0;
  };
  // printAnswers is empty, so the print dialog counts as cancelled, and no preview opens either.
  press("cmdPrint");  // the print dialog is cancelled: nothing printed, so nothing to ask
  EXPECT_TRUE(ui->messages.isEmpty());
  press("cmdPreview");  // looked at, closed, never printed: the month's recalls were not mailed
  EXPECT_TRUE(ui->messages.isEmpty());
  // Now the preview prints, and the scripted No refuses the clearing.
  printFromPreview = true;
  ui->answers.push_back(MsgAnswer::No);
  press("cmdPreview");
  ASSERT_EQ(ui->messages.size(), 1);
  // The question counts the two patients whose labels were printed and defaults to No.
  EXPECT_EQ(ui->messages[0].text,
            QStringLiteral("Clear Recall Dates?\r\n\r\nThis clears the recall dates of the 2 patients in March 2026 "
                           "whose labels were printed."));
  EXPECT_EQ(ui->messages[0].title, QStringLiteral("Recall Dates"));
  EXPECT_EQ(ui->messages[0].defaultAnswer, MsgAnswer::No);
  // Two entries, both from the previews: the cancelled Print opened none.
  EXPECT_EQ(order, (QStringList{u"preview:2"_s, u"preview:2"_s}));
  auto recalls = [&] {
    return Recordset::open(db, {QStringLiteral("SELECT COUNT(*) AS n FROM Identfil WHERE Recall IS NOT NULL"), {}})
        .integer(u"n"_s);
  };
  // All three patients still have a recall date, April's included.
  EXPECT_EQ(recalls(), 3);

  // A date another workstation set after the labels were read stays, and the user hears of it.
  anotherWorkstationMovesOne = true;
  ui->answers.push_back(MsgAnswer::Yes);
  ui->messages.clear();
  // Yes clears patient 2's 31 March date; patient 1's moved date is left and reported, so three
  // dated patients become two.
  press("cmdPreview");
  ASSERT_EQ(ui->messages.size(), 2);
  EXPECT_EQ(ui->messages[1].text, QStringLiteral("1 recall date was cleared. 1 was left as it was: another workstation "
                                                 "changed it after the labels were printed."));
  EXPECT_EQ(recalls(), 2);  // one March date cleared; the one moved and April 1 stay

  // The clearing was journalled: Restore Recall Dates lists it and puts the date back.
  QStringList listed;
  // The restore dialog lists one clearing and is accepted, which puts the single cleared date
  // back.
  ui->onModal = [&](QDialog& d) {
    auto* list = d.findChild<QListWidget*>(QStringLiteral("lstClearings"));
    for (int row = 0; list && row < list->count(); ++row) listed << list->item(row)->text();
    return int(QDialog::Accepted);
  };
  ui->messages.clear();
  press("cmdRestoreRecalls");
  ASSERT_EQ(listed.size(), 1);
  EXPECT_TRUE(listed[0].startsWith(u"March 2026: 1 patient, cleared "_s)) << listed[0].toStdString();
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_EQ(ui->messages[0].text, QStringLiteral("1 recall date was put back for March 2026."));
  EXPECT_EQ(recalls(), 3);
  // Put back once: nothing is left to offer.
  press("cmdRestoreRecalls");
  ASSERT_EQ(ui->messages.size(), 2);
  EXPECT_EQ(ui->messages[1].text, QStringLiteral("No recall dates were cleared here, so there are none to put back."));
}

TEST_F(Job, APageRangePrintedClearsTheRecallsOfItsPagesOnly) {
  // 70 recalls in March on a 30-label stock: three sheets, the last part full.
  const SqlDialect dialect = SqlDialect::of(db);
  // 68 more March recalls (100 to 167) join patients 1 and 2: 70 labels on a 30-label stock fill
  // two sheets and 10 positions of a third.
  for (int n = 100; n < 168; ++n)
    Recordset::execute(db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam, Recall) VALUES (?,?,?,?)"),
                            {n, u"R%1"_s.arg(n), u"Ann"_s, dialect.dateValue(QDate(2026, 3, 10))}});
  c->setLabelType(2);
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  find<QDateEdit>("dtpRecallDate")->setDate(QDate(2026, 3, 17));
  find<QCheckBox>("chkClearDate")->setChecked(true);
  TempFolder out;
  QSet<QString> onSheetTwo;
  int sheets = 0;
  ui->onModal = [&](QDialog& d) {
    auto& preview = static_cast<PreviewWindow&>(d);
    const std::vector<ReportPage> pages = shown(preview.generate());
    sheets = static_cast<int>(pages.size());
    // The first line of each label on sheet two is taken as the name, in the same "FirstNam
    // LastNam" form the database check below builds.
    for (const ReportItem& item : pages.at(1).items) onSheetTwo.insert(item.text.trimmed().section(u'\n', 0, 0));
    ui->printToFile = out.file(QStringLiteral("sheet2.pdf"));
    // A range the test prints as sheet 2 of 3 alone.
    ui->printAnswers.push_back(PageRange{1, 3, 2, 2});
    preview.printReport();
    return 0;
  };
  // Yes answers the clearing question.
  ui->answers.push_back(MsgAnswer::Yes);
  press("cmdPreview");
  ASSERT_EQ(sheets, 3);
  ASSERT_EQ(onSheetTwo.size(), 30);
  ASSERT_FALSE(ui->messages.isEmpty());
  EXPECT_TRUE(ui->messages[0].text.contains(u"the 30 patients in March 2026 whose labels were printed"_s))
      << ui->messages[0].text.toStdString();
  // Said, and the list shows the month as it now is.
  ASSERT_EQ(ui->messages.size(), 2);
  EXPECT_EQ(ui->messages[1].text, u"30 recall dates were cleared. Restore Recall Dates puts them back."_s);
  // The recall list reloads: 70 − 30 = 40 March patients remain.
  EXPECT_EQ(c->findChild<RecordGrid*>(u"grdRecalls"_s)->recordCount(), 70 - 30);
  // Exactly the patients of sheet 2 lost their date; those of sheets 1 and 3 keep theirs.
  const Recordset cleared =
      Recordset::open(db, {QStringLiteral("SELECT FirstNam, LastNam FROM Identfil WHERE Recall IS NULL"), {}});
  QSet<QString> names;
  // Patient 3's April date also stays set, so only the cleared rows have a null Recall.
  for (Recordset rs = cleared; !rs.atEnd(); rs.moveNext())
    names.insert(rs.text(u"FirstNam"_s) + u" "_s + rs.text(u"LastNam"_s));
  EXPECT_EQ(names, onSheetTwo);
}

TEST_F(Job, FindNowFindsThenFindNextContinues) {
  // Patients 10 and 11 both match "smith"; setReasonForUpdate(1) makes the grid load them.
  const QList<QVariantList> rows = {{10, u"Smith"_s, u"Ann"_s}, {11, u"Smithers"_s, u"Bo"_s}};
  for (const QVariantList& r : rows)
    Recordset::execute(db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (?,?,?)"), r});
  c->setReasonForUpdate(1);                              // the host asks for fresh rows
  find<QComboBox>("cboFindMethod")->setCurrentIndex(1);  // Name
  auto* text = find<QLineEdit>("txtFindBy");
  auto* button = find<QPushButton>("cmdPatLabFindNow");
  auto* grid = c->findChild<RecordGrid*>(QStringLiteral("grdPatient"));
  text->setText(QStringLiteral("smith"));
  // The first search makes patient 10 current and turns the button into Find Next; the next click
  // moves on to 11.
  button->click();
  EXPECT_EQ(button->text(), QStringLiteral("Find Next"));
  EXPECT_EQ(grid->fieldText(grid->currentRecord(), QStringLiteral("PtNum")), QStringLiteral("10"));
  button->click();
  EXPECT_EQ(grid->fieldText(grid->currentRecord(), QStringLiteral("PtNum")), QStringLiteral("11"));
  // Editing the text turns the button back into Find Now, and "smith, a" (last name, then first)
  // finds patient 10 again.
  text->setText(QStringLiteral("smith, a"));
  EXPECT_EQ(button->text(), QStringLiteral("Find Now"));
  button->click();
  EXPECT_EQ(grid->fieldText(grid->currentRecord(), QStringLiteral("PtNum")), QStringLiteral("10"));

  find<QPushButton>("cmdSelectAllPatients")->click();
  // Select All ticks every loaded record.
  EXPECT_EQ(grid->selectedCount(), grid->recordCount());
  EXPECT_GE(ui->busyCalls, 2);  // the hourglass while it ran
  find<QPushButton>("cmdDeselectAllPatients")->click();
  EXPECT_EQ(grid->selectedCount(), 0);
}

TEST_F(Job, TickedPatientsPrintInTheOrderTheyWereTicked) {
  auto* grid = c->findChild<RecordGrid*>(QStringLiteral("grdPatient"));
  c->setReasonForUpdate(1);
  ASSERT_EQ(grid->recordCount(), 3);
  // Patient 3 is ticked before patient 1 and comes out first; the name is the label's second line
  // (section 1).
  grid->selectRecord(2);  // Clark
  grid->selectRecord(0);  // Adams
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  QStringList firstLines;
  ui->onModal = [&](QDialog& d) {
    for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).generate()))
      for (const ReportItem& item : p.items) firstLines << item.text.section(QLatin1Char('\n'), 1, 1);
    return 0;
  };
  press("cmdPreview");
  EXPECT_EQ(firstLines, (QStringList{u"Cy Clark"_s, u"Ann Adams"_s}));
}

TEST_F(Job, EnterInAFindBoxOfADialogHostSearchesOnce) {
  const QList<QVariantList> rows = {{10, u"Smith"_s, u"Ann"_s}, {11, u"Smithers"_s, u"Bo"_s}};
  for (const QVariantList& r : rows)
    Recordset::execute(db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (?,?,?)"), r});
  c->setReasonForUpdate(1);
  QDialog dialogHost;
  // Inside a QDialog, Enter also presses the dialog's default button, which is the setting this
  // test exercises.
  c->setParent(&dialogHost);
  // Declared after dialogHost, the guard runs first and takes the view back, since a QObject
  // parent deletes its children and the view belongs to the fixture's unique_ptr.
  const auto giveBack = qScopeGuard([this] { c->setParent(nullptr); });
  dialogHost.show();
  c->setLabelType(3);
  c->setLabelType(0);                                    // Enter presses the patients' Find Now
  find<QComboBox>("cboFindMethod")->setCurrentIndex(1);  // Name
  auto* text = find<QLineEdit>("txtFindBy");
  text->setText(QStringLiteral("smith"));
  text->setFocus();
  // Return finds patient 10, and keypad Enter then finds 11: had one key run the search twice, the
  // first check would already see 11.
  QTest::keyClick(text, Qt::Key_Return);
  auto* grid = c->findChild<RecordGrid*>(QStringLiteral("grdPatient"));
  EXPECT_EQ(grid->fieldText(grid->currentRecord(), QStringLiteral("PtNum")), QStringLiteral("10"));
  QTest::keyClick(text, Qt::Key_Enter);
  EXPECT_EQ(grid->fieldText(grid->currentRecord(), QStringLiteral("PtNum")), QStringLiteral("11"));
}

TEST_F(Job, ColumnsSitAtTheStocksPitchWhateverThePrintersPaper) {
  // Six more patients make nine, three full rows on the 5160 stock.
  for (int r = 0; r < 6; ++r)
    Recordset::execute(db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (?,?,?)"),
                            {100 + r, QStringLiteral("Pitch"), QStringLiteral("P%1").arg(r)}});
  c->setReasonForUpdate(1);
  auto* grid = c->findChild<RecordGrid*>(QStringLiteral("grdPatient"));
  grid->selectAllRows();
  auto* size = find<QComboBox>("cboLabelSize");
  size->setCurrentIndex(1);
  ASSERT_TRUE(size->currentText().contains(QStringLiteral("5160"))) << size->currentText().toStdString();
  std::set<double> cells, texts;
  ui->onModal = [&](QDialog& d) {
    const ReportPage first = static_cast<PreviewWindow&>(d).generate()->pageAt(0);
    for (const ReportItem& item : first.items) {
      // Positions are rounded to hundredths of a point so float noise does not split one column
      // into two set entries.
      cells.insert(std::round(item.cellX.toPoints() * 100) / 100);
      texts.insert(std::round(item.textX.toPoints() * 100) / 100);
    }
    return 0;
  };
  press("cmdPreview");
  // 2.75-inch pitch from a 3/16-inch side margin on the Letter sheet.
  EXPECT_EQ(cells, (std::set<double>{13.5, 211.5, 409.5}));
  // 3/16 in is 13.5 pt and 2.75 in is 198 pt, giving cells at 13.5, 211.5 and 409.5; the text
  // starts keep the same 198-pt step whatever their inset within the cell.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NEAR(*std::next(texts.begin()) - *texts.begin(), 198, 0.01);
  EXPECT_NEAR(*texts.rbegin() - *std::next(texts.begin()), 198, 0.01);
}

TEST_F(Job, FindSaysWhenNothingMatchesAndMarksWhatItFound) {
  c->setReasonForUpdate(1);
  auto* text = find<QLineEdit>("txtFindBy");
  auto* result = find<QLabel>("lblPatLabFindResult");
  auto* grid = c->findChild<RecordGrid*>(QStringLiteral("grdPatient"));
  find<QComboBox>("cboFindMethod")->setCurrentIndex(1);  // Name
  text->setText(QStringLiteral("zzz"));
  press("cmdPatLabFindNow");
  // A miss is told in the label beside the button, with no message box.
  EXPECT_EQ(result->text(), QStringLiteral("No patient matches"));
  EXPECT_TRUE(ui->messages.isEmpty());
  text->setText(QStringLiteral("baker"));
  // Any edit of the search text clears the result.
  EXPECT_TRUE(result->text().isEmpty());
  press("cmdPatLabFindNow");
  EXPECT_TRUE(result->text().isEmpty());
  const int row = grid->rowOfRecord(grid->currentRecord());
  ASSERT_EQ(grid->fieldText(grid->currentRecord(), QStringLiteral("PtNum")), QStringLiteral("2"));
  // The found row's background differs from that of every other row.
  QAbstractItemModel* model = grid->view()->model();
  const QVariant marked = model->data(model->index(row, 0), Qt::BackgroundRole);
  for (int r = 0; r < model->rowCount(); ++r) {
    if (r != row) {
      EXPECT_NE(model->data(model->index(r, 0), Qt::BackgroundRole), marked) << r;
    }
  }
  text->setText(QStringLiteral("clark"));  // a new search lets go of the mark
  for (int r = 0; r < model->rowCount(); ++r)
    EXPECT_NE(model->data(model->index(r, 0), Qt::BackgroundRole), marked) << r;
}

TEST_F(Job, AStockNoSheetHoldsIsNamedAndNothingRuns) {
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  const QString key = LabelCatalogue::keyOf(find<QComboBox>("cboLabelSize")->currentText());
  // Rewrites the catalogue so the selected stock's key maps to 65536 across and 65536 down, with
  // labels of 0.01 in.
  appDir.write(QStringLiteral("Labels.xml"),
               "<Data><Label><Id>" + key.toUtf8() +
                   "</Id><Brand>Odd</Brand><Number>1</Number><Width>0.01</Width><Height>0.01</Height>"
                   "<NumAcross>65536</NumAcross><NumDown>65536</NumDown><HPitch>0.01</HPitch><VPitch>0.01</VPitch>"
                   "<SMargin>0</SMargin><TMargin>0</TMargin><Type>Odd</Type></Label></Data>");
  find<QCheckBox>("chkStartingPoint")->setChecked(true);
  // Row 60000 is within the stock's 65536 rows, so the row check would pass; the message must come
  // from the stock itself.
  find<QLineEdit>("txtStartRow")->setText(QStringLiteral("60000"));
  press("cmdPreview");
  ASSERT_EQ(ui->messages.size(), 1);
  // The message names the stock's key.
  EXPECT_TRUE(
      ui->messages[0].text.startsWith(QStringLiteral("The label stock ") + key + QStringLiteral(" cannot be printed")))
      << ui->messages[0].text.toStdString();
  EXPECT_TRUE(ui->balloons.isEmpty());  // not "Invalid row selection!": the stock is what is wrong
  EXPECT_EQ(ui->modalShown, 0);
}

// A divider tab half an inch wide cannot hold a name: the view says so and prints nothing, as the batch
// tool does.
TEST_F(Job, AStockTooNarrowForANameIsRefusedWithTheReason) {
  QComboBox* sizes = find<QComboBox>("cboLabelSize");
  int divider = -1;
  // Finds the stock keyed M4 by scanning the size list; index 0 cannot be it.
  for (int i = 0; i < sizes->count(); ++i)
    if (LabelCatalogue::keyOf(sizes->itemText(i)) == u"M4"_s) divider = i;
  ASSERT_GT(divider, 0);
  sizes->setCurrentIndex(divider);
  press("cmdSelectAllPatients");
  press("cmdPrint");
  ASSERT_EQ(ui->messages.size(), 1);
  // Print refuses with a message giving the reason before any dialog opens.
  EXPECT_TRUE(ui->messages[0].text.contains(u"not even a short name"_s)) << ui->messages[0].text.toStdString();
  EXPECT_EQ(ui->modalShown, 0);
}

TEST_F(Job, EveryListKindPrintsItsShippedTemplateWhenAsked) {
  // One carrier and one referrer give the carrier and referral lists a first record.
  Recordset::execute(db, {QStringLiteral("INSERT INTO InsIdent (InsNum, CorpName, Corp_City, Mnem) VALUES "
                                         "(7, 'Aetna', 'Hartford', 'AET')"),
                          {}});
  Recordset::execute(db, {QStringLiteral("INSERT INTO Ref (RefNum, Ref_First, Ref_Last, City) VALUES "
                                         "(4, 'Rita', 'Ruiz', 'Reno')"),
                          {}});
  c->setReasonForUpdate(1);
  // The March dates make patient 1 the first birthday and recall label.
  find<QDateEdit>("dtpMonth")->setDate(QDate(2000, 3, 1));
  find<QDateEdit>("dtpRecallDate")->setDate(QDate(2026, 3, 1));
  struct Case {
    short kind;
    const char* grid;
    const char* firstLine;
  };
  // For each case: the kind, the grid to tick in (empty for the birthday and recall lists, which
  // select by date), and the expected first line of the first label.
  const Case cases[] = {{0, "grdPatient", "Ann Adams"},
                        {1, "", "Happy Birthday, Ann!"},
                        {2, "", "Ann Adams"},
                        {3, "grdCarriers", "Aetna"},
                        {4, "grdReferrals", "Rita Ruiz"}};
  for (const Case& k : cases) {
    c->setLabelType(k.kind);
    if (*k.grid) {
      auto* grid = c->findChild<RecordGrid*>(QLatin1String(k.grid));
      // Only record 0 is ticked, so the first label is known.
      grid->clearRowSelection();
      grid->selectRecord(0);
    }
    find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
    // txtCustom is not touched, so each kind prints with the template the view names for it; every
    // item must come out as non-empty rich text.
    find<QCheckBox>("chkCustom")->setChecked(true);
    QStringList firstLines;
    bool allRich = true;
    ui->onModal = [&](QDialog& d) {
      for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).generate()))
        for (const ReportItem& item : p.items) {
          firstLines << item.text.section(QLatin1Char('\n'), 0, 0);
          allRich = allRich && item.isRtf && !richTextOf(item).isEmpty();
        }
      return 0;
    };
    press("cmdPreview");
    // On failure, shows the kind and the first message, if any.
    ASSERT_FALSE(firstLines.isEmpty()) << k.kind << " " << ui->messages.value(0).text.toStdString();
    EXPECT_EQ(firstLines.first(), QString::fromUtf8(k.firstLine)) << k.kind;
    EXPECT_TRUE(allRich) << k.kind;
  }
  // No kind raised a message.
  EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.value(0).text.toStdString();
}

// A misspelt field would print as typed on every label: the user is shown the names and decides.
TEST_F(Job, ATemplateNamingNoFieldAsksBeforeItPrints) {
  // The template names two fields that do not exist, one of them close to LastName.
  const QString misspelt = appDir.write(
      u"misspelt.rtf"_s, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 [FirstName] [LastNmae]\\par [Confidential]\\par}");
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  press("cmdSelectAllPatients");
  find<QCheckBox>("chkCustom")->setChecked(true);
  find<QLineEdit>("txtCustom")->setText(misspelt);
  QStringList firstLines;
  ui->onModal = [&](QDialog& d) {
    for (const ReportPage& p : shown(static_cast<PreviewWindow&>(d).generate()))
      for (const ReportItem& item : p.items) firstLines << item.text.section(QLatin1Char('\n'), 0, 0);
    return 0;
  };
  // The first question gets No and Preview opens nothing; the second gets Yes and the preview
  // opens.
  ui->answers = {MsgAnswer::No, MsgAnswer::Yes};
  press("cmdPreview");
  EXPECT_EQ(ui->modalShown, 0);
  press("cmdPreview");
  EXPECT_EQ(ui->modalShown, 1);
  ASSERT_EQ(ui->messages.size(), 2);
  // The question lists each unknown field, suggests LastName for the near miss, and offers Yes and
  // No.
  EXPECT_EQ(ui->messages[0].text,
            u"The template misspelt.rtf names fields that do not exist; they print as typed:\r\n"
            u"  [LastNmae] is not a field (did you mean [LastName]?)\r\n"
            u"  [Confidential] is not a field\r\n\r\nPreview the labels anyway?"_s);
  EXPECT_EQ(ui->messages[0].buttons, MsgButtons::YesNo);
  // Unknown fields print as typed, after each first name.
  EXPECT_EQ(firstLines, (QStringList{u"Ann [LastNmae]"_s, u"Bob [LastNmae]"_s, u"Cy [LastNmae]"_s}));
}

// The queue the view prints on is the default printer for this test alone, whatever the machine's is.
class DefaultPrinter {
 public:
  // Keeps PRINTER as found, so the destructor can put it back.
  explicit DefaultPrinter(const QString& queue)
      : before_(qgetenv("PRINTER")), had_(qEnvironmentVariableIsSet("PRINTER")) {
    qputenv("PRINTER", queue.toLocal8Bit());
  }
  ~DefaultPrinter() {
    // had_ tells an unset variable from one set to empty, so the restore returns exactly the
    // earlier state.
    if (had_)
      qputenv("PRINTER", before_);
    else
      qunsetenv("PRINTER");
  }

 private:
  QByteArray before_;
  bool had_;
};

TEST_F(Job, ThePrintButtonOnADefaultQueueWithMarginsPrintsWhereTheBatchToolDoes) {
  const stelvan::testing::TestQueue queue = stelvan::testing::TestQueue::fromEnvironment();
  // Skips rather than fails when no test queue is configured.
  if (!queue.available()) GTEST_SKIP() << "no print queue to print on (./run.sh test sets one up)";
  const DefaultPrinter asDefault(queue.name);  // A4, 1/4-inch margins: the outer columns reach into them
  // A whole 5160 sheet of names of one length, so the ink's right edge is the third column's.
  for (int n = 10; n < 37; ++n)
    Recordset::execute(db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (?,?,?)"),
                            {n, u"Name%1"_s.arg(n), u"Ann"_s}});
  // 27 more patients (10 to 36) and the three of SetUp make 30, one full 3 × 10 sheet.
  c->setReasonForUpdate(1);
  c->findChild<RecordGrid*>(QStringLiteral("grdPatient"))->selectAllRows();
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  ASSERT_TRUE(find<QComboBox>("cboLabelSize")->currentText().contains(u"5160"_s));

  // The preview's status line says what the default printer cannot print; nothing moves for it.
  const QString outside =
      u"The outer 0.06 in of the left column and the outer 0.06 in of the right column are "
      u"outside what "_s +
      queue.name + u" prints."_s;
  QString status;
  // The preview only reports the clipping in its status line; no message box is raised.
  ui->onModal = [&](QDialog& d) {
    static_cast<PreviewWindow&>(d).generate();
    if (auto* line = d.findChild<QLabel*>(QStringLiteral("statusText"))) status = line->text();
    return 0;
  };
  press("cmdPreview");
  EXPECT_TRUE(status.contains(outside)) << status.toStdString();

  // The print dialog is answered with the queue and a range; messages are cleared so the one the
  // print raises can be counted.
  ui->printOnQueue = queue.name;
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  ui->messages.clear();
  // Files already in the spool are noted, so next() returns only what this print produced.
  const QStringList before = queue.printed();
  press("cmdPrint");
  const QString printed = queue.next(before);
  ASSERT_FALSE(printed.isEmpty()) << "nothing printed in " << queue.spool.toStdString();
  ASSERT_EQ(ui->messages.size(), 1);
  // The print raises the same clipping text once as a message.
  EXPECT_EQ(ui->messages[0].text, outside);
  // Named in the queue for what it is, confirmed beside the buttons, and the queue offered first next time.
  EXPECT_TRUE(QFileInfo(printed).fileName().contains(u"Patient_labels"_s)) << printed.toStdString();
  // The label beside the buttons confirms 30 labels on one sheet sent to the queue.
  EXPECT_EQ(find<QLabel>("lblJobDone")->text(), u"30 labels on 1 sheet sent to "_s + queue.name);
  // One log entry for this print, naming the queue and its 30 labels.
  const auto logged = labelLogEntries(db);
  ASSERT_TRUE(logged && logged->size() == 1);
  EXPECT_EQ(logged->front().destination, u"printer"_s);
  EXPECT_EQ(logged->front().target, queue.name);
  EXPECT_EQ(logged->front().labels, 30);
  EXPECT_EQ(logged->front().outcome, u"printed"_s);
  {
    // Even with the default printer pointing elsewhere, the next print dialog opens on the queue
    // used last; that dialog is cancelled with nullopt.
    const DefaultPrinter elsewhere(u"NoSuchQueue"_s);
    ui->printAnswers.push_back(std::nullopt);
    press("cmdPrint");
    ASSERT_FALSE(ui->printersOffered.isEmpty());
    EXPECT_EQ(ui->printersOffered.back(), queue.name);
  }

  // The batch tool's PDF of the same records on the same stock.
  TempFolder out;
  const QString practice = out.file(u"practice.db"_s);
  // VACUUM INTO writes the in-memory SQLite practice to a file the separate batch tool can open.
  Recordset::execute(db, {QStringLiteral("VACUUM INTO ?"), {practice}});
  QStringList keys;
  // Keys 1 to 3 and 10 to 36: the same 30 patients.
  for (int n : {1, 2, 3}) keys << QString::number(n);
  for (int n = 10; n < 37; ++n) keys << QString::number(n);
  QProcess tool;
  const QString pdf = out.file(u"batch.pdf"_s);
  tool.start(QStringLiteral(STELVAN_BIN_DIR "/stelvan-labels"),
             {u"--app-path"_s, appDir.path(), u"--database"_s, practice, u"--stock"_s, u"1"_s, u"--kind"_s,
              u"patients"_s, u"--keys"_s, keys.join(u','), u"--out"_s, pdf});
  ASSERT_TRUE(tool.waitForFinished(60000));
  // A failing tool shows its standard error.
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

  // Both PDFs are rendered at 144 dpi and their ink boxes are compared edge by edge.
  constexpr int kDpi = 144;
  const stelvan::testing::Ink file = stelvan::testing::inkOf(pdf, kDpi);
  const stelvan::testing::Ink sheet = stelvan::testing::inkOf(printed, kDpi);
  ASSERT_GE(file.left, 0);
  // 1.5 / 72 × 144 = 3 pixels of tolerance on each edge.
  const int within = qRound(1.5 / 72 * kDpi);  // 1.5 pt
  EXPECT_NEAR(sheet.left, file.left, within);
  EXPECT_NEAR(sheet.top, file.top, within);
  EXPECT_NEAR(sheet.right, file.right, within);
  EXPECT_NEAR(sheet.bottom, file.bottom, within);
}

// A start position and copies are one job's: another list, or a print, starts afresh; each patient list
// keeps the barcode it was given.
TEST_F(Job, StartAndCopiesAreOneJobsAndBarcodesEachLists) {
  auto* starting = find<QCheckBox>("chkStartingPoint");
  auto* copies = find<QLineEdit>("txtCopies");
  auto* barcode = find<QComboBox>("cboBarcode");
  // Start row 4, two copies and a QR code set on the patient list are dropped when the list
  // changes to birthdays; the barcode choice comes back with the patient list.
  starting->setChecked(true);
  find<QLineEdit>("txtStartRow")->setText(u"4"_s);
  copies->setText(u"2"_s);
  barcode->setCurrentIndex(2);  // QR
  c->setLabelType(1);           // birthdays
  EXPECT_FALSE(starting->isChecked());
  EXPECT_EQ(find<QLineEdit>("txtStartRow")->text(), u"1"_s);
  EXPECT_EQ(copies->text(), u"1"_s);
  EXPECT_EQ(barcode->currentIndex(), 0);
  c->setLabelType(0);
  EXPECT_EQ(barcode->currentIndex(), 2);

  c->setReasonForUpdate(1);
  c->findChild<RecordGrid*>(u"grdPatient"_s)->selectAllRows();
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  // Copies are set to 2 again; the print resets them to 1 afterwards.
  copies->setText(u"2"_s);
  TempFolder out;
  ui->printToFile = out.file(u"printed.pdf"_s);
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  press("cmdPrint");
  ASSERT_TRUE(QFileInfo::exists(ui->printToFile));
  EXPECT_EQ(copies->text(), u"1"_s);
}

// Closing asks only about ticked records whose labels were not printed.
TEST_F(Job, ClosingAsksOnlyAboutTicksNotPrinted) {
  c->setReasonForUpdate(1);
  auto* grid = c->findChild<RecordGrid*>(u"grdPatient"_s);
  // Two ticked and nothing printed: closing asks, and No keeps the view open.
  grid->selectRecord(0);
  grid->selectRecord(1);
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  ui->answers.push_back(MsgAnswer::No);
  EXPECT_FALSE(c->confirmClose());
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_EQ(ui->messages[0].text, u"Close the labels? The 2 ticked records will be let go."_s);

  TempFolder out;
  ui->printToFile = out.file(u"printed.pdf"_s);
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  // Once those two are printed, closing asks nothing.
  press("cmdPrint");
  ASSERT_TRUE(QFileInfo::exists(ui->printToFile));
  ui->messages.clear();
  EXPECT_TRUE(c->confirmClose());
  EXPECT_TRUE(ui->messages.isEmpty());

  grid->selectRecord(2);  // one more, not printed
  // With one unprinted tick the question uses the singular, and Yes lets the view close.
  ui->answers.push_back(MsgAnswer::Yes);
  EXPECT_TRUE(c->confirmClose());
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_EQ(ui->messages[0].text, u"Close the labels? The ticked record will be let go."_s);
}

TEST_F(Job, APartlyUsedSheetIsOfferedNextTimeUntilItIsFull) {
  c->setReasonForUpdate(1);
  auto* grid = c->findChild<RecordGrid*>(QStringLiteral("grdPatient"));
  grid->selectAllRows();  // three patients
  auto* sizes = find<QComboBox>("cboLabelSize");
  sizes->setCurrentIndex(1);  // 3 across, 10 down
  TempFolder out;
  ui->printToFile = out.file(QStringLiteral("printed.pdf"));
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  // Three labels fill row 1 of the 3-across stock, so the next free position is row 2, column 1.
  press("cmdPrint");
  ASSERT_TRUE(QFileInfo::exists(ui->printToFile));
  ASSERT_EQ(ui->printRequests.size(), 1);
  ui->answers.push_back(MsgAnswer::No);

  // Another stock and back: the sheet left in the printer is offered.
  sizes->setCurrentIndex(2);
  // On the other stock nothing is offered; back on the first, the offer shows and fills the start
  // fields and the diagram with row 2.
  EXPECT_FALSE(find<QLabel>("lblNextFree")->isVisibleTo(c.get()));
  sizes->setCurrentIndex(1);
  EXPECT_TRUE(find<QLabel>("lblNextFree")->isVisibleTo(c.get()));
  EXPECT_EQ(find<QLabel>("lblNextFree")->text(),
            QStringLiteral("Continue on the partly used sheet at row 2, column 1"));
  EXPECT_TRUE(find<QCheckBox>("chkStartingPoint")->isChecked());
  EXPECT_EQ(find<QLineEdit>("txtStartRow")->text(), QStringLiteral("2"));
  auto* diagram = c->findChild<SheetDiagram*>(QStringLiteral("sheetStart"));
  EXPECT_EQ(diagram->startRow(), 2);

  // A preview moves nothing; a print that ends the sheet (row 10, column 3) lets it go.
  press("cmdPreview");
  // Starting at row 10, column 1, the three labels take columns 1 to 3 of the last row. The sheet
  // is full, so nothing is offered afterwards and the start row returns to 1.
  find<QLineEdit>("txtStartRow")->setText(QStringLiteral("10"));
  find<QLineEdit>("txtStartCol")->setText(QStringLiteral("1"));
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  press("cmdPrint");
  sizes->setCurrentIndex(2);
  sizes->setCurrentIndex(1);
  EXPECT_FALSE(find<QLabel>("lblNextFree")->isVisibleTo(c.get()));
  EXPECT_EQ(find<QLineEdit>("txtStartRow")->text(), QStringLiteral("1"));
}

TEST_F(Job, ClickingTheSheetSetsTheStart) {
  c->show();
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);  // 3 across, 10 down
  auto* diagram = c->findChild<SheetDiagram*>(QStringLiteral("sheetStart"));
  struct Corner {
    int row, column;
  };
  // Clicking the centre of each corner label sets the start fields to that row and column and
  // ticks the starting point.
  for (const Corner corner : {Corner{1, 1}, Corner{1, 3}, Corner{10, 1}, Corner{10, 3}}) {
    QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->labelRect(corner.row, corner.column).center());
    EXPECT_EQ(find<QLineEdit>("txtStartRow")->text(), QString::number(corner.row));
    EXPECT_EQ(find<QLineEdit>("txtStartCol")->text(), QString::number(corner.column));
    EXPECT_TRUE(find<QCheckBox>("chkStartingPoint")->isChecked());
  }
  // Typing into the fields moves the diagram's mark the other way round.
  find<QLineEdit>("txtStartRow")->setText(QStringLiteral("4"));
  find<QLineEdit>("txtStartCol")->setText(QStringLiteral("2"));
  EXPECT_EQ(diagram->startRow(), 4);  // typing marks the sheet
  EXPECT_EQ(diagram->startColumn(), 2);
}

TEST_F(Job, ACalibrationIsTriedOnItsSheetAndKeptForThePrinter) {
  c->setReasonForUpdate(1);
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  TempFolder out;
  ui->printToFile = out.file(QStringLiteral("calibration.pdf"));
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  QString stock;
  // The first QLabel found in the dialog is expected to name the stock; offsets are tried, a sheet
  // is printed to the PDF, and the values are saved.
  ui->onModal = [&](QDialog& d) {
    auto& dialog = static_cast<CalibrationDialog&>(d);
    stock = d.findChild<QLabel*>()->text();
    dialog.offsetXBox->setValue(1.5);
    dialog.offsetYBox->setValue(-0.5);
    dialog.printSheetButton->click();
    dialog.saveButton->click();
    return 1;
  };
  press("cmdCalibrate");
  // The stock named is the 5160 stock chosen at index 1.
  EXPECT_TRUE(stock.contains(QStringLiteral("5160"))) << stock.toStdString();
  ASSERT_TRUE(QFileInfo::exists(ui->printToFile));  // the sheet was printed with the values tried

  // Opened again, the printer's correction is there.
  double kept = 0;
  // A second opening shows the saved X offset.
  ui->onModal = [&](QDialog& d) {
    kept = static_cast<CalibrationDialog&>(d).offsetXBox->value();
    return 0;
  };
  press("cmdCalibrate");
  EXPECT_DOUBLE_EQ(kept, 1.5);
}

TEST_F(Job, APrintFromThePreviewLeavesTheSheetAsThePrintButtonDoes) {
  c->setReasonForUpdate(1);
  c->findChild<RecordGrid*>(QStringLiteral("grdPatient"))->selectAllRows();  // three patients
  auto* sizes = find<QComboBox>("cboLabelSize");
  sizes->setCurrentIndex(1);  // 3 across
  TempFolder out;
  ui->printToFile = out.file(QStringLiteral("printed.pdf"));
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  // The preview prints its one sheet itself; afterwards the next free position is row 2, column 1,
  // as after the Print button.
  ui->onModal = [&](QDialog& d) {
    auto& preview = static_cast<PreviewWindow&>(d);
    preview.generate();
    preview.printReport();
    return 0;
  };
  press("cmdPreview");
  ASSERT_TRUE(QFileInfo::exists(ui->printToFile));
  sizes->setCurrentIndex(2);
  sizes->setCurrentIndex(1);
  EXPECT_EQ(find<QLabel>("lblNextFree")->text(),
            QStringLiteral("Continue on the partly used sheet at row 2, column 1"));
}

// The preview exports what the batch tool does: a comma-separated file of the labels it shows, one row per
// label in the same columns, the missing second address line an empty field, and a header row on request.
TEST_F(Job, ThePreviewsCsvExportHasTheSameColumnsOnEveryRow) {
  // Patient 3 gets a full address with a second line; patient 1 has none.
  Recordset::execute(db, {QStringLiteral("UPDATE Identfil SET Address1 = ?, Address2 = ?, City = ?, State = ?, "
                                         "ZIP = ? WHERE PtNum = 3"),
                          {u"9 Elm St"_s, u"Apt 4"_s, u"Reno"_s, u"NV"_s, u"89501"_s}});
  // Birthdays in March select patients 1 and 3.
  c->setLabelType(1);
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  find<QDateEdit>("dtpMonth")->setDate(QDate(2000, 3, 1));
  const QString csv = appDir.file(QStringLiteral("birthdays.csv"));
  // One callback serves two modal dialogs. The export options, opened from inside exportText, get
  // the file name and the header row and are accepted. Every other modal is taken as the preview
  // itself.
  ui->onModal = [&](QDialog& d) {
    if (auto* options = qobject_cast<TextExportDialog*>(&d)) {
      options->fileNameEdit->setText(csv);
      options->headerRowCheck->setChecked(true);
      options->okButton->click();
      return 1;
    }
    auto& preview = static_cast<PreviewWindow&>(d);
    preview.generate();
    preview.exportText();
    return 0;
  };
  press("cmdPreview");
  // Patient 1's empty address gives empty fields and a city field of a lone comma, quoted because
  // it holds one.
  EXPECT_EQ(QString::fromUtf8(TempFolder::read(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
            (QStringList{u"Name,Address 1,Address 2,\"City, State ZIP\""_s, u"Ann Adams,,,\",\""_s,
                         u"Cy Clark,9 Elm St,Apt 4,\"Reno, NV 89501\""_s}));
}

// The same view on each engine: an in-memory file, or a schema of its own on the test server.
struct JobOnEngine : Job, ::testing::WithParamInterface<std::string> {
  // practice is set only on the PostgreSQL path; it is destroyed after TearDown has let go of
  // every copy of its connection.
  std::unique_ptr<stelvan::testing::PracticeDb> practice;
  void SetUp() override {
    // SQLite runs the plain Job setup.
    if (GetParam() == "sqlite") return Job::SetUp();
    practice = std::make_unique<stelvan::testing::PracticeDb>(GetParam());
    // An unreachable server fails the test with the reason rather than skipping it.
    ASSERT_TRUE(practice->ok()) << practice->error().toStdString();
    host.setProperty("DebugFlag", 0);
    host.setProperty("DebugLogFile", QString());
    appDir.copyAppData();
    // The fixture copies the PracticeDb connection; the steps around it mirror openPractice.
    db = practice->db();
    showThreePatients();
  }
  void TearDown() override {
    // The view and the fixture's db copy are released here, before practice's destructor removes
    // the named connection.
    c.reset();
    db = QSqlDatabase();
  }
};

// The view's Print and the preview's export are each one entry of the label log, naming the host's user; a log
// the database will not take stops the print before anything is printed.
TEST_P(JobOnEngine, PrintsAndExportsFromTheViewAreLoggedBeforeTheyGo) {
  // The host's user name, set as a property on the view, is expected in each log entry.
  c->setProperty("UserName", u"Dr. Ann Lee"_s);
  c->setReasonForUpdate(1);
  c->findChild<RecordGrid*>(QStringLiteral("grdPatient"))->selectAllRows();
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  TempFolder out;
  ui->printToFile = out.file(u"printed.pdf"_s);
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  press("cmdPrint");
  ASSERT_TRUE(QFileInfo::exists(ui->printToFile));

  const QString exported = out.file(u"exported.pdf"_s);
  // The files queue supplies the export's target path to the save dialog.
  ui->files.push_back(exported);
  ui->onModal = [&](QDialog& d) {
    auto& preview = static_cast<PreviewWindow&>(d);
    preview.generate();
    preview.exportPdf();
    return 0;
  };
  press("cmdPreview");
  ASSERT_TRUE(QFileInfo::exists(exported));

  const auto entries = labelLogEntries(db);
  ASSERT_TRUE(entries) << entries.failure().reason.toStdString();
  ASSERT_EQ(entries->size(), 2u);
  // The print's record list serves as the reference: the export must list the same ticked records.
  const QString ticked = entries->at(0).records;
  // The two entries share every checked field except program and target: "view" for the Print
  // button's PDF, "preview" for the export.
  for (const auto& [e, program, target] :
       {std::tuple{entries->at(0), "view", ui->printToFile}, std::tuple{entries->at(1), "preview", exported}}) {
    EXPECT_EQ(e.program, QLatin1String(program));
    EXPECT_EQ(e.hostUser, u"Dr. Ann Lee"_s);
    EXPECT_EQ(e.kind, u"patients"_s);
    EXPECT_EQ(e.records, ticked);
    EXPECT_EQ(e.labels, 3);
    EXPECT_EQ(e.target, target);
    EXPECT_EQ(e.format, u"pdf"_s);
    EXPECT_EQ(e.outcome, u"written"_s);
  }
  // The record list parses back to three keys.
  EXPECT_EQ(PrintedKeys::parse(ticked)->size(), 3);

  // Label History... lists both for one of the patients, the entry's records by name, and writes them as CSV.
  const qint64 first = PrintedKeys::parse(ticked)->front().first;
  const QString csv = out.file(u"history.csv"_s);
  ui->onModal = [&](QDialog& d) {
    auto& history = dynamic_cast<LabelHistoryDialog&>(d);
    history.patientEdit->setText(QString::number(first));
    EXPECT_TRUE(history.refresh());
    EXPECT_EQ(history.entries().size(), 2u);
    EXPECT_EQ(history.records->count(), 3);
    EXPECT_TRUE(history.records->item(0)->text().startsWith(QString::number(first) + u"  "_s))
        << history.records->item(0)->text().toStdString();
    ui->files.push_back(csv);
    history.exportCsv();
    return 0;
  };
  press("cmdLabelHistory");
  // The history CSV comes back with three non-empty lines.
  EXPECT_EQ(QString::fromUtf8(TempFolder::read(csv)).split(u"\r\n"_s, Qt::SkipEmptyParts).size(), 3);

  const bool server = GetParam() == "postgresql";
  // Makes the next log write fail. On PostgreSQL, a NOT VALID check leaves the two existing rows
  // alone and rejects any new row whose EntryId is not below 3; on SQLite, a trigger aborts every
  // insert with the given text.
  Recordset::execute(db, {server ? u"ALTER TABLE StelvanLabelLog ADD CONSTRAINT database_or_disk_is_full "
                                   "CHECK (EntryId < 3) NOT VALID"_s
                                 : u"CREATE TRIGGER Full BEFORE INSERT ON StelvanLabelLog BEGIN "
                                   "SELECT RAISE(ABORT, 'database or disk is full'); END"_s,
                          {}});
  // The earlier print is removed, so the existence check sees only this attempt.
  QFile::remove(ui->printToFile);
  ui->messages.clear();
  ui->printAnswers.push_back(PageRange{1, 1, 1, 1});
  press("cmdPrint");
  // The print stops before writing, and the last message gives the database's reason.
  EXPECT_FALSE(QFileInfo::exists(ui->printToFile));
  ASSERT_FALSE(ui->messages.isEmpty());
  // The reason differs by engine: the constraint's name on PostgreSQL, the trigger's text on
  // SQLite.
  const QString why = server ? u"database_or_disk_is_full"_s : u"database or disk is full"_s;
  EXPECT_TRUE(ui->messages.back().text.contains(u"could not be written"_s) && ui->messages.back().text.contains(why))
      << ui->messages.back().text.toStdString();
}

// Runs JobOnEngine once per engine in kEngines, each run named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, JobOnEngine, ::testing::ValuesIn(stelvan::testing::kEngines),
                         stelvan::testing::engineName);
