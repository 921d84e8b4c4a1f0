/*
 * Each dialog method records its request, then takes the next scripted answer off the front of its
 * queue. An empty queue gives the default: Ok for messages, a cancel for the others. A nullopt
 * entry is a cancel too and is used up like any answer.
 */
#include "support/ScriptedUserInterface.h"

#include <QPrinter>

namespace stelvan::testing {

MsgAnswer ScriptedUserInterface::message(const MessageRequest& request) {
  messages << request;
  // Ok when the script has run out, so a test scripts only the answers it cares about.
  if (answers.empty()) return MsgAnswer::Ok;
  const MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<QString> ScriptedUserInterface::openFile(const FileDialogRequest& request) {
  fileRequests << request;
  fileDialogParents << dialogParent;
  if (files.empty()) return std::nullopt;
  const bool chosen = files.front().has_value();
  const QString path = chosen ? *files.front() : QString();
  // The front entry is consumed whether it holds a path or a cancel.
  files.pop_front();
  if (!chosen) return std::nullopt;
  return path;
}

std::optional<SavedFile> ScriptedUserInterface::saveFile(const FileDialogRequest& request) {
  // Goes through openFile, so a save is recorded in fileRequests and takes its answer from the
  // same files queue; the filter index returned is the one requested.
  const auto file = openFile(request);
  if (!file) return std::nullopt;
  return SavedFile{*file, request.filterIndex};
}

bool ScriptedUserInterface::choosePrinter(QPrinter& printer, PageRange& range) {
  printRequests << range;
  printersOffered << printer.printerName();
  // Output file and queue are applied to the printer before the answer is read, whether it accepts
  // or cancels.
  if (!printToFile.isEmpty()) printer.setOutputFileName(printToFile);
  if (!printOnQueue.isEmpty()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(printOnQueue);
  }
  // A nullopt at the front is a cancel and is popped; an empty queue cancels without popping.
  if (printAnswers.empty() || !printAnswers.front()) {
    if (!printAnswers.empty()) printAnswers.pop_front();
    return false;
  }
  // An accepted range replaces the caller's.
  range = *printAnswers.front();
  printAnswers.pop_front();
  return true;
}

std::optional<FontSpec> ScriptedUserInterface::chooseFont(const FontSpec& current, FontChoice offered) {
  fontRequests << current;
  fontChoices << offered;
  if (fonts.empty()) return std::nullopt;
  const bool chosen = fonts.front().has_value();
  const FontSpec font = chosen ? *fonts.front() : FontSpec();
  fonts.pop_front();
  if (!chosen) return std::nullopt;
  return font;
}

}  // namespace stelvan::testing
