/*
 * Lets a test run again in a child process under another user id, so it can check behaviour
 * without the running user's permissions. writesAnywhere is true when the effective user id is 0.
 */
#include "support/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace stelvan::testing {

bool writesAnywhere() { return geteuid() == 0; }

// Makes a temporary home owned by kNobody; if that fails, it returns only a message. The child is
// this same executable, started through setpriv with real and effective user and group set to
// kNobody, groups cleared, HOME changed and the XDG paths removed. It is filtered to the current
// test and given 120 seconds before it is killed.
ChildRun runCurrentTestAsNobody() {
  constexpr int kNobody = 65534;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QTemporaryDir home;
  ChildRun run;
  if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), kNobody, kNobody) != 0) {
    run.output = QStringLiteral("No home for the other user");
    return run;
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.remove(QStringLiteral("XDG_DATA_HOME"));
  env.remove(QStringLiteral("XDG_CONFIG_HOME"));
  env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setWorkingDirectory(home.path());
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(
      QStringLiteral("setpriv"),
      {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
       QStringLiteral("--clear-groups"), QStringLiteral("--"), QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
       QStringLiteral("--gtest_filter=%1.%2")
           .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
  if (!child.waitForFinished(120000)) child.kill();
  // A child that crashed or was killed reports -1, since its exit code is only meaningful after a
  // normal exit.
  run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
  run.output = QString::fromLocal8Bit(child.readAll());
  return run;
}

}  // namespace stelvan::testing
