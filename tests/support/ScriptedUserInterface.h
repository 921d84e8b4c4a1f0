#pragma once
// A user who answers from a script: records every request and never blocks.

#include "core/Tools.h"
#include "core/UserInterface.h"

#include <QList>

#include <deque>
#include <functional>
#include <utility>

namespace stelvan::testing {

class ScriptedUserInterface final : public UserInterface {
 public:
  QList<MessageRequest> messages;
  QList<BalloonRequest> balloons;
  QList<FileDialogRequest> fileRequests;
  int modalShown = 0;
  int busyCalls = 0;

  std::deque<MsgAnswer> answers;              // next answers to message boxes (default Ok)
  std::deque<std::optional<QString>> files;   // next answers to file dialogs (default cancel)
  std::deque<std::optional<FontSpec>> fonts;  // next answers to the font dialog (default cancel)
  QList<FontSpec> fontRequests;               // the font each font dialog opened with

  MsgAnswer message(const MessageRequest& request) override;
  void balloon(const BalloonRequest& request) override { balloons << request; }
  std::optional<QString> openFile(const FileDialogRequest& request) override;
  std::optional<SavedFile> saveFile(const FileDialogRequest& request) override;
  std::deque<std::optional<PageRange>> printAnswers;  // next answers to the print dialog (default cancel)
  QList<PageRange> printRequests;
  QStringList printersOffered;  // the queue each print dialog opened on
  QString printToFile;          // a printer answered "OK" prints into this PDF (there is no printer here)
  QString printOnQueue;         // or on this queue of the print service
  bool choosePrinter(QPrinter& printer, PageRange& range) override;
  std::optional<FontSpec> chooseFont(const FontSpec& current, FontChoice offered = FontChoice::Any) override;
  QList<FontChoice> fontChoices;  // which fonts each font dialog offered
  std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
  // What the user does in a modal window (fill it in, press a button); default: nothing.
  std::function<int(QDialog&)> onModal;
  int execModal(QDialog& dialog) override {
    ++modalShown;
    return onModal ? onModal(dialog) : 0;
  }
  void setBusy(bool) override { ++busyCalls; }
  QWidget* dialogParent = nullptr;  // where the dialogs asked for now would open
  QWidget* setDialogParent(QWidget* parent) override { return std::exchange(dialogParent, parent); }
  QList<QWidget*> fileDialogParents;  // dialogParent at each file dialog
};

// A desktop that opens nothing: the view's Edit button and the like report failure.
class RefusingLauncher final : public Launcher {
 public:
  bool openDocument(const QString&, const QString&, const QString&) override { return false; }
  bool startProgram(const QString&, const QStringList&, const QString&) override { return false; }
};

}  // namespace stelvan::testing
