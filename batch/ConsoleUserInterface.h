#pragma once
// The user interface of a program without windows: messages go to standard
// error (or nowhere), and every dialog is answered with Cancel.

#include "core/UserInterface.h"

namespace stelvan {

class ConsoleUserInterface final : public UserInterface {
 public:
  explicit ConsoleUserInterface(bool quiet = false) : quiet_(quiet) {}

  MsgAnswer message(const MessageRequest& request) override;
  void balloon(const BalloonRequest& request) override;
  std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<SavedFile> saveFile(const FileDialogRequest&) override { return std::nullopt; }
  bool choosePrinter(QPrinter&, PageRange&) override { return false; }
  std::optional<FontSpec> chooseFont(const FontSpec&, FontChoice = FontChoice::Any) override { return std::nullopt; }
  std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
  int execModal(QDialog&) override { return 0; }
  void setBusy(bool) override {}

 private:
  bool quiet_;
};

}  // namespace stelvan
