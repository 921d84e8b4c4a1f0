#include "support/ScriptedUserInterface.h"

namespace stelvan::testing {

MsgAnswer ScriptedUserInterface::message(const MessageRequest& request) {
  messages << request;
  if (answers.empty()) return MsgAnswer::Ok;
  const MsgAnswer a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<QString> ScriptedUserInterface::openFile(const FileDialogRequest& request) {
  fileRequests << request;
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  return f;
}

std::optional<QString> ScriptedUserInterface::saveFile(const FileDialogRequest& request) { return openFile(request); }

std::optional<FontChoice> ScriptedUserInterface::chooseFont(const FontChoice&) {
  if (fonts.empty()) return std::nullopt;
  auto f = fonts.front();
  fonts.pop_front();
  return f;
}

}  // namespace stelvan::testing
