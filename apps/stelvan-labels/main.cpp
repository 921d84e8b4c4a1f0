// Label jobs without a window, for batch mailings and scripts.

#include "sheets/BatchLabels.h"
#include "sheets/LabelCatalogue.h"
#include "util/ErrorReporter.h"
#include "util/ConsoleUserInterface.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

const char* const kUsage =
    "usage: stelvan-labels --list-stocks --app-path DIR\n"
    "       stelvan-labels --app-path DIR --database TARGET --kind patients|birthday|recall|carriers|referrals\n"
    "              [--all | --keys N,N,...] [--month M] [--years Y1-Y2] [--recall-date YYYY-MM-DD]\n"
    "              --stock ID [--paper auto|letter|a4] [--font NAME] [--font-size PT]\n"
    "              [--bold] [--italic] [--underline] [--strikeout]\n"
    "              [--phone] [--account] [--mnemonic] [--dob] [--last-first] [--no-address]\n"
    "              [--start-row R] [--start-col C] [--copies N]\n"
    "              [--field-delimiter D] [--page-delimiter D] --out FILE(.pdf|.html|.xlsx|.rtf|.txt)\n";

int usage(const QString& why) {
  std::fprintf(stderr, "stelvan-labels: %s\n%s", qPrintable(why), kUsage);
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

bool toInt(const QString& text, int& into, int lowest) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < lowest) return false;
  into = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts are measured for the PDF without any screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  bool list = false;
  stelvan::BatchLabelRequest r;
  QString kind;
  const QStringList flags = {"--list-stocks", "--all", "--bold", "--italic", "--underline", "--strikeout", "--phone",
                             "--account", "--mnemonic", "--dob", "--last-first", "--no-address"};
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (flags.contains(a)) {
      if (a == QLatin1String("--list-stocks")) list = true;
      else if (a == QLatin1String("--all")) r.all = true;
      else if (a == QLatin1String("--bold")) r.bold = true;
      else if (a == QLatin1String("--italic")) r.italic = true;
      else if (a == QLatin1String("--underline")) r.underline = true;
      else if (a == QLatin1String("--strikeout")) r.strikeout = true;
      else if (a == QLatin1String("--phone")) r.phone = true;
      else if (a == QLatin1String("--account")) r.account = true;
      else if (a == QLatin1String("--mnemonic")) r.mnemonic = true;
      else if (a == QLatin1String("--dob")) r.dob = true;
      else if (a == QLatin1String("--last-first")) r.lastFirst = true;
      else if (a == QLatin1String("--no-address")) r.noAddress = true;
      continue;
    }
    if (!a.startsWith(QLatin1String("--"))) return usage(QStringLiteral("unexpected argument ") + a);
    if (i + 1 >= args.size()) return usage(a + QStringLiteral(" needs a value"));
    const QString v = args[++i];
    bool ok = true;
    if (a == QLatin1String("--app-path")) r.appPath = v;
    else if (a == QLatin1String("--database")) r.database = v;
    else if (a == QLatin1String("--kind")) kind = v;
    else if (a == QLatin1String("--keys")) {
      for (const QString& k : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool one = false;
        r.keys << k.trimmed().toLongLong(&one);
        ok = ok && one;
      }
    } else if (a == QLatin1String("--month")) ok = toInt(v, r.month, 1) && r.month <= 12;
    else if (a == QLatin1String("--years")) {
      const QStringList y = v.split(QLatin1Char('-'));
      int y1 = 0, y2 = 0;
      ok = y.size() == 2 && toInt(y[0], y1, 1601) && toInt(y[1], y2, 1601);
      if (ok) r.years = std::make_pair(y1, y2);
    } else if (a == QLatin1String("--recall-date")) {
      r.recallDate = QDate::fromString(v, Qt::ISODate);
      ok = r.recallDate.isValid();
    } else if (a == QLatin1String("--stock")) r.stock = v.trimmed();
    else if (a == QLatin1String("--paper")) {
      r.paper = v.toLower();
      ok = r.paper == QLatin1String("auto") || r.paper == QLatin1String("letter") || r.paper == QLatin1String("a4");
    } else if (a == QLatin1String("--font")) r.fontName = v;
    else if (a == QLatin1String("--font-size")) {
      r.fontSize = v.toDouble(&ok);
      ok = ok && r.fontSize > 0 && r.fontSize < 400;
    } else if (a == QLatin1String("--start-row")) ok = toInt(v, r.startRow, -1000000);
    else if (a == QLatin1String("--start-col")) ok = toInt(v, r.startCol, -1000000);
    else if (a == QLatin1String("--copies")) ok = toInt(v, r.copies, 0);
    else if (a == QLatin1String("--field-delimiter")) r.text.fieldDelimiter = v;
    else if (a == QLatin1String("--page-delimiter")) r.text.pageDelimiter = v;
    else if (a == QLatin1String("--out")) r.out = v;
    else return usage(QStringLiteral("unknown argument ") + a);
    if (!ok) return usage(QStringLiteral("bad value for ") + a + QStringLiteral(": ") + v);
  }
  if (r.appPath.isEmpty()) return usage(QStringLiteral("--app-path is required"));
  if (list) return listStocks(r.appPath);

  const QStringList kinds = {"patients", "birthday", "recall", "carriers", "referrals"};
  r.kind = static_cast<int>(kinds.indexOf(kind));
  if (r.kind < 0) return usage(QStringLiteral("--kind must be one of ") + kinds.join(QStringLiteral(", ")));
  if (r.database.isEmpty()) return usage(QStringLiteral("--database is required"));
  if (r.out.isEmpty()) return usage(QStringLiteral("--out is required"));
  if (r.stock.isEmpty()) return usage(QStringLiteral("--stock is required"));
  if ((r.kind == 0 || r.kind >= 3) && r.all == !r.keys.isEmpty())
    return usage(QStringLiteral("give either --all or --keys for this kind"));
  if (r.kind == 1 && r.month == 0) return usage(QStringLiteral("--month is required for birthday labels"));
  if (r.kind == 2 && !r.recallDate.isValid()) return usage(QStringLiteral("--recall-date is required for recall labels"));
  const QString ext = r.out.section(QLatin1Char('.'), -1).toLower();
  if (!QStringList{"pdf", "html", "htm", "xlsx", "rtf", "txt"}.contains(ext))
    return usage(QStringLiteral("--out must end in .pdf, .html, .xlsx, .rtf or .txt"));

  stelvan::ConsoleUserInterface ui;
  stelvan::ErrorReporter reporter(ui);
  const bool terminal = isatty(STDERR_FILENO);
  const auto result = stelvan::runBatchLabels(r, reporter, [terminal](int labels, int pages) {
    if (!terminal) return;
    std::fprintf(stderr, "\r%d labels, %d sheets", labels, pages);
    std::fflush(stderr);
  });
  if (terminal) std::fprintf(stderr, "\r");
  if (result.exitCode != 0) {
    std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(result.message));
    return result.exitCode;
  }
  std::fprintf(stderr, "%d labels on %d sheets written to %s\n", result.labels, result.pages, qPrintable(r.out));
  return 0;
}
