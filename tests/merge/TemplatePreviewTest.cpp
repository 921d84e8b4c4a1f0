// The template preview window as its owner and its user drive it: save in the
// format the filter names, the three answers to a file that is already there,
// font and placement kept only for a named application, Stop alone.

#include "merge/TemplatePreview.h"

#include "core/ErrorReporter.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;
using stelvan::testing::ScriptedUserInterface;
using stelvan::testing::TempFolder;

namespace {

struct Preview : ::testing::Test {
  // The scripted interface answers each dialog from queues the tests fill (files, fonts, print
  // answers, onModal) and records what was asked (fileRequests, fontChoices, messages), so every
  // exchange with the user can be set up and checked.
  ScriptedUserInterface ui;
  // Members are built in declaration order, so ui must come before reporter and reporter before
  // settings; window is declared last, so it is destroyed first, before the ui and settings it was
  // constructed with.
  ErrorReporter reporter{ui};
  TempFolder dir;
  SettingsStore settings{reporter};
  std::unique_ptr<TemplatePreview> window;
  void SetUp() override {
    // Each test starts from a settings store whose application path is a fresh temp folder.
    settings.setAppName(QStringLiteral("jdoe"));
    settings.setAppPath(dir.path());
    window = std::make_unique<TemplatePreview>(ui, settings);
    // Two lines: appended to a file they come back joined by CRLF, and printed and read back by
    // pdftotext they come back joined by a space.
    window->documentView->setPlainText(QStringLiteral("Dear Ann Adams,\nyour recall is due."));
  }
  // The user picks one of the answers to "Updating An Existing File".
  void answerExisting(QRadioButton* UpdateFileDialog::*option, int result = QDialog::Accepted) {
    // onModal answers the modal dialog the save raises. The reference dynamic_cast throws
    // std::bad_cast if that is any other dialog, so the test fails instead of answering the wrong
    // question. A null option leaves every radio button as it is, and the tests use it only with
    // Rejected.
    ui.onModal = [option, result](QDialog& d) {
      auto& ask = dynamic_cast<UpdateFileDialog&>(d);
      if (option) (ask.*option)->setChecked(true);
      return result;
    };
  }
};

}  // namespace

TEST_F(Preview, TheFilterNotTheNameDecidesTheFormat) {
  window->show();
  const struct {
    QString filter;
    const char* name;
    bool rtf;
  } cases[] = {
      {window->saveAsFilter, "letter.txt", true},  // the default filter names rtf
      {QStringLiteral("Text (*.txt)|*.txt"), "letter.rtf", false},
  };
  for (const auto& c : cases) {
    // The filter, not the extension, picks the format: the first case writes RTF into letter.txt,
    // the second plain text into letter.rtf.
    window->saveAsFilter = c.filter;
    const QString file = dir.file(QString::fromLatin1(c.name));
    // ui.files is a queue: each file dialog the save opens takes the next entry.
    ui.files.push_back(file);
    // The window is shown again before each save, because a successful save hides it.
    window->show();
    window->saveDocument();
    const QByteArray written = TempFolder::read(file);
    EXPECT_EQ(written.startsWith("{\\rtf"), c.rtf) << c.name;
    EXPECT_TRUE(written.contains("your recall is due.")) << c.name;
    EXPECT_FALSE(window->isVisible()) << "a saved document closes the window";
  }
  // Only the first request is checked; it was made while saveAsFilter still held its default,
  // before the loop replaced it.
  EXPECT_EQ(ui.fileRequests.value(0).filter,
            QStringLiteral("Rich Text (*.rtf)|*.rtf|Text (*.txt)|*.txt|All files|*.*"));
}

TEST_F(Preview, AFileAlreadyThereIsReplacedAppendedToOrNamedAgain) {
  const QString file = dir.file(QStringLiteral("letter.rtf"));
  window->show();

  // The file exists before the save, so saveDocument asks how to update it.
  dir.write(QStringLiteral("letter.rtf"), "{\\rtf1 earlier}");
  ui.files.push_back(file);
  answerExisting(&UpdateFileDialog::appendRadio);
  window->saveDocument();
  // Appending writes plain text, even to an RTF file.
  EXPECT_EQ(TempFolder::read(file), QByteArray("{\\rtf1 earlier}Dear Ann Adams,\r\nyour recall is due."));
  EXPECT_FALSE(window->isVisible());

  window->show();
  ui.files.push_back(file);
  // Replacing writes the whole document afresh in the default RTF format, so nothing of the
  // earlier content remains.
  answerExisting(&UpdateFileDialog::replaceRadio);
  window->saveDocument();
  EXPECT_TRUE(TempFolder::read(file).startsWith("{\\rtf"));
  EXPECT_FALSE(TempFolder::read(file).contains("earlier"));

  // A different name asks again; cancelling then saves nothing and leaves the window open.
  window->show();
  const QByteArray before = TempFolder::read(file);
  // With the requests made so far counted, the check below expects exactly two more: one for the
  // first name, and the second asked again and answered with nullopt, which cancels.
  const int asked = static_cast<int>(ui.fileRequests.size());
  ui.files.push_back(file);
  ui.files.push_back(std::nullopt);
  answerExisting(&UpdateFileDialog::differentNameRadio);
  window->saveDocument();
  EXPECT_EQ(ui.fileRequests.size(), asked + 2);
  EXPECT_EQ(TempFolder::read(file), before);
  EXPECT_TRUE(window->isVisible());

  // Cancel in the question saves nothing either.
  ui.files.push_back(file);
  // Rejected with no option set: the question itself is cancelled.
  answerExisting(nullptr, QDialog::Rejected);
  window->saveDocument();
  EXPECT_EQ(TempFolder::read(file), before);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(Preview, ASaveThatFailsSaysSoAndKeepsTheWindow) {
  window->show();
  // The folder does not exist, so the write fails. The user gets one message naming the file, and
  // the window stays open for another try.
  const QString file = dir.file(QStringLiteral("no such folder/letter.rtf"));
  ui.files.push_back(file);
  window->saveDocument();
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].text.contains(file)) << ui.messages[0].text.toStdString();
  EXPECT_TRUE(window->isVisible());
}

TEST_F(Preview, TheFontIsKeptForANamedApplicationOnly) {
  // No application name is set yet, so the chosen font is applied to the document but not stored.
  ui.fonts.push_back(FontSpec{QStringLiteral("Liberation Mono"), 12, true, false, true, false});
  window->chooseFont();
  // The font dialog was asked to offer fixed-pitch fonts only.
  EXPECT_EQ(ui.fontChoices.value(0), FontChoice::FixedPitch);
  EXPECT_FALSE(QFileInfo::exists(settings.fileName())) << "no application: nothing written";
  QTextCursor all(window->documentView->document());
  all.select(QTextCursor::Document);
  EXPECT_TRUE(all.charFormat().fontUnderline());  // applied, though never kept

  // With both the application and the section named, chooseFont stores the font in that section,
  // as text such as 10.5 and True.
  window->appName = QStringLiteral("Stelvan");
  window->sectionName = QStringLiteral("Custom Preview");
  ui.fonts.push_back(FontSpec{QStringLiteral("Liberation Mono"), 10.5, true, true, false, false});
  window->chooseFont();
  const QString section = QStringLiteral("Custom Preview");
  EXPECT_EQ(settings.getSetting(section, QStringLiteral("Font Name")).toString(), QStringLiteral("Liberation Mono"));
  EXPECT_EQ(settings.getSetting(section, QStringLiteral("Font Size")).toString(), QStringLiteral("10.5"));
  EXPECT_EQ(settings.getSetting(section, QStringLiteral("Font Bold")).toString(), QStringLiteral("True"));

  // A new window for the same section opens in the kept font.
  settings.saveSetting(section, QStringLiteral("Font Size"), QStringLiteral("12."));
  // The size was just overwritten with "12.", so the new window must read a stored size with a
  // trailing point as 12, while the italic comes from the second font chosen.
  TemplatePreview again(ui, settings);
  again.appName = QStringLiteral("Stelvan");
  again.sectionName = section;
  again.documentView->setPlainText(QStringLiteral("text"));
  again.show();
  QTextCursor kept(again.documentView->document());
  kept.select(QTextCursor::Document);
  EXPECT_EQ(kept.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Liberation Mono"));
  EXPECT_DOUBLE_EQ(kept.charFormat().fontPointSize(), 12);
  EXPECT_TRUE(kept.charFormat().fontItalic());
}

TEST_F(Preview, StopAloneWhileTheOwnerFillsTheDocument) {
  window->show();
  EXPECT_FALSE(window->stopButton->isVisible());
  // With true, Stop and Print are the only buttons shown among those checked here.
  window->enableStopOnly(true);
  EXPECT_TRUE(window->stopButton->isVisible());
  EXPECT_FALSE(window->fontButton->isVisible());
  EXPECT_FALSE(window->saveButton->isVisible());
  EXPECT_FALSE(window->closeButton->isVisible());
  EXPECT_TRUE(window->printButton->isVisible());
  // Clicking Stop sets the flag that cancelled() reports.
  window->stopButton->click();
  EXPECT_TRUE(window->cancelled());
  window->enableStopOnly();  // no argument: the other way round
  EXPECT_FALSE(window->stopButton->isVisible());
  EXPECT_TRUE(window->saveButton->isVisible());
}

TEST_F(Preview, TheCloseBoxHidesTheWindow) {
  window->show();
  QCloseEvent close;
  QCoreApplication::sendEvent(window.get(), &close);
  // The close event is ignored, so Qt does not close the widget; the window hides itself instead
  // and can be shown again.
  EXPECT_FALSE(close.isAccepted());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(Preview, PrintsTheSelectionOrTheWholeDocument) {
  window->show();
  const QString pdf = dir.file(QStringLiteral("printed.pdf"));
  // printed() extracts the PDF's text with pdftotext. simplified() folds the line break into a
  // space, so the two lines compare as one string.
  auto printed = [&] {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
  };
  // printToFile sends the print output to the PDF. Each printAnswers entry answers one print
  // dialog, and an empty PageRange answers without a range.
  ui.printToFile = pdf;
  ui.printAnswers.push_back(PageRange{});
  window->printDocument();
  EXPECT_EQ(printed(), QStringLiteral("Dear Ann Adams, your recall is due."));

  QTextCursor some(window->documentView->document());
  some.setPosition(5);
  // Positions 5 to 13 cover eight characters, so the surname's last letter and the comma are left
  // out. With a selection, only the selection is printed.
  some.setPosition(13, QTextCursor::KeepAnchor);  // "Ann Adams"... up to its comma
  window->documentView->setTextCursor(some);
  ui.printAnswers.push_back(PageRange{});
  window->printDocument();
  EXPECT_EQ(printed(), QStringLiteral("Ann Adam"));

  ui.printAnswers.push_back(std::nullopt);  // cancelled: nothing printed
  // The PDF is removed first, so its absence shows that the cancelled print wrote nothing.
  QFile::remove(pdf);
  window->printDocument();
  EXPECT_FALSE(QFileInfo::exists(pdf));
}
