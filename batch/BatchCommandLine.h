#pragma once
// The batch tool's command line, read once: every option is a row of one table, from which both the
// parser and the help are made, so the two cannot tell different stories.

#include "batch/BatchLabels.h"
#include "core/Failure.h"

#include <QCommandLineParser>
#include <QStringList>

namespace stelvan {

struct BatchCommand {
  enum class Action {
    PrintLabels,
    ListStocks,
    FindStock,
    ListPrinters,
    CalibrationSheet,
    CheckTemplate,
    VerifyLog,
    History,
    Help,
    Version
  };
  Action action = Action::PrintLabels;
  BatchJob job;             // PrintLabels, and the application folder and stocks file of the stock listings
  CalibrationJob sheet;     // CalibrationSheet
  QString findText;         // FindStock
  QString checkedTemplate;  // CheckTemplate
  LogFilter logFilter;      // History
  bool csv = false;         // History: as CSV
};

// Every option of the tool and what the tool does, for its help text; --help and --version are the caller's.
void describeBatchOptions(QCommandLineParser& parser);
// The arguments (the program's name first) as a command; a failure's reason says what is wrong with them.
Result<BatchCommand> parseBatchJob(const QStringList& arguments);

}  // namespace stelvan
