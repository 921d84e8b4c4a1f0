#pragma once
#include "core/UserInterface.h"

class QWidget;

namespace stelvan {

// The product's user interface: real Qt message boxes, dialogs and balloons.
class QtUserInterface final : public UserInterface {
 public:
  // parent: the window that dialogs belong to (may be null).
  explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}
  QWidget* setDialogParent(QWidget* parent) override {
    QWidget* previous = parent_;
    parent_ = parent;
    return previous;
  }

  MsgAnswer message(const MessageRequest& request) override;
  void balloon(const BalloonRequest& request) override;
  std::optional<QString> openFile(const FileDialogRequest& request) override;
  std::optional<SavedFile> saveFile(const FileDialogRequest& request) override;
  bool choosePrinter(QPrinter& printer, PageRange& range) override;
  std::optional<FontSpec> chooseFont(const FontSpec& current, FontChoice offered = FontChoice::Any) override;
  std::optional<QColor> chooseColor(const QColor& current) override;
  int execModal(QDialog& dialog) override;
  void setBusy(bool busy) override;

 private:
  QWidget* parent_;
  int busyDepth_ = 0;
};

}  // namespace stelvan
