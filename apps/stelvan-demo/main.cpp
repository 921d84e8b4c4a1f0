#include "../ProgramStart.h"
#include "DemoHost.h"
#include "Screenshots.h"

#include "core/UserFolders.h"
#include "database/Recordset.h"
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// The copy lies in the user's private folder and is as private as everything else there.
bool copyFolder(const QString& from, const QString& to) {
  QDir source(from);
  if (!source.exists() || !stelvan::UserFolders::makeFolders(to)) return false;
  for (const QFileInfo& entry : source.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
    const QString target = to + QLatin1Char('/') + entry.fileName();
    if (entry.isDir() ? !copyFolder(entry.filePath(), target)
                      : !(QFile::exists(target) || QFile::copy(entry.filePath(), target)))
      return false;
    if (entry.isFile()) QFile::setPermissions(target, kOwnerOnly);
  }
  return true;
}

// The shipped application folder, where the demo is installed from: <prefix>/share/stelvan beside
// <prefix>/bin. The build folder has the same shape.
QString shippedFolder() {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/stelvan"));
}

}  // namespace

int main(int argc, char** argv) {
  stelvan::program::withRuntimeFolder();
  QApplication app(argc, argv);
  QCommandLineParser parser;
  stelvan::program::describe(parser, QStringLiteral("stelvan-demo"),
                             QStringLiteral("Demo host for the Stelvan label view"));
  QCommandLineOption appPath(QStringLiteral("app-path"),
                             QStringLiteral("The suite's data folder (default: a copy of the shipped one in the "
                                            "user's data folder, made on first run)."),
                             QStringLiteral("DIR"));
  QCommandLineOption database(QStringLiteral("database"), QStringLiteral("SQLite practice database file."),
                              QStringLiteral("FILE"));
  QCommandLineOption quitAfterPaint(QStringLiteral("quit-after-first-paint"),
                                    QStringLiteral("Quit once the window has been drawn (a start-up check)."));
  parser.addOption(appPath);
  parser.addOption(database);
  QCommandLineOption screenshots(QStringLiteral("screenshots"),
                                 QStringLiteral("Save pictures of each panel, a found row and the preview, then quit."),
                                 QStringLiteral("DIR"));
  parser.addOption(quitAfterPaint);
  parser.addOption(screenshots);
  parser.process(app);
  // The host's part of speaking the user's language: Qt's own texts (the standard buttons, the file and
  // print dialogs). The label view installs its own.
  QTranslator qtTexts;
  if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTexts);

  const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!stelvan::UserFolders::makePrivateFolder(dataFolder)) {
    std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(dataFolder));
    return 1;
  }
  QString appFolder = parser.value(appPath);
  if (appFolder.isEmpty()) {
    // The demo works on its own copy, so the shipped folder stays as it was built.
    appFolder = dataFolder + QStringLiteral("/app");
    if (!QFileInfo::exists(appFolder + QStringLiteral("/Labels.xml")) && !copyFolder(shippedFolder(), appFolder)) {
      std::fprintf(stderr, "Cannot copy the application folder %s to %s\n", qPrintable(shippedFolder()),
                   qPrintable(appFolder));
      return 1;
    }
  }

  QString dbFile = parser.value(database);
  if (dbFile.isEmpty()) dbFile = dataFolder + QStringLiteral("/practice.sqlite");
  const bool fresh = !QFileInfo::exists(dbFile);
  // Patients' names and addresses: the sample practice is made the user's alone before a row is in it.
  if (fresh && QFileInfo(dbFile).absolutePath() == dataFolder && QFile(dbFile).open(QIODevice::WriteOnly))
    QFile::setPermissions(dbFile, kOwnerOnly);
  const stelvan::Result<QSqlDatabase> opened = stelvan::openPracticeDatabase(
      dbFile, QStringLiteral("practice"), fresh ? stelvan::Opening::CreateFile : stelvan::Opening::Existing);
  if (!opened) {
    std::fprintf(stderr, "%s\n", qPrintable(opened.failure().reason));
    return 1;
  }
  QSqlDatabase db = *opened;
  try {
    if (fresh) {
      std::fprintf(stderr, "Creating the sample practice in %s\n", qPrintable(dbFile));
      stelvan::createSamplePractice(db, {});
    }
  } catch (const stelvan::DatabaseError& e) {
    if (fresh) QFile::remove(dbFile);
    std::fprintf(stderr, "Cannot open the practice database %s: %s\n", qPrintable(dbFile), qPrintable(e.description()));
    return 1;
  }
  DemoHost host(appFolder, db);
  if (parser.isSet(quitAfterPaint)) host.quitAfterFirstPaint();
  host.show();
  if (parser.isSet(screenshots)) takeScreenshots(host, parser.value(screenshots));
  return app.exec();
}
