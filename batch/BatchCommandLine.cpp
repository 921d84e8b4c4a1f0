/*
 * Turns the program's arguments into one BatchCommand. parseBatchJob builds a QCommandLineParser
 * from --help, --version and every row of kOptions, parses, and hands the parser to
 * CommandReader::read. read chooses the action in a fixed order: help, version, a refused stray
 * argument, printer listing, template check, the two log actions, the stock listings that need the
 * application folder, the calibration sheet, and otherwise a label job. A label job is filled by
 * readPlacement, readRecords, readMonths and readLook, then checked as a whole by checkWhole. The
 * first failure stops the reading and is returned as a message that names the option.
 */
#include "batch/BatchCommandLine.h"

#include "core/FileRead.h"
#include "core/UserFolders.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <limits>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace stelvan {

namespace {

// One row of the option table: with a null valueName the option is a bare switch, otherwise it
// takes a value shown under that name in the help.
struct Option {
  const char* name;
  const char* valueName;  // null for a switch
  const char* help;
};

// The one list of options: describeBatchOptions adds the rows in this order, so the help lists
// them in this order too, and each name must match the text CommandReader passes to isSet and
// value.
const Option kOptions[] = {
    {"list-stocks", nullptr, "List the label stocks of the catalogue and stop."},
    {"list-printers", nullptr, "List the print queues of the system's print service and stop."},
    {"find-stock", "TEXT", "List the stocks a maker's number, a size (2.625 x 1, 66.7x25.4mm) or a count names."},
    {"calibration-sheet", nullptr, "Write the stock's calibration sheet (a PDF, --out) and stop."},
    {"check-template", "FILE",
     "List the bracketed names of a label template that are no merge fields, and stop: exit 0 when every one "
     "is a field, 1 when some are not, 2 when the file cannot be read."},
    {"verify-log", nullptr,
     "Check the label log of --database and stop: exit 0 when it is whole, 1 naming the first entry that was "
     "changed, removed or inserted."},
    {"history", nullptr,
     "List the label log of --database (who printed or exported which records, when and where) and stop."},
    {"patient", "N", "With --history: only the entries that printed patient N."},
    {"since", "YYYY-MM-DD", "With --history: only entries from this day on (UTC)."},
    {"until", "YYYY-MM-DD", "With --history: only entries up to this day (UTC)."},
    {"csv", nullptr, "With --history: write the entries as CSV."},
    {"print-without-log", nullptr,
     "Print even when the label log cannot be written: the entry goes to a private file in your data folder "
     "(also the view's option)."},
    {"app-path", "DIR", "The application folder that holds Labels.xml (default: the installed one)."},
    {"stocks-file", "FILE", "Add a catalogue of your own stocks (UserLabels.xml beside the view's settings)."},
    {"database", "TARGET",
     "The practice database: a file path, a postgresql://user@host:port/database URL (its password from "
     "~/.pgpass or PGPASSFILE), or service=NAME (from pg_service.conf)."},
    {"kind", "KIND", "patients, birthday, recall, carriers or referrals."},
    {"all", nullptr, "Every record of the list."},
    {"keys", "N,N,...", "These records, in this order."},
    {"keys-file", "FILE", "The records named in this file, one number a line, in this order."},
    {"month", "M", "The birthday month (1-12); required for birthday labels."},
    {"years", "Y1-Y2", "Only patients born in these years."},
    {"recall-date", "YYYY-MM-DD", "A day of the recall month; required for recall labels."},
    {"stock", "ID", "The stock's key in the catalogue (required)."},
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
    {"page-delimiter", "D", "Between sheets in a text file (none in a comma, semicolon or tab data file)."},
    {"header-row", nullptr, "A comma, semicolon or tab data file begins with a row naming its columns."},
    {"out", "FILE", "The file to write: .pdf, .html, .xlsx, .rtf, .txt or .csv."},
    {"printer", "QUEUE", "Print on this queue instead of writing a file (its stored calibration applies)."},
    {"offset-x", "MM", "Move every label this far right (negative: left), for a known printer."},
    {"offset-y", "MM", "Move every label this far down (negative: up)."},
    {"scale-x", "F", "Scale the labels' places across by this factor, about the sheet's top-left corner."},
    {"scale-y", "F", "Scale the labels' places down by this factor."},
};

// A name's position here is the index listKindAt receives; a name that is not listed, or an empty
// --kind, gives indexOf's -1.
const QStringList kKinds = {u"patients"_s, u"birthday"_s, u"recall"_s, u"carriers"_s, u"referrals"_s};
// Only a4 and letter name a sheet in paperNamed; auto, like anything else, leaves the stock's own
// paper.
const QStringList kPapers = {u"auto"_s, u"letter"_s, u"a4"_s};
// Compared with the lowered text after the last dot of --out; htm passes here although the
// refusal's message does not name it.
const QStringList kExtensions = {u"pdf"_s, u"html"_s, u"htm"_s, u"xlsx"_s, u"rtf"_s, u"txt"_s, u"csv"_s};

// A list of record numbers: a million of them is some 10 MB.
constexpr qint64 kMostKeysFileBytes = 64 * 1024 * 1024;

// Parses and bounds in one step: with 1 and 12 as bounds, "13" and "abc" both give nullopt. With
// the default upper bound only the lower bound limits, and text beyond int's range fails the parse
// itself.
std::optional<int> toInt(const QString& text, int lowest, int highest = std::numeric_limits<int>::max()) {
  bool ok = false;
  const int v = text.toInt(&ok);
  if (!ok || v < lowest || v > highest) return std::nullopt;
  return v;
}

// Reads the parsed options into a command, naming the first one that is wrong.
class CommandReader {
 public:
  // Holds only a reference, so the parser must outlive the reader; parseBatchJob uses it within
  // one expression.
  explicit CommandReader(const QCommandLineParser& parser) : parser_(parser) {}

  Result<BatchCommand> read();

 private:
  bool isSet(const char* name) const { return parser_.isSet(QString::fromLatin1(name)); }
  QString value(const char* name) const { return parser_.value(QString::fromLatin1(name)); }
  // Quotes the raw value, so --month 13 gives "bad value for --month: 13"; an unset option's value
  // is empty.
  Failure bad(const char* name) const {
    return Failure::because(u"bad value for --"_s + QString::fromLatin1(name) + u": "_s + value(name));
  }
  Outcome readPlacement(PrinterCalibration& placement) const;
  Outcome readRecords(BatchJob& job) const;
  Outcome readMonths(LabelJob& label) const;
  Outcome readLook(BatchJob& job) const;
  Outcome checkWhole(const BatchJob& job) const;

  const QCommandLineParser& parser_;
};

Result<BatchCommand> CommandReader::read() {
  BatchCommand command;
  // Help and version come before any other check, so they answer even when the rest of the command
  // is wrong.
  if (isSet("help") || isSet("help-all")) {
    command.action = BatchCommand::Action::Help;
    return command;
  }
  if (isSet("version")) {
    command.action = BatchCommand::Action::Version;
    return command;
  }
  if (!parser_.positionalArguments().isEmpty())
    return Failure::because(u"unexpected argument "_s + parser_.positionalArguments().constFirst());
  // Needs nothing else; any other option given with it is ignored.
  if (isSet("list-printers")) {
    command.action = BatchCommand::Action::ListPrinters;
    return command;
  }
  if (isSet("check-template")) {
    command.action = BatchCommand::Action::CheckTemplate;
    command.checkedTemplate = value("check-template");
    return command;
  }
  // With both given, --verify-log wins; --database is the only other value either one needs.
  if (isSet("verify-log") || isSet("history")) {
    command.action = isSet("verify-log") ? BatchCommand::Action::VerifyLog : BatchCommand::Action::History;
    command.job.database = value("database");
    if (command.job.database.isEmpty()) return Failure::because(u"--database is required"_s);
    if (isSet("patient")) {
      bool ok = false;
      // Any 64-bit number is taken; no range is imposed on the patient.
      command.logFilter.patient = value("patient").toLongLong(&ok);
      if (!ok) return bad("patient");
    }
    QDate days[2];  // --since and --until, whole UTC days
    for (int i = 0; i < 2; ++i)
      if (const char* name = i == 0 ? "since" : "until"; isSet(name)) {
        days[i] = QDate::fromString(value(name), u"yyyy-MM-dd"_s);
        if (!days[i].isValid()) return bad(name);
      }
    // LogFilter::days makes a new filter, so the patient read above is kept aside and put back;
    // without this --patient would be dropped. An unset day stays a default, invalid QDate.
    const std::optional<qint64> patient = command.logFilter.patient;
    command.logFilter = LogFilter::days(days[0], days[1], QTimeZone::utc());
    command.logFilter.patient = patient;
    command.csv = isSet("csv");
    return command;
  }
  // From here on every action needs the application folder and the optional stocks file.
  BatchJob& job = command.job;
  LabelJob& label = job.label;
  label.appPath = value("app-path");
  // An empty or missing --app-path falls back to the installed folder; when there is none either,
  // the command is refused.
  if (label.appPath.isEmpty()) label.appPath = UserFolders::shippedApplicationFolder();
  if (label.appPath.isEmpty())
    return Failure::because(u"--app-path is required: no application folder is installed with the program"_s);
  label.stocksFile = value("stocks-file");
  // Checked only when given; a given but empty path is no file and is refused.
  if (isSet("stocks-file") && !QFileInfo(label.stocksFile).isFile())
    return Failure::because(u"--stocks-file: there is no file "_s + label.stocksFile);
  if (isSet("list-stocks")) {
    command.action = BatchCommand::Action::ListStocks;
    return command;
  }
  if (isSet("find-stock")) {
    command.action = BatchCommand::Action::FindStock;
    command.findText = value("find-stock");
    return command;
  }
  // A false Outcome carries its Failure. Placement is read before the calibration sheet so that
  // the sheet carries the offsets and scales.
  if (const Outcome failed = readPlacement(job.placement); !failed) return *failed;
  if (isSet("calibration-sheet")) {
    command.action = BatchCommand::Action::CalibrationSheet;
    command.sheet = {label.appPath, value("stock").trimmed(), value("paper").toLower(), job.placement,
                     value("out"),  label.stocksFile};
    // The paper is lowered, so A4 passes; an unset paper means auto.
    if (command.sheet.paper.isEmpty()) command.sheet.paper = u"auto"_s;
    if (!kPapers.contains(command.sheet.paper)) return bad("paper");
    if (command.sheet.stockId.isEmpty()) return Failure::because(u"--stock is required"_s);
    // Case-insensitive, so FILE.PDF passes; an unset --out fails here.
    if (!command.sheet.out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
      return Failure::because(u"--out must name a .pdf file for the calibration sheet"_s);
    return command;
  }
  // Any one of the four placement options makes the job's placement replace the calibration stored
  // for the print queue.
  job.placementGiven = isSet("offset-x") || isSet("offset-y") || isSet("scale-x") || isSet("scale-y");
  job.printer = value("printer");
  // The kind must match exactly, lower case included.
  const auto kind = listKindAt(static_cast<int>(kKinds.indexOf(value("kind"))));
  if (!kind) return Failure::because(u"--kind must be one of "_s + kKinds.join(u", "_s));
  label.kind = *kind;
  job.database = value("database");
  job.out = value("out");
  job.stockId = value("stock").trimmed();
  // Each step reports a bad value of its own before checkWhole applies the rules that join several
  // options.
  if (const Outcome failed = readRecords(job); !failed) return *failed;
  if (const Outcome failed = readMonths(label); !failed) return *failed;
  if (const Outcome failed = readLook(job); !failed) return *failed;
  if (const Outcome failed = checkWhole(job); !failed) return *failed;
  return command;
}

// Each of the four values is parsed only when given; the rest keep the defaults of
// PrinterCalibration. The plausibility check runs even when none is given.
Outcome CommandReader::readPlacement(PrinterCalibration& placement) const {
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
    return Failure::because(u"offsets are at most 25.4 mm and scales between 0.9 and 1.1"_s);
  return {};
}

// --all and keys are only recorded here; checkWhole refuses a job that gives both or neither.
Outcome CommandReader::readRecords(BatchJob& job) const {
  job.all = isSet("all");
  if (isSet("keys") && isSet("keys-file")) return Failure::because(u"give --keys or --keys-file, not both"_s);
  if (isSet("keys")) {
    // Empty parts are skipped, so "1,,2" gives 1 and 2, but "1, ,2" fails on the blank part. Order
    // and repeats are kept.
    for (const QString& k : value("keys").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      bool ok = false;
      job.keys << k.trimmed().toLongLong(&ok);
      if (!ok) return bad("keys");
    }
  }
  if (isSet("keys-file")) {
    // One record number a line, for more records than one argument can hold; blank lines pass.
    const Result<QByteArray> read = readRegularFile(value("keys-file"), kMostKeysFileBytes);
    if (!read) return Failure::because(u"--keys-file "_s + read.failure().reason);
    int line = 0;
    // Trimming also strips a carriage return, so CRLF files read alike. Blank lines still count,
    // so the line named in an error matches the file's own numbering; the quoted text is cut to 40
    // bytes.
    for (const QByteArray& k : read->split('\n')) {
      ++line;
      if (k.trimmed().isEmpty()) continue;
      bool ok = false;
      job.keys << k.trimmed().toLongLong(&ok);
      if (!ok)
        return Failure::because(u"--keys-file %1: line %2 is no record number: %3"_s.arg(value("keys-file"))
                                    .arg(line)
                                    .arg(QString::fromUtf8(k.trimmed().left(40))));
    }
    // A file holding only blank lines is refused here, whereas an empty --keys list is left to
    // checkWhole.
    if (job.keys.isEmpty()) return Failure::because(u"--keys-file %1 holds no record number"_s.arg(value("keys-file")));
  }
  return {};
}

Outcome CommandReader::readMonths(LabelJob& label) const {
  if (isSet("month")) {
    const auto month = toInt(value("month"), 1, 12);
    if (!month) return bad("month");
    // Only the month is used; the year 2000 merely makes a valid date.
    label.birthdayMonth = QDate(2000, *month, 1);
  }
  if (isSet("years")) {
    // "1950-1960" splits into two parts. A single year, three parts, or a leading minus that
    // leaves an empty first part all fail the size or parse check.
    const QStringList y = value("years").split(QLatin1Char('-'));
    constexpr int kFirstYear = 1601, kLastYear = 9999;  // the years a date of the practice can hold
    const auto y1 = y.size() == 2 ? toInt(y[0], kFirstYear, kLastYear) : std::nullopt;
    const auto y2 = y.size() == 2 ? toInt(y[1], kFirstYear, kLastYear) : std::nullopt;
    if (!y1 || !y2) return bad("years");
    // With 1960-1950, the message reads "--years 1960-1950 is reversed: the first year comes first
    // (1950-1960)".
    if (*y2 < *y1)
      return Failure::because(u"--years %1-%2 is reversed: the first year comes first (%2-%1)"_s.arg(*y1).arg(*y2));
    label.withinYears = true;
    label.firstYear = QDate(*y1, 1, 1);
    label.lastYear = QDate(*y2, 1, 1);
  }
  if (isSet("recall-date")) {
    // Exactly YYYY-MM-DD: a date followed by anything else is a slip, not the date before it.
    static const QRegularExpression isoDay(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    // The pattern refuses trailing text; fromString then refuses a day that does not exist, such
    // as the 30th of February.
    if (!isoDay.match(value("recall-date")).hasMatch()) return bad("recall-date");
    label.recallMonth = QDate::fromString(value("recall-date"), u"yyyy-MM-dd"_s);
    if (!label.recallMonth.isValid()) return bad("recall-date");
  }
  return {};
}

Outcome CommandReader::readLook(BatchJob& job) const {
  LabelJob& label = job.label;
  if (isSet("paper")) {
    // Lowered and checked against the same three names as the calibration sheet; an unset paper
    // leaves the job's own value.
    job.paper = value("paper").toLower();
    if (!kPapers.contains(job.paper)) return bad("paper");
  }
  if (isSet("font")) label.font.name = value("font");
  if (isSet("template")) label.templateFile = value("template");
  if (isSet("font-size")) {
    bool ok = false;
    label.font.points = value("font-size").toDouble(&ok);
    constexpr double kLargestPoints = 400;  // far beyond any label, and a bound on a slip
    // NaN fails both comparisons, so it is refused with the other out-of-range sizes.
    if (!ok || !(label.font.points > 0 && label.font.points < kLargestPoints)) return bad("font-size");  // NaN too
  }
  const std::pair<const char*, bool*> switches[] = {{"bold", &label.font.bold},
                                                    {"italic", &label.font.italic},
                                                    {"underline", &label.font.underline},
                                                    {"strikeout", &label.font.strikeout},
                                                    {"phone", &label.print.phone},
                                                    {"account", &label.print.account},
                                                    {"mnemonic", &label.print.mnemonic},
                                                    {"dob", &label.print.dateOfBirth},
                                                    {"last-first", &label.print.lastNameFirst},
                                                    {"no-address", &label.print.noAddress}};
  // Every switch is assigned, so an unset one is false whatever the default was.
  for (const auto& [name, into] : switches) *into = isSet(name);
  if (isSet("barcode")) {
    const auto barcode = barcodeKindNamed(value("barcode"));
    if (!barcode) return bad("barcode");
    label.print.barcode = *barcode;
  }
  // A start far outside the sheet is refused with the sheet's own counts once the stock is known.
  constexpr int kLowestStart = -1000000;
  // Rows and columns have only a very low lower bound and no upper one; copies may be zero but not
  // negative.
  for (const auto& [name, into, lowest] :
       {std::tuple<const char*, int*, int>{"start-row", &label.startRow, kLowestStart},
        {"start-col", &label.startColumn, kLowestStart},
        {"copies", &label.copies, 0}})
    if (isSet(name)) {
      const auto v = toInt(value(name), lowest);
      if (!v) return bad(name);
      *into = *v;
    }
  if (isSet("field-delimiter")) job.text.fieldDelimiter = value("field-delimiter");
  if (isSet("page-delimiter")) job.text.pageDelimiter = value("page-delimiter");
  job.text.headerRow = isSet("header-row");
  // --print-without-log uses LabelLog's default file; otherwise logFallbackFromSettings gives that
  // file only when the view's settings file exists and allows printing without the log, and an
  // empty name otherwise.
  job.logFallbackFile = isSet("print-without-log") ? LabelLog::defaultFallbackFile() : logFallbackFromSettings();
  return {};
}

Outcome CommandReader::checkWhole(const BatchJob& job) const {
  const LabelJob& label = job.label;
  if (job.database.isEmpty()) return Failure::because(u"--database is required"_s);
  // Equal emptiness means both were given or neither, and both cases are refused.
  if (job.out.isEmpty() == job.printer.isEmpty()) return Failure::because(u"give either --out or --printer"_s);
  if (job.stockId.isEmpty()) return Failure::because(u"--stock is required"_s);
  // For lists other than date lists exactly one of --all and keys must hold: all set with keys, or
  // neither, makes the two sides equal. Date lists ignore both.
  if (!isDateList(label.kind) && job.all == !job.keys.isEmpty())
    return Failure::because(u"give either --all, --keys or --keys-file for this kind"_s);
  if (label.kind == ListKind::Birthday && !label.birthdayMonth.isValid())
    return Failure::because(u"--month is required for birthday labels"_s);
  if (label.kind == ListKind::Recall && !label.recallMonth.isValid())
    return Failure::because(u"--recall-date is required for recall labels"_s);
  // The text after the last dot is taken, so "out.PDF" gives pdf, while a name without a dot is
  // compared whole and refused.
  if (!job.out.isEmpty() && !kExtensions.contains(job.out.section(QLatin1Char('.'), -1).toLower()))
    return Failure::because(u"--out must end in .pdf, .html, .xlsx, .rtf, .txt or .csv"_s);
  return {};
}

}  // namespace

// Sets the description, then adds each table row: rows with a value name become options that take
// a value.
void describeBatchOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      u"Prints label sheets from the practice database to a file or a print queue, as the label view does.\n\n"
      "Labels:      [--app-path DIR] --database TARGET --kind KIND --stock ID\n"
      "             (--all | --keys N,N,... | --keys-file FILE) (--out FILE | --printer QUEUE)\n"
      "Stocks:      [--app-path DIR] (--list-stocks | --find-stock TEXT)\n"
      "Calibration: [--app-path DIR] --calibration-sheet --stock ID --out FILE.pdf\n"
      "Printers:    --list-printers\n"
      "Label log:   --database TARGET (--verify-log | --history [--patient N] [--since DAY] [--until DAY] [--csv])"_s);
  for (const Option& o : kOptions)
    parser.addOption(o.valueName ? QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.help),
                                                      QString::fromLatin1(o.valueName))
                                 : QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.help)));
}

// parse, unlike process, neither prints help nor exits, so help and version come back as actions.
// An unknown option or a missing value fails here with the parser's own text.
Result<BatchCommand> parseBatchJob(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  describeBatchOptions(parser);
  if (!parser.parse(arguments)) return Failure::because(parser.errorText());
  return CommandReader(parser).read();
}

}  // namespace stelvan
