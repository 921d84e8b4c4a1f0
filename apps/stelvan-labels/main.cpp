// Label jobs without a window, for batch mailings and scripts.

#include "sheets/LabelCatalogue.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage(const char* why) {
  std::fprintf(stderr,
               "stelvan-labels: %s\n"
               "usage: stelvan-labels --list-stocks --app-path DIR\n",
               why);
  return 2;
}

int listStocks(const QString& appPath) {
  const stelvan::LabelCatalogue catalogue = stelvan::LabelCatalogue::load(appPath);
  if (!catalogue.ok()) {
    std::fprintf(stderr, "%s\n", qPrintable(catalogue.error()->message().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    return 1;
  }
  const stelvan::CatalogueList list = catalogue.listItems();
  if (list.noLabels) {
    std::fprintf(stderr, "Label database is malfunctioning (Get).  Contact support.\n");
    return 1;
  }
  for (const QString& item : list.items) std::printf("%s\n", item.toUtf8().constData());
  if (!list.stoppedAt.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(stelvan::LabelCatalogue::fileName(appPath)), qPrintable(list.stoppedAt));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  bool list = false;
  QString appPath;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--list-stocks")) {
      list = true;
    } else if (args[i] == QLatin1String("--app-path")) {
      if (i + 1 >= args.size()) return usage("--app-path needs a folder");
      appPath = args[++i];
    } else {
      return usage(qPrintable(QStringLiteral("unknown argument ") + args[i]));
    }
  }
  if (!list) return usage("nothing to do");
  if (appPath.isEmpty()) return usage("--app-path is required");
  return listStocks(appPath);
}
