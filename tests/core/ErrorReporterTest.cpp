/*
 * Tests the error reporter against a scripted user interface that records each message box, and a
 * temporary folder that holds the debug log. Each test builds a fresh fixture, whose debug flag
 * starts at zero. The cases pin down how trace text is joined, when a box appears, which calls
 * reach the log, and that a log which cannot be written loses its lines without failing.
 */
#include "core/ErrorReporter.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;

using namespace stelvan;
using stelvan::testing::ScriptedUserInterface;
using stelvan::testing::TempFolder;

namespace {

// The interface is declared before the reporter because members are built in declaration order and
// the reporter is constructed from it.
struct Reporter {
  ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
  TempFolder dir;
  QString log() const { return dir.file(QStringLiteral("debug.log")); }
  QStringList lines() const {
    // Reads the log back as lines split on CRLF with empty pieces dropped, so the trailing CRLF
    // after the last entry adds no empty line.
    return QString::fromLocal8Bit(TempFolder::read(log())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }
};

}  // namespace

TEST(ErrorReporter, TraceTextJoinsWhatIsGiven) {
  struct Case {
    QString object, procedure, message, expected;
  };
  const QString none;
  // The given parts are joined in order: object and procedure with a slash, then the message after
  // a colon and two spaces when a procedure is present, or after a slash when only the object is.
  // For example, Tools, none and note give Tools/note.
  const Case cases[] = {
      {u"Stelvan"_s, none, none, u"Stelvan"_s},
      {u"Stelvan"_s, u"Display"_s, none, u"Stelvan/Display"_s},
      {none, u"Display"_s, none, u"Display"_s},
      {u"Tools"_s, u"Shell"_s, u"File:  x"_s, u"Tools/Shell:  File:  x"_s},
      {u"Tools"_s, none, u"note"_s, u"Tools/note"_s},
      {none, none, u"just this"_s, u"just this"_s},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorReporter::traceText(c.object, c.procedure, c.message), c.expected) << c.expected.toStdString();
}

TEST(ErrorReporter, QuietByDefaultButErrorsShowABox) {
  Reporter r;
  r.reporter.debugTrace(QStringLiteral("Stelvan"), QStringLiteral("Display"));
  EXPECT_TRUE(r.ui.messages.isEmpty());
  r.reporter.reportError(QStringLiteral("CXMLReg"), QStringLiteral("SaveSetting"), QStringLiteral("m"));
  ASSERT_EQ(r.ui.messages.size(), 1);
  EXPECT_EQ(r.ui.messages[0].text, QStringLiteral("CXMLReg/SaveSetting:  m"));
  EXPECT_EQ(r.ui.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(r.ui.messages[0].buttons, MsgButtons::Ok);
}

TEST(ErrorReporter, ErrorsReachTheLogEvenWithTracingOff) {
  Reporter r;
  r.reporter.setDebugLogFile(r.log());
  r.reporter.debugTrace(QStringLiteral("Stelvan"), QStringLiteral("Display"));
  // Passing false as the show flag suppresses the box, but the error is still written to the log
  // while the debug flag stays zero.
  r.reporter.reportError(QStringLiteral("Stelvan"), QStringLiteral("ProcessLabels"), QStringLiteral("boom"),
                         QVariant(false));
  const QStringList lines = r.lines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tStelvan/ProcessLabels:  boom")));
  EXPECT_EQ(r.reporter.debugFlag(), 0);
  EXPECT_TRUE(r.ui.messages.isEmpty());  // show flag False
}

TEST(ErrorReporter, ShowFlagMustBeBooleanTrue) {
  Reporter r;
  r.reporter.reportError(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                         QVariant(QStringLiteral("True")));
  // Neither the string True nor the integer 1 counts; only a boolean true, or leaving the argument
  // out, shows the box.
  r.reporter.reportError(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QVariant(1));
  EXPECT_TRUE(r.ui.messages.isEmpty());
  r.reporter.reportError(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QVariant(true));
  EXPECT_EQ(r.ui.messages.size(), 1);
}

TEST(ErrorReporter, DebugBoxesShowEveryTraceAndErrorsTwice) {
  Reporter r;
  r.reporter.setDebugFlag(ErrorReporter::kShowBox);
  r.reporter.setDebugLogFile(r.log());
  r.reporter.debugTrace(QStringLiteral("Stelvan"), QStringLiteral("Display"));
  ASSERT_EQ(r.ui.messages.size(), 1);
  EXPECT_EQ(r.ui.messages[0].title, QStringLiteral("Corvane Debug"));
  EXPECT_EQ(r.ui.messages[0].icon, MsgIcon::Information);
  EXPECT_TRUE(r.lines().isEmpty());  // bit 1 is off: the trace is not logged

  r.reporter.reportError(QStringLiteral("CXMLReg"), QStringLiteral("SaveSetting"), QStringLiteral("m"));
  // An error under kShowBox gives two boxes, the exclamation box first and then the debug box with
  // the same text, and it is logged even though logging traces to the file is off.
  ASSERT_EQ(r.ui.messages.size(), 3);
  EXPECT_EQ(r.ui.messages[1].icon, MsgIcon::Exclamation);
  EXPECT_EQ(r.ui.messages[2].title, QStringLiteral("Corvane Debug"));
  EXPECT_EQ(r.ui.messages[2].text, QStringLiteral("CXMLReg/SaveSetting:  m"));
  EXPECT_EQ(r.lines().size(), 1);
  EXPECT_EQ(r.reporter.debugFlag(), ErrorReporter::kShowBox);
}

TEST(ErrorReporter, LogLinesAreAppendedNeverReplaced) {
  Reporter r;
  // The log already holds one line, which must survive as the first of three.
  r.dir.write(QStringLiteral("debug.log"), "earlier line\r\n");
  r.reporter.setDebugFlag(ErrorReporter::kLogToFile);
  r.reporter.setDebugLogFile(r.log());
  r.reporter.debugTrace(QStringLiteral("Stelvan"), QStringLiteral("Display"));
  r.reporter.debugTrace(QStringLiteral("Stelvan"), QStringLiteral("LoadAveryTypes"));
  const QStringList lines = r.lines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("earlier line"));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\tStelvan/LoadAveryTypes")));
}

TEST(ErrorReporter, AnUnwritableLogLosesTracesQuietly) {
  Reporter r;
  r.reporter.setDebugFlag(ErrorReporter::kLogToFile);
  // The log path lies under folders that do not exist, so nothing can be written, yet the error
  // box must still appear.
  r.reporter.setDebugLogFile(r.dir.file(QStringLiteral("no/such/folder/debug.log")));
  r.reporter.debugTrace(QStringLiteral("Stelvan"), QStringLiteral("Display"));
  r.reporter.reportError(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
  ASSERT_EQ(r.ui.messages.size(), 1);
  EXPECT_EQ(r.ui.messages[0].text, QStringLiteral("a/b:  c"));
}
