// Label jobs without a window, for batch mailings and scripts.

#include "../ProgramStart.h"
#include "batch/BatchCommandLine.h"
#include "core/Translations.h"
#include "labels/LabelCatalogue.h"
#include "labels/StockFinder.h"
#include "merge/TemplateCheck.h"
#include "output/PageWriter.h"
#include "practice/PracticeDatabase.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStringList>

#include <unistd.h>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The catalogue, or none after saying why it could not be read.
std::optional<stelvan::LabelCatalogue> readCatalogue(const QString& appPath, const QString& stocksFile) {
  // A user stocks file that fails to read does not fail the load. It is reported, and the
  // catalogue is still returned.
  stelvan::Result<stelvan::LabelCatalogue> catalogue = stelvan::LabelCatalogue::load(appPath, stocksFile);
  if (catalogue) {
    // Line breaks in the message are turned from CR-LF into LF for the terminal.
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
  // Matches go to standard output, one per line in UTF-8. The exit code is 1 when the catalogue
  // cannot be read or nothing matches.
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
  // When the catalogue has no labels, only a fixed message is printed, and the exit code is 1.
  if (list.noLabels) {
    std::fprintf(stderr, "Label database is malfunctioning (Get).  Contact support.\n");
    return 1;
  }
  for (const QString& item : list.items) std::printf("%s\n", item.toUtf8().constData());
  // The items are printed before this check, so a list that stopped partway still reaches standard
  // output. The error names where it stopped, and the exit code is 1.
  if (!list.stoppedAt.isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(list.stoppedIn), qPrintable(list.stoppedAt));
    return 1;
  }
  return 0;
}

// An empty queue list is no failure: a note goes to standard error and the exit code is 0.
int listPrinters() {
  const stelvan::Result<QStringList> queues = stelvan::printQueues();
  if (!queues) {
    std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(queues.failure().reason));
    return 1;
  }
  for (const QString& queue : *queues) std::printf("%s\n", qPrintable(queue));
  if (queues->isEmpty()) std::fprintf(stderr, "The print service knows no print queue\n");
  return 0;
}

int calibrationSheet(const stelvan::CalibrationJob& sheet) {
  const stelvan::BatchResult written = stelvan::writeCalibrationSheet(sheet);
  // The writer's own exit code is passed on unchanged.
  if (written.exitCode != 0) {
    std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(written.message));
    return written.exitCode;
  }
  std::fprintf(stderr, "Calibration sheet written to %s\n", qPrintable(sheet.out));
  return 0;
}

// A template's names that are no fields, one a line; the count, or that there are none, on standard error.
int checkTemplate(const QString& file) {
  // The exit code is 2 when the file cannot be checked, 1 when there are unknown names and 0 when
  // there are none.
  const stelvan::Result<QList<stelvan::UnknownField>> unknown = stelvan::unknownFieldsInFile(file);
  if (!unknown) {
    std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(unknown.failure().reason));
    return 2;
  }
  for (const stelvan::UnknownField& u : *unknown) std::printf("%s\n", qPrintable(stelvan::unknownFieldText(u)));
  if (unknown->isEmpty()) {
    std::fprintf(stderr, "%s: every bracketed name is a field\n", qPrintable(file));
    return 0;
  }
  // With one unknown name, for example, this reads "1 bracketed name is no field; it prints as
  // typed".
  std::fprintf(stderr, "%s: %lld bracketed %s no field; %s as typed\n", qPrintable(file),
               static_cast<long long>(unknown->size()), unknown->size() == 1 ? "name is" : "names are",
               unknown->size() == 1 ? "it prints" : "they print");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // This must run before the application object is built, since the platform and runtime folder
  // are read at construction.
  stelvan::program::withoutScreenUnlessChosen();
  QGuiApplication app(argc, argv);
  // The tools speak English, for the scripts that read them; "1 label" still reads as one.
  stelvan::Translations::install(QLocale::c());
  // This parser only supplies the help text, the version and the usage message. The arguments
  // themselves are parsed by parseBatchJob.
  QCommandLineParser help;
  stelvan::program::describe(help, QStringLiteral("stelvan-labels"), QString());
  stelvan::describeBatchOptions(help);
  const stelvan::Result<stelvan::BatchCommand> command = stelvan::parseBatchJob(app.arguments());
  // A command line that cannot be parsed gets the reason, then the help, and exit code 2.
  if (!command) return stelvan::program::usage(help, command.failure().reason);
  using Action = stelvan::BatchCommand::Action;
  const stelvan::BatchJob& job = command->job;
  const stelvan::LabelJob& label = job.label;
  switch (command->action) {
    case Action::Help:
      // showHelp and showVersion end the process, so these cases never reach the next one.
      help.showHelp(0);
    case Action::Version:
      help.showVersion();
    case Action::ListPrinters:
      return listPrinters();
    case Action::ListStocks:
      return listStocks(label.appPath, label.stocksFile);
    case Action::FindStock:
      return findStock(label.appPath, label.stocksFile, command->findText);
    case Action::CalibrationSheet:
      return calibrationSheet(command->sheet);
    case Action::CheckTemplate:
      return checkTemplate(command->checkedTemplate);
    case Action::VerifyLog:
    case Action::History: {
      // Both reports write their output to standard output. Their message gets the program's
      // prefix only when the exit code is not 0.
      const stelvan::LogReport report = command->action == Action::VerifyLog
                                            ? stelvan::verifyLog(job.database)
                                            : stelvan::labelHistory(job.database, command->logFilter, command->csv);
      std::fputs(report.output.toUtf8().constData(), stdout);
      if (!report.message.isEmpty())
        std::fprintf(stderr, "%s%s\n", report.exitCode != 0 ? "stelvan-labels: " : "", qPrintable(report.message));
      return report.exitCode;
    }
    case Action::PrintLabels:
      break;
  }
  // This is only a warning, and the job still runs.
  if (stelvan::targetHoldsPassword(job.database))
    std::fprintf(stderr, "%s\n", qPrintable(stelvan::passwordWarning(QStringLiteral("stelvan-labels"))));

  // Progress is for a person watching; a log or a pipe gets only the outcome.
  const bool terminal = isatty(STDERR_FILENO);
  // Starting from -1 lets the first report at any time from 0 through. After that, a line is drawn
  // at most every 0.1 s, and "\r\033[K" returns to the start of the line and clears it.
  double shown = -1;
  const auto result = stelvan::runBatchJob(job, [terminal, &shown](const stelvan::BatchProgress& p) {
    if (!terminal || p.seconds - shown < 0.1) return;
    shown = p.seconds;
    std::fprintf(stderr, "\r\033[K%s", qPrintable(stelvan::progressLine(p)));
    std::fflush(stderr);
  });
  // The last progress line is cleared only if one was drawn.
  if (terminal && shown >= 0) std::fprintf(stderr, "\r\033[K");
  // Exit code 3 does not stop here. Its counts and notes are printed below, and 3 is still
  // returned at the end.
  if (result.exitCode != 0 && result.exitCode != 3) {
    std::fprintf(stderr, "stelvan-labels: %s\n", qPrintable(result.message));
    return result.exitCode;
  }
  // When no labels were made, the message is shown as information and the exit code is 0, whatever
  // result.exitCode was.
  if (result.labels == 0) {
    std::fprintf(stderr, "%s\n", qPrintable(result.message));
    return 0;
  }
  // For example, 1 label on 1 sheet, or 12 labels on 2 sheets.
  const char* labels = result.labels == 1 ? "label" : "labels";
  const char* sheets = result.pages == 1 ? "sheet" : "sheets";
  // An empty printer name means the sheets went to the file job.out.
  if (job.printer.isEmpty())
    std::fprintf(stderr, "%d %s on %d %s written to %s\n", result.labels, labels, result.pages, sheets,
                 qPrintable(job.out));
  else
    std::fprintf(stderr, "%d %s on %d %s taken by the print queue %s\n", result.labels, labels, result.pages, sheets,
                 qPrintable(job.printer));
  for (const QString& note : result.notes) std::fprintf(stderr, "%s\n", qPrintable(note));
  return result.exitCode;
}
