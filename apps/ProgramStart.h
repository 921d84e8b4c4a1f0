#pragma once
// What every Stelvan program does first: its name and version for Qt and for --version, the --help and
// --version options, and one way of saying that its command line was wrong.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace stelvan::program {

// The tools measure type and draw pages without a screen, unless the caller chose a platform.
inline void withoutScreenUnlessChosen() {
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
