#pragma once
// Every conversation with the user (message boxes, balloons, common dialogs,
// modal windows, the busy pointer) goes through this interface so that the
// product talks to Qt and the tests talk to a script.

#include "core/FontSpec.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QDialog;
class QPrinter;

namespace stelvan {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };
// Which fonts a font dialog offers.
enum class FontChoice { Any, FixedPitch };

struct MessageRequest {
  QString text;
  QString title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  // The button Enter presses; empty: the first one.
  std::optional<MsgAnswer> defaultAnswer = std::nullopt;
  // The whole story behind a short text, shown on request; empty: none.
  QString details = {};
};

// A validation balloon: lengths in twips like the rest of the view's geometry;
// an absent position means centred on the screen.
struct BalloonRequest {
  QString title;
  QString text;
  std::optional<int> posX;
  std::optional<int> posY;
  QString icon;  // "i", "x", "!" (and "i9", "x9", "!9"); anything else: none
  bool showClose = false;
  int autoCloseAfterMs = 0;
  int heightTwips = 1620;
  int widthTwips = 4680;
  QString font;
  // The control the balloon is about: it then appears beside it, and the places above are not used.
  QPointer<QWidget> about;
};

struct FileDialogRequest {
  QString title;
  QString initialPath;
  QString filter;       // "Text (*.txt)|*.txt|..." pairs, as the callers write them
  int filterIndex = 1;  // 1-based
  QString defaultExtension;
};

struct SavedFile {
  QString path;
  int filterIndex = 1;  // the 1-based filter entry the user chose
};

// Pages the user may print and the range chosen (pages from 1).
struct PageRange {
  int minPage = 0;
  int maxPage = 0;
  int fromPage = 0;
  int toPage = 0;
};

class UserInterface {
 public:
  virtual ~UserInterface();

  virtual MsgAnswer message(const MessageRequest& request) = 0;
  virtual void balloon(const BalloonRequest& request) = 0;
  // Empty optional: the user cancelled.
  virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
  virtual std::optional<SavedFile> saveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<FontSpec> chooseFont(const FontSpec& current, FontChoice offered = FontChoice::Any) = 0;
  virtual std::optional<QColor> chooseColor(const QColor& current) = 0;
  // The print dialog on this printer; false when the user cancelled.
  virtual bool choosePrinter(QPrinter& printer, PageRange& range) = 0;
  // Shows a window modally and returns its result code.
  virtual int execModal(QDialog& dialog) = 0;
  virtual void setBusy(bool busy) = 0;
  // The window the next dialogs belong to (they open on top of it); returns the one before.
  virtual QWidget* setDialogParent(QWidget* parent) {
    Q_UNUSED(parent);
    return nullptr;
  }
};

// Dialogs open on top of a window for as long as it lives.
class DialogsOver {
 public:
  DialogsOver(UserInterface& ui, QWidget* window) : ui_(ui), previous_(ui.setDialogParent(window)) {}
  ~DialogsOver() { ui_.setDialogParent(previous_); }
  DialogsOver(const DialogsOver&) = delete;
  DialogsOver& operator=(const DialogsOver&) = delete;

 private:
  UserInterface& ui_;
  QWidget* previous_;
};

// Shows the busy pointer for as long as it lives.
class BusyPointer {
 public:
  explicit BusyPointer(UserInterface& ui) : ui_(ui) { ui_.setBusy(true); }
  ~BusyPointer() { ui_.setBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  UserInterface& ui_;
};

// Splits a dialog filter of the form "Label|pattern|Label|pattern" into the
// "Label (pattern)" entries a Qt dialog shows.
QStringList dialogFilters(const QString& filter);

}  // namespace stelvan
