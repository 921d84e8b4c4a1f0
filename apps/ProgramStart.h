#pragma once
// What every Stelvan program does first: its name and version for Qt and for --version, the --help and
// --version options, and one way of saying that its command line was wrong.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stelvan::program {

// A job started by cron or a service has no session, so no runtime folder: Qt would warn of it on every
// run and pick one itself. The tools take the folder Qt would pick (runtime-USER in the temporary folder),
// made as Qt makes it (the user's own, open to nobody else); one that is there but not so is left for Qt
// to judge.
inline void withRuntimeFolder() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const passwd* user = ::getpwuid(::getuid());
  if (!user) return;
  const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray(user->pw_name);
  if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) return;
  struct stat made {};
  if (::lstat(folder.constData(), &made) != 0 || !S_ISDIR(made.st_mode) || made.st_uid != ::getuid() ||
      (made.st_mode & 0777) != 0700)
    return;
  qputenv("XDG_RUNTIME_DIR", folder);
}

// The tools measure type and draw pages without a screen, unless the caller chose a platform.
inline void withoutScreenUnlessChosen() {
  withRuntimeFolder();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// After the application object exists: names the program and gives its parser --help and --version.
inline void describe(QCommandLineParser& parser, const QString& name, const QString& description) {
  QCoreApplication::setApplicationName(name);
  QCoreApplication::setApplicationVersion(QStringLiteral(STELVAN_VERSION));
  parser.setApplicationDescription(description);
  parser.addHelpOption();
  parser.addVersionOption();
}

// What is wrong with the command line, then the program's help; the exit code for a wrong command line.
inline int usage(const QCommandLineParser& parser, const QString& why) {
  std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(QCoreApplication::applicationName()), qPrintable(why),
               qPrintable(parser.helpText()));
  return 2;
}

}  // namespace stelvan::program
