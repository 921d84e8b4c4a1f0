#include "DemoHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("stelvan-demo"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Demo host for the Stelvan label view"));
  parser.addHelpOption();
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
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("practice"));
  db.setDatabaseName(dbFile);
  if (!db.open()) {
    std::fprintf(stderr, "Cannot open the practice database %s: %s\n", qPrintable(dbFile),
                 qPrintable(db.lastError().text()));
    return 1;
  }
  DemoHost host(parser.value(appPath), db);
  host.show();
  return app.exec();
}
