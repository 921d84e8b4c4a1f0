#pragma once
// A user who answers from a script: records every request and never blocks.

#include "util/UserInterface.h"

#include <QList>

#include <deque>

namespace stelvan::testing {

class ScriptedUserInterface final : public UserInterface {
 public:
  QList<MessageRequest> messages;
  QList<BalloonRequest> balloons;
  QList<FileDialogRequest> fileRequests;
  int modalShown = 0;
  int busyCalls = 0;

  std::deque<MsgAnswer> answers;                 // next answers to message boxes (default Ok)
  std::deque<std::optional<QString>> files;      // next answers to file dialogs (default cancel)
  std::deque<std::optional<FontChoice>> fonts;   // next answers to the font dialog (default cancel)

  MsgAnswer message(const MessageRequest& request) override;
  void balloon(const BalloonRequest& request) override { balloons << request; }
  std::optional<QString> openFile(const FileDialogRequest& request) override;
  std::optional<QString> saveFile(const FileDialogRequest& request) override;
  std::optional<FontChoice> chooseFont(const FontChoice& current) override;
  std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
  int execModal(QDialog&) override {
    ++modalShown;
    return 0;
  }
  void setBusy(bool) override { ++busyCalls; }
};

}  // namespace stelvan::testing
