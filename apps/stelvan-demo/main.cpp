#include "DemoHost.h"

#include "database/Recordset.h"
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("stelvan-demo"));
  QApplication::setApplicationVersion(QStringLiteral(STELVAN_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Demo host for the Stelvan label view"));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption appPath(QStringLiteral("app-path"), QStringLiteral("The suite's data folder."),
                             QStringLiteral("DIR"), QStringLiteral(STELVAN_SOURCE_DATA));
  QCommandLineOption database(QStringLiteral("database"), QStringLiteral("SQLite practice database file."),
                              QStringLiteral("FILE"));
  parser.addOption(appPath);
  parser.addOption(database);
  parser.process(app);

  QString dbFile = parser.value(database);
  if (dbFile.isEmpty()) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    dbFile = folder + QStringLiteral("/practice.sqlite");
  }
  const bool fresh = !QFileInfo::exists(dbFile);
  QSqlDatabase db;
  try {
    db = stelvan::openPracticeDatabase(dbFile, QStringLiteral("practice"));
    if (fresh) {
      std::fprintf(stderr, "Creating the sample practice in %s\n", qPrintable(dbFile));
      stelvan::createSamplePractice(db, {});
    }
  } catch (const stelvan::DatabaseError& e) {
    if (fresh) QFile::remove(dbFile);
    std::fprintf(stderr, "Cannot open the practice database %s: %s\n", qPrintable(dbFile), qPrintable(e.description()));
    return 1;
  }
  DemoHost host(parser.value(appPath), db);
  host.show();
  return app.exec();
}
