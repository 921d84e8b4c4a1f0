/*
 * Tests the template editor through the main view and on its own. The view fixture fills a
 * practice with two patients, only one of them insured. Its test presses the edit button, and the
 * modal hook inserts a field by keyboard search, previews, and saves. A print preview then renders
 * the saved template. The plain fixture builds editors over temporary application and data folders
 * to check unknown-field marking, save, revert and reset, and keyboard commands. Message-box
 * replies come from the scripted answers set before each prompting call.
 */
#include <stelvan/Stelvan.h>

#include "database/Recordset.h"
#include "grid/RecordGrid.h"
#include "labels/TemplateFolders.h"
#include "preview/PreviewWindow.h"
#include "report/PageStore.h"
#include "richtext/RichTextDocument.h"
#include "support/OtherUser.h"
#include "support/ViewFixture.h"
#include "view/TemplateEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace stelvan {
namespace {

// Walks the two-level tree (groups, then fields), matches the field name held in column 0's user
// data, and returns column 1's sample text; a missing field yields a sentinel that equals no
// expected value.
QString textOfItem(const QTreeWidget* list, const QString& field) {
  for (int g = 0; g < list->topLevelItemCount(); ++g)
    for (int f = 0; f < list->topLevelItem(g)->childCount(); ++f)
      if (list->topLevelItem(g)->child(f)->data(0, Qt::UserRole).toString() == field)
        return list->topLevelItem(g)->child(f)->text(1);
  return u"(no such field)"_s;
}

// Uses db, host, ui, appDir and dataDir from ViewFixture; c holds the view and stays null until
// show() runs.
struct EditorView : testing::ViewFixture {
  std::unique_ptr<Stelvan> c;

  void SetUp() override {
    openPractice();
    // Patient 1 has neither SSN nor insurance; patient 2 has both, with carrier 7 as insurance
    // order 1, which the test expects Ins1Name to show.
    Recordset::execute(db, {u"INSERT INTO Identfil (PtNum, LastNam, FirstNam) VALUES (1, 'Adams', 'Ann')"_s, {}});
    Recordset::execute(
        db, {u"INSERT INTO Identfil (PtNum, LastNam, FirstNam, SSN) VALUES (2, 'Baker', 'Bob', '123456789')"_s, {}});
    Recordset::execute(db, {u"INSERT INTO InsIdent (InsNum, CorpName) VALUES (7, 'Molina Healthcare')"_s, {}});
    Recordset::execute(db, {u"INSERT INTO PatIns (PtNum, InsOrder, InsNum) VALUES (2, 1, 7)"_s, {}});
  }
  void show() {
    c = makeView();
    c->Display(db, u"Corvane"_s, &host);
  }
  template <typename W>
  W* find(const char* name) {
    // Valid only after show(); returns null when no child has that object name.
    return c->findChild<W*>(QLatin1String(name));
  }
};

// An installed system's application folder is the system's: the front desk's account may not write it.
TEST_F(EditorView, AFieldPickedInTheEditorIsPreviewedSavedForTheUserAndPrinted) {
  // If this process can write in spite of permission bits, the read-only folders below would prove
  // nothing, so the test reruns itself as an unprivileged user and requires that child to report
  // exactly one pass.
  if (testing::writesAnywhere()) {
    const testing::ChildRun child = testing::runCurrentTestAsNobody();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(u"[  PASSED  ] 1 test"_s)) << child.output.toStdString();
    return;
  }
  const QString factory = appDir.file(u"Template/defaults/PatientLabels.rtf"_s);
  const QString shipped = appDir.file(u"Template/PatientLabels.rtf"_s);
  // Byte snapshots of both application-folder copies, compared after the save to prove neither was
  // touched.
  const QByteArray factoryBytes = testing::TempFolder::read(factory);
  const QByteArray shippedBytes = testing::TempFolder::read(shipped);
  const QStringList readOnly = {u"Template/defaults"_s, u"Template"_s};
  // Owner read and execute only, so any save must go elsewhere.
  for (const QString& folder : readOnly)
    ASSERT_TRUE(QFile::setPermissions(appDir.file(folder), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  // Restores both folders on every exit path, including a failed ASSERT, copying the application
  // folder's own mode.
  const auto writableAgain = qScopeGuard([&] {
    for (const QString& folder : readOnly)
      QFile::setPermissions(appDir.file(folder), QFile::permissions(appDir.path()));
  });
  show();
  find<QComboBox>("cboLabelSize")->setCurrentIndex(1);
  find<QCheckBox>("chkCustom")->setChecked(true);
  // With this label size and the custom box checked, the path field must point at the shipped
  // template.
  ASSERT_EQ(find<QLineEdit>("txtCustom")->text(), shipped);
  auto* grid = find<RecordGrid>("grdPatient");
  ASSERT_NE(grid, nullptr);
  int bob = -1;  // insured by Molina
  for (int record = 0; record < grid->recordCount(); ++record)
    if (grid->fieldText(record, u"PtNum"_s).trimmed() == u"2"_s) bob = record;
  ASSERT_GE(bob, 0);
  grid->moveToRecord(bob);

  QString carrierShown, ssnShown, previewed;
  bool saved = false;
  // Runs in place of showing the modal dialog; the returned 0 stands as its result.
  ui->onModal = [&](QDialog& dialog) {
    auto& editor = dynamic_cast<TemplateEditor&>(dialog);
    // Moves the cursor to the end, so the inserted field follows the existing text.
    QTextCursor end(editor.editor()->document());
    end.movePosition(QTextCursor::End);
    editor.editor()->setTextCursor(end);
    // Found by keyboard: the search, then Enter.
    QLineEdit* search = editor.fields()->findEdit();
    // A partial, lowercase name; Return must insert the best match, which the saved file shows to
    // be [Ins1Name].
    QTest::keyClicks(search, u"ins1na"_s);
    QTest::keyClick(search, Qt::Key_Return);
    // Refreshes the preview so the field list's sample values and the preview pages reflect Bob's
    // record.
    editor.refreshPreview();
    carrierShown = textOfItem(editor.fields()->list(), u"Ins1Name"_s);
    ssnShown = textOfItem(editor.fields()->list(), u"SSN"_s);
    const auto& pages = editor.sample().label.layout.pages;
    // Leaves previewed empty when nothing was laid out, so the check below fails with a message
    // instead of crashing.
    if (!pages.empty() && !pages.front().items.empty()) previewed = pages.front().items.front().text;
    saved = editor.save();
    return 0;
  };
  find<QPushButton>("cmdEditTemplate")->click();
  ASSERT_EQ(ui->modalShown, 1);
  EXPECT_TRUE(saved);
  EXPECT_EQ(carrierShown, u"Molina Healthcare"_s);
  // Bob's SSN 123456789 is masked to its last four digits, 6789.
  EXPECT_EQ(ssnShown, u"\u2022\u2022\u2022-\u2022\u2022-6789"_s);  // as the grid shows it
  EXPECT_TRUE(previewed.contains(u"Bob"_s) && previewed.contains(u"Molina Healthcare"_s)) << previewed.toStdString();

  // The save lands in the data folder's Template copy, and the view's path follows it.
  const QString own = dataDir.file(u"Template/PatientLabels.rtf"_s);
  EXPECT_EQ(find<QLineEdit>("txtCustom")->text(), own);
  EXPECT_TRUE(testing::TempFolder::read(own).contains("[Ins1Name]"));
  EXPECT_EQ(testing::TempFolder::read(factory), factoryBytes);
  EXPECT_EQ(testing::TempFolder::read(shipped), shippedBytes);

  // The next job prints the saved template.
  grid->selectRecord(bob);
  QString printed;
  ui->onModal = [&](QDialog& d) {
    const auto pages = static_cast<PreviewWindow&>(d).generate();
    if (pages->pageCount() > 0 && !pages->pageAt(0).items.empty()) printed = pages->pageAt(0).items.front().text;
    return 0;
  };
  find<QPushButton>("cmdPreview")->click();
  EXPECT_TRUE(printed.contains(u"Molina Healthcare"_s)) << printed.toStdString();
  // An empty message list means no error was reported while printing.
  EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.value(0).text.toStdString();
}

// Builds editors without the view; the application folder holds a copy of the app data and stays
// writable, and the data folder starts empty.
struct Editor : ::testing::Test {
  testing::TempFolder appDir;
  testing::TempFolder dataDir;
  testing::ScriptedUserInterface ui;
  void SetUp() override { appDir.copyAppData(); }
  std::unique_ptr<TemplateEditor> open(const QString& path) {
    // The editor gets the file to open, the kind's template name, and both folders for choosing
    // where saves and resets write.
    return std::make_unique<TemplateEditor>(
        ui, TemplateEditorSetup{path, u"PatientLabels.rtf"_s, TemplateFolders(appDir.path(), dataDir.path()), {}, {}});
  }
};

// Each name that is no field is listed and underlined; a click on it puts the suggested field in its place.
TEST_F(Editor, ANameThatIsNoFieldIsMarkedAndCorrectedWithOneClick) {
  // [FirstName] is a real field; [LastNmae] appears twice and [Confidential] is near no field.
  const QString path = appDir.write(
      u"mine.rtf"_s,
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 [FirstName] [LastNmae]\\par [Confidential] [LastNmae]\\par}");
  const auto editor = open(path);
  QListWidget* list = editor->unknownList();
  // Two entries for three unknown occurrences: the repeated name is listed once.
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), u"[LastNmae] is not a field (did you mean [LastName]?)"_s);
  EXPECT_EQ(list->item(1)->text(), u"[Confidential] is not a field"_s);

  // True when a format range over character offset "at" of the given block has the spell-check
  // underline.
  auto underlined = [&](int block, int at) {
    for (const QTextLayout::FormatRange& r : editor->editor()->document()->findBlockByNumber(block).layout()->formats())
      if (r.start <= at && at < r.start + r.length)
        return r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
    return false;
  };
  // "[FirstName] " is 12 characters, so offset 13 falls inside [LastNmae] and offset 2 inside the
  // valid field.
  EXPECT_TRUE(underlined(0, 13));
  EXPECT_FALSE(underlined(0, 2));

  emit list->itemClicked(list->item(0));
  // One click corrected both occurrences and removed that entry.
  EXPECT_EQ(editor->editor()->toPlainText(), u"[FirstName] [LastName]\n[Confidential] [LastName]"_s);
  ASSERT_EQ(list->count(), 1);
  // A name near no field stays as typed: it may be meant literally.
  emit list->itemClicked(list->item(0));
  EXPECT_TRUE(editor->editor()->toPlainText().contains(u"[Confidential]"_s));
  EXPECT_FALSE(underlined(0, 13));
}

// Nothing is lost on leaving, and the factory copy is what Reset brings back, written where the user may write.
TEST_F(Editor, SaveRevertAndResetKeepEveryCopyWhereItBelongs) {
  const QString shipped = appDir.file(u"Template/PatientLabels.rtf"_s);
  const QByteArray factory = testing::TempFolder::read(appDir.file(u"Template/defaults/PatientLabels.rtf"_s));
  auto editor = open(shipped);
  editor->editor()->textCursor().insertText(u"Dear "_s);
  // Cancel at the unsaved-changes prompt keeps the dialog open and the edit intact.
  ui.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(editor->close());
  EXPECT_TRUE(editor->editor()->document()->isModified());

  // Yes confirms discarding the edit.
  ui.answers = {MsgAnswer::Yes};
  editor->revert();
  EXPECT_FALSE(editor->editor()->toPlainText().startsWith(u"Dear "_s));

  editor->editor()->textCursor().insertText(u"Dear "_s);
  ASSERT_TRUE(editor->save());
  // Here the application folder is writable, so the shipped file is overwritten in place.
  EXPECT_EQ(editor->savedPath(), shipped);  // the application folder may be written here
  RichTextDocument reread;
  ASSERT_TRUE(reread.loadFile(shipped).ok());
  // The shipped template starts with [Title ], now preceded by the typed text.
  EXPECT_TRUE(reread.plainText().startsWith(u"Dear [Title ]"_s)) << reread.plainText().toStdString();

  // A factory copy opened for editing is saved as the kind's template, never over itself.
  editor = open(appDir.file(u"Template/defaults/PatientLabels.rtf"_s));
  editor->editor()->textCursor().insertText(u"Hello "_s);
  ASSERT_TRUE(editor->save());
  EXPECT_EQ(editor->savedPath(), shipped);
  EXPECT_EQ(testing::TempFolder::read(appDir.file(u"Template/defaults/PatientLabels.rtf"_s)), factory);

  // Yes confirms the reset, which copies the factory bytes over the shipped template and reloads
  // it unmodified.
  ui.answers = {MsgAnswer::Yes};
  editor->resetToFactory();
  EXPECT_EQ(testing::TempFolder::read(shipped), factory);
  EXPECT_FALSE(editor->editor()->toPlainText().startsWith(u"Hello "_s));
  EXPECT_FALSE(editor->editor()->document()->isModified());
}

// Every command has its key; the fields list is reached and used from the keyboard.
TEST_F(Editor, TheKeyboardReachesEveryCommand) {
  const QString path = appDir.write(u"mine.rtf"_s, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Name\\par}");
  const auto editor = open(path);
  editor->show();
  editor->activateWindow();
  // Key events reach the widgets only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  QTextEdit* text = editor->editor();
  text->setFocus();
  QTextCursor all(text->document());
  all.select(QTextCursor::Document);
  text->setTextCursor(all);
  // Bold, centre, then the two-line spacing, each applied to the whole selected text.
  QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_E, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_2, Qt::ControlModifier);
  const QTextBlock first = text->document()->firstBlock();
  EXPECT_TRUE(first.begin().fragment().charFormat().font().bold());
  EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(first.blockFormat().property(QTextFormat::UserProperty).toInt(), 576);  // two lines of 12 pt

  QTextCursor end(text->document());
  end.movePosition(QTextCursor::End);
  text->setTextCursor(end);
  // Ctrl+K moves focus to the field search; after typing, Down then Return inserts [Ins1Zip] at
  // the cursor and gives focus back to the text.
  QTest::keyClick(text, Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(editor->fields()->findEdit()->hasFocus());
  QTest::keyClicks(editor->fields()->findEdit(), u"zip"_s);
  QTest::keyClick(editor->fields()->findEdit(), Qt::Key_Down);
  QTest::keyClick(editor->fields()->findEdit(), Qt::Key_Return);
  EXPECT_TRUE(text->hasFocus());
  EXPECT_TRUE(text->toPlainText().endsWith(u"Name["_s + u"Ins1Zip]"_s)) << text->toPlainText().toStdString();

  ui.answers = {MsgAnswer::Yes};
  // Ctrl+W closes; the Yes answers the save prompt, so the edit reaches the file itself.
  QTest::keyClick(text, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(editor->isVisible());
  RichTextDocument saved;
  ASSERT_TRUE(saved.loadFile(path).ok());
  EXPECT_EQ(saved.plainText(), u"Name[Ins1Zip]"_s);
}

}  // namespace
}  // namespace stelvan
