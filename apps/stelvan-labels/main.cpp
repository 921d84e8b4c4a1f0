// Label jobs without a window, for batch mailings and scripts.

#include "batch/BatchLabels.h"
#include "core/FileRead.h"
#include "labels/LabelCatalogue.h"
#include "labels/StockFinder.h"
#include "output/PageWriter.h"
#include "practice/PracticeDatabase.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>

#include <unistd.h>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const char* const kUsage =
    "usage: stelvan-labels --list-stocks --app-path DIR [--stocks-file FILE]\n"
    "       stelvan-labels --find-stock TEXT --app-path DIR [--stocks-file FILE]\n"
    "       stelvan-labels --calibration-sheet --stock ID --app-path DIR [--paper auto|letter|a4] --out FILE.pdf\n"
    "       stelvan-labels --app-path DIR --database TARGET --kind patients|birthday|recall|carriers|referrals\n"
    "              [--all | --keys N,N,... | --keys-file FILE] [--month M] [--years Y1-Y2] [--recall-date YYYY-MM-DD]\n"
    "              --stock ID [--stocks-file FILE] [--paper auto|letter|a4] [--template FILE] [--font NAME]\n"
    "              [--font-size PT]\n"
    "              [--bold] [--italic] [--underline] [--strikeout]\n"
    "              [--phone] [--account] [--mnemonic] [--dob] [--last-first] [--no-address]\n"
    "              [--barcode none|code128|qr|datamatrix]\n"
    "              [--start-row R] [--start-col C] [--copies N]\n"
    "              [--offset-x MM] [--offset-y MM] [--scale-x F] [--scale-y F]\n"
    "              [--field-delimiter D] [--page-delimiter D] (--out FILE(.pdf|.html|.xlsx|.rtf|.txt) | --printer "
    "QUEUE)\n"
    "       stelvan-labels --list-printers\n";

// A list of record numbers: a million of them is some 10 MB.
constexpr qint64 kMostKeysFileBytes = 64 * 1024 * 1024;

int usage(const QString& why) {
  std::fprintf(stderr, "stelvan-labels: %s\n%s", qPrintable(why), kUsage);
  return 2;
}

// The catalogue, or none after saying why it could not be read.
std::optional<stelvan::LabelCatalogue> readCatalogue(const QString& appPath, const QString& stocksFile) {
  stelvan::Result<stelvan::LabelCatalogue> catalogue = stelvan::LabelCatalogue::load(appPath, stocksFile);
  if (catalogue) {
    if (const auto& own = catalogue->userStocksFailure())
      std::fprintf(stderr, "%s\n",
                   qPrintable(QString(own->message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    return std::move(*catalogue);
  }
  std::fprintf(
      stderr, "%s\n",
      qPrintable(QString(catalogue.failure().message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
  return std::nullopt;
}

// The list lines of the stocks a text names (a number, a size, a count per sheet).
int findStock(const QString& appPath, const QString& stocksFile, const QString& text) {
  const auto catalogue = readCatalogue(appPath, stocksFile);
  if (!catalogue) return 1;
  const QStringList found = stelvan::findStocks(*catalogue, text);
  for (const QString& line : found) std::printf("%s\n", line.toUtf8().constData());
  if (found.isEmpty()) std::fprintf(stderr, "No label stock matches \"%s\"\n", qPrintable(text));
  return found.isEmpty() ? 1 : 0;
}

int listStocks(const QString& appPath, const QString& stocksFile) {
  const auto catalogue = readCatalogue(appPath, stocksFile);
  if (!catalogue) return 1;
  const stelvan::CatalogueList list = catalogue->listItems();
  if (list.noLabels) {
    std::fprintf(stderr, "Label database is malfunctioning (Get).  Contact support.\n");
    return 1;
  }
  for (const QString& item : list.items) std::printf("%s\n", item.toUtf8().constData());
  if (!list.stoppedAt.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(list.stoppedIn), qPrintable(list.stoppedAt));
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

struct Option {
  const char* name;
  const char* valueName;  // null for a switch
  const char* help;
};

const Option kOptions[] = {
    {"list-stocks", nullptr, "List the label stocks of the catalogue and stop."},
    {"list-printers", nullptr, "List the print queues of the system's print service and stop."},
    {"find-stock", "TEXT", "List the stocks a maker's number, a size (2.625 x 1, 66.7x25.4mm) or a count names."},
    {"stocks-file", "FILE", "Add a catalogue of your own stocks (UserLabels.xml beside the view's settings)."},
    {"app-path", "DIR", "The application folder that holds Labels.xml."},
    {"database", "TARGET",
     "The practice database: a file path, a postgresql://user@host:port/database URL (its password from "
     "~/.pgpass or PGPASSFILE), or service=NAME (from pg_service.conf)."},
    {"kind", "KIND", "patients, birthday, recall, carriers or referrals."},
    {"all", nullptr, "Every record of the list."},
    {"keys", "N,N,...", "These records, in this order."},
    {"keys-file", "FILE", "The records named in this file, one number a line, in this order."},
    {"month", "M", "The birthday month (1-12)."},
    {"years", "Y1-Y2", "Only patients born in these years."},
    {"recall-date", "YYYY-MM-DD", "A day of the recall month."},
    {"stock", "ID", "The stock's key in the catalogue."},
    {"paper", "auto|letter|a4", "The sheet the labels are laid out on."},
    {"font", "NAME", "The label font."},
    {"font-size", "PT", "The label font's size in points."},
    {"template", "FILE", "A rich-text label template: each label is it with the record's fields merged in."},
    {"bold", nullptr, "Bold label font."},
    {"italic", nullptr, "Italic label font."},
    {"underline", nullptr, "Underlined label font."},
    {"strikeout", nullptr, "Struck-out label font."},
    {"phone", nullptr, "Print the phone number."},
    {"barcode", "KIND", "Print a patient's account number as a barcode: none, code128, qr or datamatrix."},
    {"account", nullptr, "Print the account number."},
    {"mnemonic", nullptr, "Print the carrier's mnemonic."},
    {"dob", nullptr, "Print the date of birth (birthday labels)."},
    {"last-first", nullptr, "Print the last name first."},
    {"no-address", nullptr, "Leave the address out."},
    {"start-row", "R", "The first free row of the first sheet."},
    {"start-col", "C", "The first free column of that row."},
    {"copies", "N", "Labels for each record."},
    {"field-delimiter", "D", "Between a label's lines in a text file (\"\": a line each, labels a blank line apart)."},
    {"page-delimiter", "D", "Between sheets in a text file."},
    {"out", "FILE", "The file to write: .pdf, .html, .xlsx, .rtf or .txt."},
    {"printer", "QUEUE", "Print on this queue instead of writing a file (its stored calibration applies)."},
    {"calibration-sheet", nullptr, "Write the stock's calibration sheet (a PDF) and stop."},
    {"offset-x", "MM", "Move every label this far right (negative: left), for a known printer."},
    {"offset-y", "MM", "Move every label this far down (negative: up)."},
    {"scale-x", "F", "Scale the labels' places across by this factor, about the sheet's top-left corner."},
    {"scale-y", "F", "Scale the labels' places down by this factor."},
};

}  // namespace

int main(int argc, char** argv) {
  // Fonts are measured for the PDF without any screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("stelvan-labels"));
  QGuiApplication::setApplicationVersion(QStringLiteral(STELVAN_VERSION));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Prints label sheets from the practice database to a file."));
  parser.addHelpOption();
  parser.addVersionOption();
  for (const Option& o : kOptions)
    parser.addOption(o.valueName ? QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.help),
                                                      QString::fromLatin1(o.valueName))
                                 : QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.help)));
  if (!parser.parse(app.arguments())) return usage(parser.errorText());
  // Both print and end the program with exit code 0.
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  if (!parser.positionalArguments().isEmpty())
    return usage(QStringLiteral("unexpected argument ") + parser.positionalArguments().constFirst());

  auto isSet = [&parser](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
  auto value = [&parser](const char* name) { return parser.value(QString::fromLatin1(name)); };
  auto bad = [&value](const char* name) {
    return usage(QStringLiteral("bad value for --") + QString::fromLatin1(name) + QStringLiteral(": ") + value(name));
  };

  if (isSet("list-printers")) {
    const stelvan::Result<QStringList> queues = stelvan::printQueues();
    if (!queues) {
      std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(queues.failure().reason));
      return 1;
    }
    for (const QString& queue : *queues) std::printf("%s\n", qPrintable(queue));
    if (queues->isEmpty()) std::fprintf(stderr, "The print service knows no print queue\n");
    return 0;
  }

  stelvan::BatchJob job;
  stelvan::LabelJob& label = job.label;
  label.appPath = value("app-path");
  if (label.appPath.isEmpty()) return usage(QStringLiteral("--app-path is required"));
  label.stocksFile = value("stocks-file");
  if (isSet("stocks-file") && !QFileInfo(label.stocksFile).isFile())
    return usage(QStringLiteral("--stocks-file: there is no file ") + label.stocksFile);
  if (isSet("list-stocks")) return listStocks(label.appPath, label.stocksFile);
  if (isSet("find-stock")) return findStock(label.appPath, label.stocksFile, value("find-stock"));

  stelvan::PrinterCalibration placement;
  for (const auto& [name, into] : {std::pair<const char*, double*>{"offset-x", &placement.offsetXmm},
                                   {"offset-y", &placement.offsetYmm},
                                   {"scale-x", &placement.scaleX},
                                   {"scale-y", &placement.scaleY}})
    if (isSet(name)) {
      bool ok = false;
      *into = value(name).toDouble(&ok);
      if (!ok) return bad(name);
    }
  if (!placement.isPlausible())
    return usage(QStringLiteral("offsets are at most 25.4 mm and scales between 0.9 and 1.1"));
  if (isSet("calibration-sheet")) {
    stelvan::CalibrationJob sheet{label.appPath, value("stock").trimmed(), value("paper").toLower(), placement,
                                  value("out"),  label.stocksFile};
    if (sheet.paper.isEmpty()) sheet.paper = QStringLiteral("auto");
    if (sheet.paper != QLatin1String("auto") && sheet.paper != QLatin1String("letter") &&
        sheet.paper != QLatin1String("a4"))
      return bad("paper");
    if (sheet.stockId.isEmpty()) return usage(QStringLiteral("--stock is required"));
    if (!sheet.out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
      return usage(QStringLiteral("--out must name a .pdf file for the calibration sheet"));
    const stelvan::BatchResult written = stelvan::writeCalibrationSheet(sheet);
    if (written.exitCode != 0) {
      std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(written.message));
      return written.exitCode;
    }
    std::fprintf(stderr, "Calibration sheet written to %s\n", qPrintable(sheet.out));
    return 0;
  }
  job.placement = placement;
  job.placementGiven = isSet("offset-x") || isSet("offset-y") || isSet("scale-x") || isSet("scale-y");
  job.printer = value("printer");

  const QStringList kinds = {u"patients"_s, u"birthday"_s, u"recall"_s, u"carriers"_s, u"referrals"_s};
  const auto kind = stelvan::listKindAt(static_cast<int>(kinds.indexOf(value("kind"))));
  if (!kind) return usage(QStringLiteral("--kind must be one of ") + kinds.join(QStringLiteral(", ")));
  label.kind = *kind;
  job.database = value("database");
  job.out = value("out");
  job.stockId = value("stock").trimmed();
  job.all = isSet("all");
  if (isSet("keys") && isSet("keys-file")) return usage(QStringLiteral("give --keys or --keys-file, not both"));
  if (isSet("keys")) {
    for (const QString& k : value("keys").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      job.keys << k.trimmed().toLongLong(&ok);
      if (!ok) return bad("keys");
    }
  }
  if (isSet("keys-file")) {
    // One record number a line, for more records than one argument can hold; blank lines pass.
    const stelvan::Result<QByteArray> read = stelvan::readRegularFile(value("keys-file"), kMostKeysFileBytes);
    if (!read) return usage(QStringLiteral("--keys-file ") + read.failure().reason);
    int line = 0;
    for (const QByteArray& k : read->split('\n')) {
      ++line;
      if (k.trimmed().isEmpty()) continue;
      bool ok = false;
      job.keys << k.trimmed().toLongLong(&ok);
      if (!ok)
        return usage(QStringLiteral("--keys-file %1: line %2 is no record number: %3")
                         .arg(value("keys-file"))
                         .arg(line)
                         .arg(QString::fromUtf8(k.trimmed().left(40))));
    }
    if (job.keys.isEmpty())
      return usage(QStringLiteral("--keys-file %1 holds no record number").arg(value("keys-file")));
  }
  if (isSet("month")) {
    int month = 0;
    if (!toInt(value("month"), month, 1) || month > 12) return bad("month");
    label.birthdayMonth = QDate(2000, month, 1);
  }
  if (isSet("years")) {
    const QStringList y = value("years").split(QLatin1Char('-'));
    int y1 = 0, y2 = 0;
    if (y.size() != 2 || !toInt(y[0], y1, 1601) || !toInt(y[1], y2, 1601) || y1 > 9999 || y2 > 9999)
      return bad("years");
    if (y2 < y1)
      return usage(QStringLiteral("--years %1-%2 is reversed: the first year comes first (%2-%1)").arg(y1).arg(y2));
    label.withinYears = true;
    label.firstYear = QDate(y1, 1, 1);
    label.lastYear = QDate(y2, 1, 1);
  }
  if (isSet("recall-date")) {
    // Exactly YYYY-MM-DD: a date followed by anything else is a slip, not the date before it.
    static const QRegularExpression isoDay(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!isoDay.match(value("recall-date")).hasMatch()) return bad("recall-date");
    label.recallMonth = QDate::fromString(value("recall-date"), QStringLiteral("yyyy-MM-dd"));
    if (!label.recallMonth.isValid()) return bad("recall-date");
  }
  if (isSet("paper")) {
    job.paper = value("paper").toLower();
    if (job.paper != QLatin1String("auto") && job.paper != QLatin1String("letter") && job.paper != QLatin1String("a4"))
      return bad("paper");
  }
  if (isSet("font")) label.font.name = value("font");
  if (isSet("template")) label.templateFile = value("template");
  if (isSet("font-size")) {
    bool ok = false;
    label.font.points = value("font-size").toDouble(&ok);
    if (!ok || !(label.font.points > 0 && label.font.points < 400)) return bad("font-size");  // NaN included
  }
  label.font.bold = isSet("bold");
  label.font.italic = isSet("italic");
  label.font.underline = isSet("underline");
  label.font.strikeout = isSet("strikeout");
  label.print.phone = isSet("phone");
  label.print.account = isSet("account");
  label.print.mnemonic = isSet("mnemonic");
  label.print.dateOfBirth = isSet("dob");
  label.print.lastNameFirst = isSet("last-first");
  label.print.noAddress = isSet("no-address");
  if (isSet("barcode")) {
    const auto barcode = stelvan::barcodeKindNamed(value("barcode"));
    if (!barcode) return bad("barcode");
    label.print.barcode = *barcode;
  }
  if (isSet("start-row") && !toInt(value("start-row"), label.startRow, -1000000)) return bad("start-row");
  if (isSet("start-col") && !toInt(value("start-col"), label.startColumn, -1000000)) return bad("start-col");
  if (isSet("copies") && !toInt(value("copies"), label.copies, 0)) return bad("copies");
  if (isSet("field-delimiter")) job.text.fieldDelimiter = value("field-delimiter");
  if (isSet("page-delimiter")) job.text.pageDelimiter = value("page-delimiter");

  if (job.database.isEmpty()) return usage(QStringLiteral("--database is required"));
  if (stelvan::targetHoldsPassword(job.database))
    std::fprintf(stderr, "%s\n", qPrintable(stelvan::passwordWarning(QStringLiteral("stelvan-labels"))));
  if (job.out.isEmpty() == job.printer.isEmpty()) return usage(QStringLiteral("give either --out or --printer"));
  if (job.stockId.isEmpty()) return usage(QStringLiteral("--stock is required"));
  if (!stelvan::isDateList(label.kind) && job.all == !job.keys.isEmpty())
    return usage(QStringLiteral("give either --all, --keys or --keys-file for this kind"));
  if (label.kind == stelvan::ListKind::Birthday && !label.birthdayMonth.isValid())
    return usage(QStringLiteral("--month is required for birthday labels"));
  if (label.kind == stelvan::ListKind::Recall && !label.recallMonth.isValid())
    return usage(QStringLiteral("--recall-date is required for recall labels"));
  const QString ext = job.out.section(QLatin1Char('.'), -1).toLower();
  if (!job.out.isEmpty() && !QStringList{u"pdf"_s, u"html"_s, u"htm"_s, u"xlsx"_s, u"rtf"_s, u"txt"_s}.contains(ext))
    return usage(QStringLiteral("--out must end in .pdf, .html, .xlsx, .rtf or .txt"));

  // Progress is for a person watching; a log or a pipe gets only the outcome.
  const bool terminal = isatty(STDERR_FILENO);
  double shown = -1;
  const auto result = stelvan::runBatchJob(job, [terminal, &shown](const stelvan::BatchProgress& p) {
    if (!terminal || p.seconds - shown < 0.1) return;
    shown = p.seconds;
    std::fprintf(stderr, "\r\033[K%s", qPrintable(stelvan::progressLine(p)));
    std::fflush(stderr);
  });
  if (terminal && shown >= 0) std::fprintf(stderr, "\r\033[K");
  if (result.exitCode != 0 && result.exitCode != 3) {
    std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(result.message));
    return result.exitCode;
  }
  if (result.labels == 0) {
    std::fprintf(stderr, "%s\n", qPrintable(result.message));
    return 0;
  }
  const char* labels = result.labels == 1 ? "label" : "labels";
  const char* sheets = result.pages == 1 ? "sheet" : "sheets";
  if (job.printer.isEmpty())
    std::fprintf(stderr, "%d %s on %d %s written to %s\n", result.labels, labels, result.pages, sheets,
                 qPrintable(job.out));
  else
    std::fprintf(stderr, "%d %s on %d %s taken by the print queue %s\n", result.labels, labels, result.pages, sheets,
                 qPrintable(job.printer));
  for (const QString& note : result.notes) std::fprintf(stderr, "%s\n", qPrintable(note));
  return result.exitCode;
}
