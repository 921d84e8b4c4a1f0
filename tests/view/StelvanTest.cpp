/*
 * Drives the Stelvan label view through a fixture that opens a practice database, builds views and
 * reads and writes the per-user settings XML. Each test calls Display with a connection, an
 * application name and a host object before it clicks, types or switches list kinds 0 to 4.
 * Through the scripted ui, messages, balloons, font requests and modal dialogs are recorded
 * instead of shown, and queued answers are handed back. The tests cover settings restored on the
 * first Display and saved at teardown, close requests raised as LabelTypeChanged with -1, and
 * mnemonics and accessible names in each shipped language. They also check fit on small screens,
 * per-kind print options, the stock catalogue, start-position stepping and keyboard paths.
 */
#include <stelvan/Stelvan.h>

#include "core/Tools.h"
#include "core/Translations.h"
#include "database/Recordset.h"
#include "grid/GridDialogs.h"
#include "grid/RecordGrid.h"
#include "labels/RecallJournal.h"
#include "practice/PracticeSchema.h"
#include "preview/PreviewWindow.h"
#include "support/TempFolder.h"
#include "support/ViewFixture.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "support/Printers.h"

#include <array>
#include <map>

#include <pugixml.hpp>

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::ScriptedUserInterface;
using stelvan::testing::TempFolder;

namespace {

// No two controls of the window share a mnemonic, and every control has an accessible name. Gives the
// mnemonics taken.
std::map<QChar, QString> expectDistinctMnemonicsAndNames(QWidget& root, const std::string& where) {
  // The letter after a single "&" in a caption.
  auto mnemonicOf = [](const QString& caption) -> QChar {
    // Finds the first "&" that is not doubled. "&&" is a literal ampersand and is skipped as a
    // pair, so "Save && &Close" gives 'c'. A final lone "&" is never read because of the loop
    // bound, and the letter is lowered so that Alt+C and Alt+c collide.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
      if (caption[i] != QLatin1Char('&')) continue;
      if (caption[i + 1] == QLatin1Char('&')) {
        ++i;
        continue;
      }
      return caption[i + 1].toLower();
    }
    return {};
  };
  // A control inside another control (a list's own box, a spin box's editor, a grid's header) is that
  // control's part, named by it.
  auto isPart = [&root](const QWidget* w) {
    // Climbs only as far as root, so only containers inside the checked window count.
    for (const QWidget* p = w->parentWidget(); p && p != &root; p = p->parentWidget())
      if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
          qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QLineEdit*>(p))
        return true;
    return false;
  };
  std::map<QChar, QString> taken;
  // findChildren is recursive, so nested panels are included.
  for (QWidget* w : root.findChildren<QWidget*>()) {
    // Hidden controls, parts of other controls, and widgets that belong to a separate window such
    // as a popup or dialog are skipped, so each window is checked on its own.
    if (!w->isVisibleTo(&root) || isPart(w) || w->window() != &root) continue;
    QString caption;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
      caption = button->text();
    else if (auto* label = qobject_cast<QLabel*>(w))
      caption = label->text();
    if (const QChar m = mnemonicOf(caption); !m.isNull()) {
      // The first caption to claim a letter keeps it, and a later one fails, naming both captions.
      const auto [at, fresh] = taken.emplace(m, caption);
      EXPECT_TRUE(fresh) << where << ": \"" << caption.toStdString() << "\" and \"" << at->second.toStdString()
                         << "\" share Alt+" << QString(m).toStdString();
    }
    // Only interactive controls, plus the widget named sheetStart, must carry a name; labels and
    // frames need none.
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                         qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                         qobject_cast<QAbstractItemView*>(w) || w->objectName() == QStringLiteral("sheetStart");
    if (!control) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
    // This fails only when an accessibility interface exists and its trimmed name is empty.
    EXPECT_FALSE(accessible && accessible->text(QAccessible::Name).trimmed().isEmpty())
        << where << ": " << w->metaObject()->className() << " " << w->objectName().toStdString()
        << " has no accessible name";
  }
  // Holds the letters of every visible control in root's window, which the host-letters test
  // checks against File, Edit, View and Help.
  return taken;
}

struct Component : stelvan::testing::ViewFixture {
  void SetUp() override { openPractice(); }
  std::unique_ptr<Stelvan> make() { return makeView(); }
  // Displayed in a window of its own that has the keyboard, as a user meets it.
  bool displayActive(Stelvan& c) {
    c.Display(db, QStringLiteral("Corvane"), &host);
    c.show();
    QApplication::setActiveWindow(&c);
    return QTest::qWaitForWindowActive(&c);
  }

  template <typename W>
  static W* find(Stelvan& c, const char* name) {
    // A missing name is reported as a failure, but the pointer is still returned, null included.
    W* w = c.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  QString settingsFile() const { return settingsDir.file(Tools::currentUserName() + QStringLiteral(".xml")); }
  std::string stored(const char* key) const {
    pugi::xml_document doc;
    // The load result is ignored: a missing or broken file leaves an empty document, and pugixml's
    // empty nodes yield "", so stored then returns an empty string.
    doc.load_file(settingsFile().toLocal8Bit().constData());
    return doc.child("Data").child("Stelvans").child(key).text().get();
  }
  bool anyStored() const {
    pugi::xml_document doc;
    doc.load_file(settingsFile().toLocal8Bit().constData());
    // True when a Data/Stelvans element exists, whatever it holds.
    return static_cast<bool>(doc.child("Data").child("Stelvans"));
  }
  void store(const QByteArray& stelvans) {
    // Replaces the whole file with CRLF line ends; the argument is spliced in raw, so callers pass
    // finished elements.
    settingsDir.write(Tools::currentUserName() + QStringLiteral(".xml"),
                      "<?xml version=\"1.0\"?>\r\n<Data>\r\n<Stelvans>" + stelvans + "</Stelvans>\r\n</Data>\r\n");
  }
};

}  // namespace

// Only a host that carries the DebugFlag and DebugLogFile properties, as set at 489, is accepted.
// A bare QObject or null throws HostFormError, and the fixture's host returns true.
TEST_F(Component, DisplayRefusesAHostWithoutTheDebugMembers) {
  auto c = make();
  QObject bare;
  EXPECT_THROW(c->Display(db, QStringLiteral("Corvane"), &bare), HostFormError);
  EXPECT_THROW(c->Display(db, QStringLiteral("Corvane"), nullptr), HostFormError);
  EXPECT_TRUE(c->Display(db, QStringLiteral("Corvane"), &host));
}

TEST_F(Component, WithoutSettingsEveryOptionTakesItsDefault) {
  {
    auto c = make();
    ASSERT_TRUE(c->Display(db, QStringLiteral("Corvane"), &host));
    EXPECT_EQ(c->labelType(), 0);
    EXPECT_EQ(find<QComboBox>(*c, "cboLabelSize")->currentText(), QStringLiteral("Select..."));
    EXPECT_EQ(find<QComboBox>(*c, "cboFindMethod")->currentText(), QStringLiteral("Patient Number"));
    for (const char* box : {"chkPrintPhoneNumber", "chkPrintAccountNumber", "chkLastNameFirst", "chkPrintDOB",
                            "chkWithinYears", "chkClearDate", "chkPrintMnemonic"})
      EXPECT_FALSE(find<QCheckBox>(*c, box)->isChecked()) << box;
    // The date lists open on today, typed or picked from a calendar.
    for (const char* picker : {"dtpMonth", "dtpYear1", "dtpYear2", "dtpRecallDate"}) {
      EXPECT_EQ(find<QDateEdit>(*c, picker)->date(), QDate::currentDate()) << picker;
      EXPECT_TRUE(find<QDateEdit>(*c, picker)->calendarPopup()) << picker;
    }
    EXPECT_TRUE(find<QGroupBox>(*c, "fraPatients")->isVisibleTo(c.get()));
  }
  // Read after the view is destroyed: with no stored settings, teardown writes the defaults,
  // including today's date in ISO form, such as 2026-03-01.
  EXPECT_EQ(stored("LabelFontName"), "Arial");
  EXPECT_EQ(stored("LabelFontSize"), "10");
  EXPECT_EQ(stored("LabelFontBold"), "False");
  EXPECT_EQ(stored("Month"), QDate::currentDate().toString(Qt::ISODate).toStdString());
  EXPECT_EQ(stored("LabelSize"), "0");
}

// Stored values are applied on the first Display only. A later Display keeps the user's edits, and
// teardown writes every value back, changed or not.
TEST_F(Component, FirstDisplayRestoresAndTearDownSavesBack) {
  store(
      "<LabelType>2</LabelType><LabelSize>3</LabelSize><PrintPhone>1</PrintPhone><PrintDOB>1</PrintDOB>"
      "<LabelFontName>Liberation "
      "Serif</LabelFontName><LabelFontSize>12.5</LabelFontSize><LabelFontBold>True</LabelFontBold>"
      "<FindBy>2</FindBy><Month>2026-03-01</Month><RecallDate>2026-12-01</RecallDate><PrintMnemonic>1</PrintMnemonic>"
      "<WithinYears>7</WithinYears>");
  {
    auto c = make();
    c->Display(db, QStringLiteral("Corvane"), &host);
    EXPECT_EQ(c->labelType(), 2);
    EXPECT_TRUE(find<QGroupBox>(*c, "fraRecall")->isVisibleTo(c.get()));
    EXPECT_FALSE(find<QGroupBox>(*c, "fraPatients")->isVisibleTo(c.get()));
    EXPECT_EQ(find<QComboBox>(*c, "cboLabelSize")->currentIndex(), 3);
    EXPECT_TRUE(find<QCheckBox>(*c, "chkPrintPhoneNumber")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(*c, "chkPrintMnemonic")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(*c, "chkWithinYears")->isChecked());  // 7 is no check box value
    EXPECT_EQ(find<QComboBox>(*c, "cboFindMethod")->currentIndex(), 2);
    EXPECT_EQ(find<QDateEdit>(*c, "dtpMonth")->date(), QDate(2026, 3, 1));

    // A later Display keeps what the user changed in between.
    find<QCheckBox>(*c, "chkPrintPhoneNumber")->setChecked(false);
    // The label-type list's index is the label type, so index 4 makes labelType 4.
    find<QComboBox>(*c, "cboLabelType")->setCurrentIndex(4);
    c->Display(db, QStringLiteral("Corvane"), &host);
    EXPECT_FALSE(find<QCheckBox>(*c, "chkPrintPhoneNumber")->isChecked());
    EXPECT_EQ(c->labelType(), 4);
  }
  // The stored value is the kind picked in the list, not the 2 it started with.
  EXPECT_EQ(stored("LabelType"), "4");
  EXPECT_EQ(stored("LabelSize"), "3");
  EXPECT_EQ(stored("PrintPhone"), "0");
  EXPECT_EQ(stored("PrintDOB"), "1");
  EXPECT_EQ(stored("LabelFontName"), "Liberation Serif");
  // The size text round-trips as "12.5", without being rounded.
  EXPECT_EQ(stored("LabelFontSize"), "12.5");
  EXPECT_EQ(stored("LabelFontBold"), "True");
  EXPECT_EQ(stored("RecallDate"), "2026-12-01");
}

TEST_F(Component, NothingIsWrittenWithoutAnApplicationNameOrAConnection) {
  {
    auto c = make();
    // An empty application name stops any save, even after a box is changed.
    c->Display(db, QString(), &host);
    find<QCheckBox>(*c, "chkPrintPhoneNumber")->setChecked(true);
  }
  EXPECT_FALSE(anyStored());
  {
    auto c = make();
    // A default-constructed QSqlDatabase is not a usable connection, and it stops saving too.
    c->Display(QSqlDatabase(), QStringLiteral("Corvane"), &host);
    find<QCheckBox>(*c, "chkPrintPhoneNumber")->setChecked(true);
  }
  EXPECT_FALSE(anyStored());
}

// The close button, Esc in a text field and Ctrl+W each ask the host to close by emitting
// LabelTypeChanged with -1. The view itself stays visible.
TEST_F(Component, CloseAndEscapeAskTheHostToCloseTheModule) {
  auto c = make();
  ASSERT_TRUE(displayActive(*c));
  QSignalSpy spy(c.get(), &Stelvan::LabelTypeChanged);
  find<QToolButton>(*c, "cmdClose")->click();
  find<QLineEdit>(*c, "txtFindBy")->setFocus();
  QTest::keyClick(find<QLineEdit>(*c, "txtFindBy"), Qt::Key_Escape);
  // The shortcut is only seen by an active window, so activation is waited for again before
  // Ctrl+W.
  c->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
  QTest::keyClick(find<QLineEdit>(*c, "txtFindBy"), Qt::Key_W, Qt::ControlModifier);  // the desktop's Close
  ASSERT_EQ(spy.size(), 3);
  // Each signal carries a short, read back as -1.
  for (const QList<QVariant>& signal : spy) EXPECT_EQ(signal[0].value<short>(), -1);
  EXPECT_TRUE(c->isVisible());
}

TEST_F(Component, EscClosesOnlyWhatIsOpenAndTickedRecordsAskFirst) {
  auto c = make();
  ASSERT_TRUE(displayActive(*c));
  QSignalSpy spy(c.get(), &Stelvan::LabelTypeChanged);

  // Esc closes an open drop-down list and nothing else.
  for (const char* name : {"cboLabelSize", "cboLabelType", "cboFindMethod"}) {
    auto* combo = find<QComboBox>(*c, name);
    combo->setFocus();
    // The popup must become the application's active popup for Esc to go to it.
    combo->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << name;
    // Esc is sent to the popup itself; it closes the list and must not count as a close request.
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << name;
    EXPECT_EQ(spy.size(), 0) << name;
  }
  // And the stock finder's suggestions.
  auto* finder = find<QLineEdit>(*c, "txtFindStock");
  finder->setFocus();
  // Typing a stock number opens the completer's suggestions.
  QTest::keyClicks(finder, QStringLiteral("5160"));
  QWidget* suggestions = finder->completer()->popup();
  ASSERT_TRUE(suggestions->isVisible());
  QTest::keyClick(suggestions, Qt::Key_Escape);
  EXPECT_FALSE(suggestions->isVisible());
  EXPECT_EQ(spy.size(), 0);

  // With records ticked the user is asked; No keeps the view and its ticks.
  Recordset::execute(db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (1, 'Adams', 'Ann'), "
                                         "(2, 'Baker', 'Bob'), (3, 'Clark', 'Cy')"),
                          {}});
  c->setReasonForUpdate(1);  // the records are read again
  find<QPushButton>(*c, "cmdSelectAllPatients")->click();
  // The answer is queued before Esc, so the confirmation the view raises receives No.
  ui->answers.push_back(MsgAnswer::No);
  QTest::keyClick(find<QLineEdit>(*c, "txtFindBy"), Qt::Key_Escape);
  ASSERT_EQ(ui->messages.size(), 1);
  // The message counts the ticked records: three rows inserted, all ticked, gives 3.
  EXPECT_EQ(ui->messages[0].text, QStringLiteral("Close the labels? The 3 ticked records will be let go."));
  EXPECT_EQ(spy.size(), 0);
  // Yes goes to the confirmation raised through the close button, and exactly one close request
  // follows.
  ui->answers.push_back(MsgAnswer::Yes);
  find<QToolButton>(*c, "cmdClose")->click();
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy[0][0].value<short>(), -1);
}

// The view in each language it ships: the translated captions keep their mnemonics apart and leave the
// host its letters as the English ones do.
struct InEachLanguage : Component, ::testing::WithParamInterface<const char*> {
  // The locale is set and translations installed before the fixture builds the view, so the view's
  // captions come out translated.
  void SetUp() override {
    QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(Translations::install());
    Component::SetUp();
  }
  // Resets to en_US and reinstalls, so later tests see English captions.
  void TearDown() override {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Translations::install();
  }
};
INSTANTIATE_TEST_SUITE_P(Languages, InEachLanguage, ::testing::Values("en_US", "es_US"));

TEST_P(InEachLanguage, EveryPanelHasDistinctMnemonicsAndEveryControlAName) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  c->resize(1280, 720);
  c->show();
  // The panels swap with the kind, so each of kinds 0 to 4 is checked with its own controls
  // visible.
  for (short kind = 0; kind < 5; ++kind) {
    c->setLabelType(kind);
    expectDistinctMnemonicsAndNames(*c, "list kind " + std::to_string(kind));
  }
}

// In a host whose menu bar opens File, Edit, View and Help with their letters, the view leaves those
// letters to the host.
TEST_P(InEachLanguage, AHostsMenusKeepTheirLetters) {
  QMainWindow window;
  // These properties make the window a host that Display accepts.
  window.setProperty("DebugFlag", 0);
  window.setProperty("DebugLogFile", QString());
  for (const char* menu : {"&File", "&Edit", "&View", "&Help"}) window.menuBar()->addMenu(QString::fromLatin1(menu));
  auto c = make();
  // setCentralWidget makes the window the owner that deletes the view; keeping the unique_ptr
  // would delete it twice.
  Stelvan* view = c.release();
  window.setCentralWidget(view);
  view->Display(db, QStringLiteral("Corvane"), &window);
  window.resize(1280, 720);
  window.show();
  for (short kind = 0; kind < 5; ++kind) {
    view->setLabelType(kind);
    const std::map<QChar, QString> taken = expectDistinctMnemonicsAndNames(*view, "list kind " + std::to_string(kind));
    // The letters are lower case to match mnemonicOf. taken.at runs only when the expectation
    // fails, that is, when the letter is present.
    for (const QChar hosts : {u'f', u'e', u'v', u'h'})
      EXPECT_FALSE(taken.contains(hosts)) << "list kind " << kind << ": \"" << taken.at(hosts).toStdString()
                                          << "\" takes the host's Alt+" << QString(hosts).toStdString();
  }
}

// Every dialog the view opens, as it opens it: no two of its controls share a mnemonic, and every control
// has a name.
TEST_P(InEachLanguage, EveryDialogHasDistinctMnemonicsAndEveryControlAName) {
  // One ticked patient, a chosen stock and a recall journal entry are put in place, because the
  // expected list at the end needs all four buttons to reach their dialogs.
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  Recordset::execute(
      db, {QStringLiteral("INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (1, 'Adams', 'Ann')"), {}});
  c->setReasonForUpdate(1);
  find<QPushButton>(*c, "cmdSelectAllPatients")->click();
  find<QComboBox>(*c, "cboLabelSize")->setCurrentIndex(1);
  // Writes one journal entry into the settings folder; the test stops if the write fails.
  ASSERT_TRUE(RecallJournal::in(settingsDir.path())
                  .add({QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 2), QTime(9, 0)), {{1, QDate(2026, 3, 5)}}})
                  .ok());
  QStringList walked;
  // Replaces the modal run: the dialog is shown so that visibility checks apply, its name is
  // recorded and checked, and Rejected ends it without further effect.
  ui->onModal = [&](QDialog& d) {
    d.show();
    walked << d.objectName();
    expectDistinctMnemonicsAndNames(d, d.objectName().toStdString());
    return int(QDialog::Rejected);
  };
  find<QToolButton>(*c, "cmdNewStock")->click();
  find<QPushButton>(*c, "cmdCalibrate")->click();
  find<QPushButton>(*c, "cmdPreview")->click();
  c->setLabelType(2);
  find<QPushButton>(*c, "cmdRestoreRecalls")->click();
  // The names come back in the order the buttons were clicked.
  EXPECT_EQ(walked, (QStringList{u"frmStock"_s, u"frmCalibration"_s, u"frmPreview"_s, u"frmRestoreRecalls"_s}));

  // And those opened from within them.
  TextExportDialog text(*ui);
  // These dialogs are built and shown directly rather than reached through the view.
  text.show();
  expectDistinctMnemonicsAndNames(text, "frmTextExportOptions");
  auto* grid = find<RecordGrid>(*c, "grdPatient");
  GridLookDialog look(*ui, *grid);
  look.show();
  expectDistinctMnemonicsAndNames(look, "grid look");
  ColumnsDialog columns;
  columns.show();
  expectDistinctMnemonicsAndNames(columns, "columns");
  SortGroupDialog sort(true);
  sort.show();
  expectDistinctMnemonicsAndNames(sort, "sort and group");
}

// A sort set on the patient grid survives kinds 3, 4, 1 and 0 and a reload under reason 1, with
// field and order intact.
TEST_F(Component, EachGridKeepsItsSortWhileTheUserSwitchesKinds) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  auto* patients = find<RecordGrid>(*c, "grdPatient");
  patients->setSortKeys({{QStringLiteral("FirstNam"), -1}});
  for (short kind : {3, 4, 1, 0}) c->setLabelType(kind);
  c->setReasonForUpdate(1);  // the host asks for the records again
  ASSERT_EQ(patients->layout().sortKeys.size(), 1u);
  EXPECT_EQ(patients->layout().sortKeys[0].field, QStringLiteral("FirstNam"));
  EXPECT_EQ(patients->layout().sortKeys[0].order, -1);
}

TEST_F(Component, TheViewAndThePreviewFitASmallScreen) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  // A 1280 x 720 screen less a host's menu and title bars, and a task bar: nothing scrolls.
  const QSize room(1280, 720 - 100);
  auto* content = c->findChild<QWidget*>(u"viewContent"_s);
  ASSERT_NE(content, nullptr);
  for (short kind = 0; kind < 5; ++kind) {
    c->setLabelType(kind);
    const QSize needed = content->minimumSizeHint();
    EXPECT_LE(needed.width(), room.width()) << kind;
    EXPECT_LE(needed.height(), room.height()) << kind;
  }
  // 1600 x 1000 at 150 % is 1067 x 667: the view scrolls, and every control lies whole where scrolling
  // reaches, none clipped.
  c->resize(1067, 667 - 100);
  c->show();
  for (short kind = 0; kind < 5; ++kind) {
    c->setLabelType(kind);
    QApplication::processEvents();
    // The content keeps at least its minimum size, so the scroll area scrolls instead of squeezing
    // it.
    EXPECT_GE(content->width(), content->minimumSizeHint().width()) << kind;
    EXPECT_GE(content->height(), content->minimumSizeHint().height()) << kind;
    for (QWidget* w : content->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(content) || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                        qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
        continue;
      // The control's origin mapped into content coordinates, so the containment check works at
      // any depth.
      const QRect place(w->mapTo(content, QPoint(0, 0)), w->size());
      EXPECT_TRUE(content->rect().contains(place)) << kind << " " << w->objectName().toStdString();
    }
  }
  QWidget* preview = nullptr;
  // When several top-level widgets share the name, the last one found is kept.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("frmPreview")) preview = w;
  ASSERT_NE(preview, nullptr);
  // The preview is allowed 60 pixels for bars instead of 100.
  EXPECT_LE(preview->minimumSizeHint().width(), 1280);
  EXPECT_LE(preview->minimumSizeHint().height(), 720 - 60);
}

TEST_F(Component, LayoutLoadsRaiseTheListKindAndSetTheHelpContext) {
  auto c = make();
  QSignalSpy spy(c.get(), &Stelvan::LabelTypeChanged);
  // With no connection yet, the reason is held rather than acted on.
  c->setReasonForUpdate(5);  // no connection yet: kept for later
  EXPECT_EQ(c->reasonForUpdate(), 5);
  EXPECT_EQ(spy.size(), 0);
  c->Display(db, QStringLiteral("Corvane"), &host);
  EXPECT_EQ(c->reasonForUpdate(), 0);  // the first refresh ran with 5 and reset it
  EXPECT_EQ(spy.size(), 0);
  // A kind switch emits the new kind and sets the host's HelpContextID property.
  c->setLabelType(3);
  ASSERT_EQ(spy.size(), 1);
  EXPECT_EQ(spy[0][0].value<short>(), 3);
  EXPECT_EQ(host.property("HelpContextID").toInt(), 550);
  // A reason-3 reload does not emit the kind again, and the reason resets to 0.
  c->setReasonForUpdate(3);
  EXPECT_EQ(spy.size(), 1);
  EXPECT_EQ(c->reasonForUpdate(), 0);
}

TEST_F(Component, PropertiesNotifyTheirChanges) {
  auto c = make();
  QSignalSpy appPath(c.get(), &Stelvan::appPathChanged);
  QSignalSpy labelType(c.get(), &Stelvan::labelTypeChanged);
  QSignalSpy reason(c.get(), &Stelvan::reasonForUpdateChanged);
  c->Display(db, QStringLiteral("Corvane"), &host);

  // Set through the property system, as a binding or a scripting host would.
  ASSERT_TRUE(c->setProperty("AppPath", c->appPath()));
  EXPECT_EQ(appPath.size(), 0);  // the same folder again is no change
  ASSERT_TRUE(c->setProperty("LabelType", QVariant::fromValue<short>(4)));
  ASSERT_EQ(labelType.size(), 1);
  EXPECT_EQ(labelType[0][0].value<short>(), 4);
  // Setting the kind it already has emits nothing more.
  c->setLabelType(4);
  EXPECT_EQ(labelType.size(), 1);
  ASSERT_TRUE(c->setProperty("ReasonForUpdate", QVariant::fromValue<short>(1)));
  // The view acts on the reason at once and it falls back to 0: both are told.
  ASSERT_EQ(reason.size(), 2);
  EXPECT_EQ(reason[0][0].value<short>(), 1);
  EXPECT_EQ(reason[1][0].value<short>(), 0);

  auto fresh = make();
  QSignalSpy freshPath(fresh.get(), &Stelvan::appPathChanged);
  // A new path on a fresh view, before any Display, notifies once with that path.
  fresh->setAppPath(appDir.path() + QStringLiteral("/elsewhere"));
  ASSERT_EQ(freshPath.size(), 1);
  EXPECT_EQ(freshPath[0][0].toString(), appDir.path() + QStringLiteral("/elsewhere"));
}

// The preview is shown only after a Hide, and only once per Hide: a call before Hide and a second
// call both leave the count alone.
TEST_F(Component, StopHidingShowsThePreviewOnlyAfterHide) {
  auto c = make();
  c->StopHiding();
  EXPECT_EQ(ui->modalShown, 0);
  c->Hide();
  c->StopHiding();
  EXPECT_EQ(ui->modalShown, 1);
  c->StopHiding();
  EXPECT_EQ(ui->modalShown, 1);
}

// For each kind, the table lists which of the five boxes show. Shown boxes must not overlap and
// must be at least as wide as their size hints.
TEST_F(Component, ListKindsShowTheirPrintOptionsWholeAndApart) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  c->resize(900, 600);
  c->show();
  const std::array<const char*, 5> names = {"chkPrintPhoneNumber", "chkPrintAccountNumber", "chkPrintMnemonic",
                                            "chkExcludeAddress", "chkLastNameFirst"};
  struct Case {
    int kind;
    const char* panel;
    std::array<bool, 5> shown;
  };
  const Case cases[] = {{0, "fraPatients", {true, true, false, true, true}},
                        {1, "fraBirthday", {true, true, false, false, true}},
                        {2, "fraRecall", {true, true, false, false, true}},
                        {3, "fraInsurance", {true, false, true, false, false}},
                        {4, "fraReferral", {false, false, false, false, true}}};
  // The x position of each shown box in view coordinates, per kind, so columns can be compared
  // across kinds.
  std::map<int, std::map<std::string, int>> leftOf;
  for (const Case& k : cases) {
    c->setLabelType(static_cast<short>(k.kind));
    QApplication::processEvents();
    EXPECT_TRUE(find<QGroupBox>(*c, k.panel)->isVisible()) << k.panel;
    QList<QRect> taken;
    for (size_t i = 0; i < names.size(); ++i) {
      auto* box = find<QCheckBox>(*c, names[i]);
      ASSERT_EQ(box->isVisible(), k.shown[i]) << k.kind << " " << names[i];
      if (!box->isVisible()) continue;
      const QRect at(box->mapTo(c.get(), QPoint(0, 0)), box->size());
      EXPECT_GE(box->width(), box->sizeHint().width()) << k.kind << " " << names[i] << " is cut";
      for (const QRect& other : taken) EXPECT_FALSE(at.intersects(other)) << k.kind << " " << names[i];
      taken << at;
      leftOf[k.kind][names[i]] = at.left();
    }
  }
  // The insurance panel's mnemonic box sits in the account-number column of kind 0, and the
  // referral panel's last-name-first box sits in the phone column.
  EXPECT_EQ(leftOf[3]["chkPrintMnemonic"], leftOf[0]["chkPrintAccountNumber"]);
  EXPECT_EQ(leftOf[4]["chkLastNameFirst"], leftOf[0]["chkPrintPhoneNumber"]);
}

// On kind 2 the template path defaults to Template/RecallLabels.rtf under appDir and stays
// disabled until chkCustom is ticked. Ticking it disables the print options, an edited path shows
// in bold, and leaving the kind and coming back drops the edit.
TEST_F(Component, TemplateChoiceDefaultsAndUnsavedEditsAreDropped) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  auto* path = find<QLineEdit>(*c, "txtCustom");
  c->setLabelType(2);
  EXPECT_EQ(path->text(), appDir.path() + QStringLiteral("/Template/RecallLabels.rtf"));
  EXPECT_FALSE(find<QCheckBox>(*c, "chkCustom")->isChecked());
  EXPECT_FALSE(path->isEnabled());
  find<QCheckBox>(*c, "chkCustom")->setChecked(true);
  EXPECT_FALSE(find<QCheckBox>(*c, "chkPrintPhoneNumber")->isEnabled());
  path->setText(QStringLiteral("/elsewhere/mine.rtf"));
  EXPECT_TRUE(path->font().bold());
  c->setLabelType(0);
  c->setLabelType(2);
  EXPECT_EQ(path->text(), appDir.path() + QStringLiteral("/Template/RecallLabels.rtf"));
  EXPECT_FALSE(path->font().bold());
}

TEST_F(Component, YearRangeIsKeptInOrder) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  auto* start = find<QDateEdit>(*c, "dtpYear1");
  auto* end = find<QDateEdit>(*c, "dtpYear2");
  // An end before the start raises the warning and pulls the start back to the end.
  end->setDate(QDate(1990, 1, 1));
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_EQ(ui->messages[0].text, QStringLiteral("Ending month must be on or after Beginning month!"));
  EXPECT_EQ(start->date(), QDate(1990, 1, 1));
  // With the within-years box ticked, moving the start past the end pushes the end up to it and
  // warns again.
  find<QCheckBox>(*c, "chkWithinYears")->setChecked(true);
  start->setDate(QDate(1995, 1, 1));
  EXPECT_EQ(end->date(), QDate(1995, 1, 1));
  EXPECT_EQ(ui->messages.size(), 2);
}

TEST_F(Component, LabelSizesComeFromTheCatalogue) {
  store("<LabelSize>1</LabelSize>");
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  auto* sizes = find<QComboBox>(*c, "cboLabelSize");
  // The catalogue fills more than 40 entries after "Select...". The stored size 1 picks entry 1,
  // and the fixed-pitch font keeps the entries' columns aligned.
  ASSERT_GT(sizes->count(), 40);
  EXPECT_EQ(sizes->itemText(0), QStringLiteral("Select..."));
  EXPECT_TRUE(sizes->currentText().startsWith(QStringLiteral("1   Avery 5160")));
  EXPECT_TRUE(QFontInfo(sizes->font()).fixedPitch());

  // The stock bounds the start position: 10 rows, 3 columns.
  find<QCheckBox>(*c, "chkStartingPoint")->setChecked(true);
  auto* row = find<QLineEdit>(*c, "txtStartRow");
  auto* col = find<QLineEdit>(*c, "txtStartCol");
  row->setText(QStringLiteral("10"));
  // The stock has 10 rows, so "10" stepped up stays "10".
  QTest::keyClick(row, Qt::Key_Up);
  EXPECT_EQ(row->text(), QStringLiteral("10"));
  col->setText(QStringLiteral("5"));
  // "5" is past the 3 columns, so Page Up clamps it to "3".
  QTest::keyClick(col, Qt::Key_PageUp);
  EXPECT_EQ(col->text(), QStringLiteral("3"));
  col->setText(QStringLiteral("abc"));
  // Text that is not a number becomes "1", with one balloon titled Labels.
  QTest::keyClick(col, Qt::Key_Down);
  EXPECT_EQ(col->text(), QStringLiteral("1"));
  ASSERT_EQ(ui->balloons.size(), 1);
  EXPECT_EQ(ui->balloons[0].text, QStringLiteral("Value must be formatted as a number!"));
  EXPECT_EQ(ui->balloons[0].title, QStringLiteral("Labels"));

  row->setText(QStringLiteral("4"));
  // Picking another stock resets the start row to "1".
  sizes->setCurrentIndex(2);
  EXPECT_EQ(row->text(), QStringLiteral("1"));
}

TEST_F(Component, AnEmptyCatalogueIsReported) {
  // A catalogue with no Label entries leaves only "Select..." and one message.
  appDir.write(QStringLiteral("Labels.xml"), "<?xml version=\"1.0\"?><Data/>");
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_EQ(ui->messages[0].text, QStringLiteral("Label database is malfunctioning (Get).  Contact support."));
  EXPECT_EQ(find<QComboBox>(*c, "cboLabelSize")->count(), 1);
}

TEST_F(Component, AnUnreadableCatalogueIsReportedWithItsLine) {
  // Unclosed markup on the file's third line.
  appDir.write(QStringLiteral("Labels.xml"), "<?xml version=\"1.0\"?>\n<Data>\n<Label><Id>1</Label>\n</Data>");
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  ASSERT_EQ(ui->messages.size(), 1);
  EXPECT_TRUE(ui->messages[0].text.startsWith(QStringLiteral("Stelvan/LoadAveryTypes:  ")));
  EXPECT_TRUE(ui->messages[0].text.endsWith(QStringLiteral("\r\n3\r\n<Label><Id>1</Label>")));
}

TEST_F(Component, RestoringAYearRangeAfterTheDefaultDateAsksNothing) {
  // Both years lie after today, the pickers' default, so applying them one at a time would leave
  // them briefly out of order; the test demands that no message appear.
  store("<WithinYears>1</WithinYears><Year1>2030-01-01</Year1><Year2>2035-01-01</Year2>");
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  EXPECT_TRUE(ui->messages.isEmpty());
  EXPECT_EQ(find<QDateEdit>(*c, "dtpYear1")->date(), QDate(2030, 1, 1));
  EXPECT_EQ(find<QDateEdit>(*c, "dtpYear2")->date(), QDate(2035, 1, 1));
}

TEST_F(Component, TheLabelFontKeepsUnderlineAndStrikeout) {
  store("<LabelFontUnderLine>True</LabelFontUnderLine><LabelFontStrikeThru>False</LabelFontStrikeThru>");
  {
    auto c = make();
    c->Display(db, QStringLiteral("Corvane"), &host);
    // The answered font has only strikeout set, so it replaces the stored underline.
    FontSpec answer;
    answer.strikeout = true;
    ui->fonts.push_back(answer);
    find<QPushButton>(*c, "cmdFont")->click();
    ASSERT_EQ(ui->fontRequests.size(), 1);
    // The request starts from the stored font: underline True, strikeout False.
    EXPECT_TRUE(ui->fontRequests[0].underline);
    EXPECT_FALSE(ui->fontRequests[0].strikeout);
  }
  // Teardown writes the answered font, so the two values swap.
  EXPECT_EQ(stored("LabelFontUnderLine"), "False");
  EXPECT_EQ(stored("LabelFontStrikeThru"), "True");
}

TEST_F(Component, TabFollowsTheReadingOrder) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  c->show();
  c->setLabelType(1);
  QStringList visited;
  QWidget* w = find<QComboBox>(*c, "cboLabelType");
  // Walks up to 400 steps of the focus chain and collects at most 80 distinct named widgets that
  // are visible, enabled and take Tab focus.
  for (int i = 0; i < 400 && visited.size() < 80; ++i) {
    w = w->nextInFocusChain();
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
        !visited.contains(w->objectName()))
      visited << w->objectName();
  }
  const QStringList expected = {
      u"cboLabelSize"_s,     u"cmdFont"_s,          u"chkPrintPhoneNumber"_s, u"chkPrintAccountNumber"_s,
      u"chkLastNameFirst"_s, u"dtpMonth"_s,         u"chkPrintDOB"_s,         u"chkWithinYears"_s,
      u"chkCustom"_s,        u"chkStartingPoint"_s, u"txtCopies"_s,           u"cmdPreview"_s,
      u"cmdPrint"_s};
  // Keeps only the expected names in the order they were visited, so other widgets may sit between
  // them.
  QStringList seen;
  for (const QString& name : visited)
    if (expected.contains(name)) seen << name;
  EXPECT_EQ(seen, expected);
}

// The stock button's Edit and Delete are reached from the keyboard: Alt+Down opens its menu.
TEST_F(Component, TheStockMenuOpensFromTheKeyboard) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  c->show();
  auto* stock = find<QToolButton>(*c, "cmdNewStock");
  stock->setFocus();
  QWidget* opened = nullptr;
  // The tool button's menu runs its own event loop, so this zero-delay timer fires while the menu
  // is open, records the popup and closes it with Esc, which lets keyClick return.
  QTimer::singleShot(0, [&opened] {
    opened = QApplication::activePopupWidget();
    if (opened) QTest::keyClick(opened, Qt::Key_Escape);
  });
  QTest::keyClick(stock, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(opened, stock->menu());
}

// The first suggestion holds the typed number, the popup is at least as wide as that line, and
// activating it selects the matching stock. A search with no match offers one "No stock matches"
// row that changes nothing, and Return takes the best match.
TEST_F(Component, TypingInTheStockFinderOffersMatchesAndPicksOne) {
  auto c = make();
  c->Display(db, QStringLiteral("Corvane"), &host);
  auto* finder = find<QLineEdit>(*c, "txtFindStock");
  auto* sizes = find<QComboBox>(*c, "cboLabelSize");
  QTest::keyClicks(finder, QStringLiteral("5161"));
  QAbstractItemModel* offered = finder->completer()->model();
  ASSERT_GE(offered->rowCount(), 1);
  const QString line = offered->index(0, 0).data().toString();
  EXPECT_TRUE(line.contains(QStringLiteral("5161"))) << line.toStdString();
  // The suggestions are as wide as their longest line.
  QAbstractItemView* popup = finder->completer()->popup();
  EXPECT_GE(popup->width(), popup->fontMetrics().horizontalAdvance(line)) << line.toStdString();
  emit finder->completer()->activated(line);
  EXPECT_EQ(sizes->currentText(), line);

  // Nothing found says so, and picking that changes nothing.
  finder->clear();
  QTest::keyClicks(finder, QStringLiteral("zzzz"));
  ASSERT_EQ(offered->rowCount(), 1);
  EXPECT_EQ(offered->index(0, 0).data().toString(), QStringLiteral("No stock matches"));
  emit finder->completer()->activated(QStringLiteral("No stock matches"));
  EXPECT_EQ(sizes->currentText(), line);

  // Enter takes the best match, as the keyboard's road to a stock.
  sizes->setCurrentIndex(0);
  finder->clear();
  finder->setFocus();
  QTest::keyClicks(finder, QStringLiteral("5161"));
  // Return goes to the suggestions when they are open and to the text field otherwise.
  QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : finder, Qt::Key_Return);
  EXPECT_EQ(sizes->currentText(), line);
}
