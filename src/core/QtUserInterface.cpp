/*
 * Carries out the program's user interface requests with Qt widgets: message boxes, balloon tips,
 * file, printer, font and colour dialogs, modal dialogs and the busy cursor. Each request is
 * turned into the matching Qt dialog, which runs modally over parent_. Its result is mapped back,
 * and a cancelled dialog gives an empty optional or false. Balloons are shown without waiting, and
 * the busy cursor keeps a nesting count across calls.
 */
#include "core/QtUserInterface.h"

#include "core/Length.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct QtUserInterfaceText {
  Q_DECLARE_TR_FUNCTIONS(QtUserInterface)
};
}  // namespace
namespace {

// MsgIcon::None, like any value outside the enum, gives no icon.
QMessageBox::Icon boxIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Critical:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// A value outside the enum gets a lone Ok button.
QMessageBox::StandardButtons boxButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return QMessageBox::Ok;
    case MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Just under the control, its left edges lined up, kept on the control's screen
// (above the control when there is no room below).
QPoint besideControl(const QWidget& control, QSize size) {
  // Example: the screen's usable area ends at x 1919 and the tip is 300 pixels wide, so a control
  // at x 1800 puts the tip at x 1619. A tip that would pass the bottom goes 2 pixels above the
  // control's top, but never above the screen's top.
  const QPoint below = control.mapToGlobal(QPoint(0, control.height() + 2));
  const QScreen* screen = control.screen() ? control.screen() : QGuiApplication::primaryScreen();
  if (!screen) return below;
  const QRect room = screen->availableGeometry();
  int x = std::clamp(below.x(), room.left(), std::max(room.left(), room.right() - size.width()));
  int y = below.y();
  if (y + size.height() > room.bottom()) y = control.mapToGlobal(QPoint(0, 0)).y() - size.height() - 2;
  return {x, std::max(room.top(), y)};
}

// The balloon: a borderless rounded pop-up above every window that closes
// itself after a while or when clicked.
class BalloonTip final : public QWidget {
 public:
  // Built as a parentless, frameless tool window that stays above other windows.
  explicit BalloonTip(const BalloonRequest& r)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmTip"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 20);
    auto* head = new QHBoxLayout;
    // The icon code is compared in lower case, so "I" and "i9" both give the information icon; any
    // other code shows no icon.
    const QString icon = r.icon.toLower();
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    if (icon == QLatin1String("i") || icon == QLatin1String("i9")) pixmap = QStyle::SP_MessageBoxInformation;
    if (icon == QLatin1String("x") || icon == QLatin1String("x9")) pixmap = QStyle::SP_MessageBoxCritical;
    if (icon == QLatin1String("!") || icon == QLatin1String("!9")) pixmap = QStyle::SP_MessageBoxWarning;
    if (pixmap != QStyle::SP_CustomBase) {
      auto* img = new QLabel(this);
      img->setObjectName(QStringLiteral("imgDisplayIcon"));
      img->setPixmap(style()->standardIcon(pixmap).pixmap(16, 16));
      head->addWidget(img);
    }
    title_ = new QLabel(r.title, this);
    title_->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    head->addWidget(title_, 1);
    if (r.showClose) {
      auto* close = new QToolButton(this);
      close->setObjectName(QStringLiteral("lblX"));
      close->setText(QStringLiteral("\u2715"));
      close->setToolTip(QtUserInterfaceText::tr("Close"));
      close->setAutoRaise(true);
      connect(close, &QToolButton::clicked, this, &QWidget::close);
      head->addWidget(close);
    }
    outer->addLayout(head);
    body_ = new QLabel(r.text, this);
    body_->setObjectName(QStringLiteral("txtTip"));
    body_->setWordWrap(true);
    body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outer->addWidget(body_, 1);
    // With a close button, single clicks on the body are ignored; without one, a click on the body
    // closes the tip.
    closesOnBodyClick_ = !r.showClose;

    // Sizes come in twips: 2880 twips is 2 inches, which is 192 pixels at 96 dpi.
    const int w = static_cast<int>(Length::twips(r.widthTwips).toPixels(logicalDpiX()));
    const int h = static_cast<int>(Length::twips(r.heightTwips).toPixels(logicalDpiY()));
    resize(w, h);
    if (r.about) {
      move(besideControl(*r.about, QSize(w, h)));
    } else {
      // When there is no control to sit beside, a missing position centres the tip on the primary
      // screen, or on 1024 by 768 when there is no screen. A 192-pixel wide tip on 1024 starts at
      // x 416.
      const QRect screen =
          QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
      const int x =
          r.posX ? static_cast<int>(Length::twips(*r.posX).toPixels(logicalDpiX())) : (screen.width() - w) / 2;
      const int y =
          r.posY ? static_cast<int>(Length::twips(*r.posY).toPixels(logicalDpiY())) : (screen.height() - h) / 2;
      move(x, y);
    }
    // The mask cuts the window to the same rounded shape paintEvent draws, so the corners show
    // what lies behind.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w, h), 12.5, 12.5);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    // A delay of 0 keeps the tip open until it is clicked or closed.
    if (r.autoCloseAfterMs != 0) QTimer::singleShot(r.autoCloseAfterMs, this, &QWidget::close);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().toolTipBase());
    p.setPen(palette().color(QPalette::Dark));
    // Inset by half a pixel so the antialiased border falls inside the mask.
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1.5, height() - 1.5), 12.5, 12.5);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Pressing on the title starts a drag that moves the tip with the mouse until release.
    // Pressing anywhere outside the title and body, such as the icon or the margins, closes the
    // tip.
    if (title_->geometry().contains(e->position().toPoint())) {
      dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
      dragging_ = true;
      return;
    }
    if (body_->geometry().contains(e->position().toPoint()) && !closesOnBodyClick_) return;
    close();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragging_) move(e->globalPosition().toPoint() - dragOffset_);
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }
  // A double click on the body closes the tip even when single clicks there are ignored.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (body_->geometry().contains(e->position().toPoint())) close();
  }

 private:
  QLabel* title_ = nullptr;
  QLabel* body_ = nullptr;
  bool closesOnBodyClick_ = true;
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace

MsgAnswer QtUserInterface::message(const MessageRequest& r) {
  // An empty title falls back to "Stelvan". A default answer other than Yes, No or Cancel makes Ok
  // the default button.
  QMessageBox box(boxIcon(r.icon), r.title.isEmpty() ? QStringLiteral("Stelvan") : r.title, r.text,
                  boxButtons(r.buttons), parent_);
  if (r.defaultAnswer) {
    const QMessageBox::StandardButton button = *r.defaultAnswer == MsgAnswer::Yes      ? QMessageBox::Yes
                                               : *r.defaultAnswer == MsgAnswer::No     ? QMessageBox::No
                                               : *r.defaultAnswer == MsgAnswer::Cancel ? QMessageBox::Cancel
                                                                                       : QMessageBox::Ok;
    box.setDefaultButton(button);
  }
  if (!r.details.isEmpty()) box.setDetailedText(r.details);
  // Any result other than Cancel, Yes or No reads as Ok.
  switch (box.exec()) {
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    default:
      return MsgAnswer::Ok;
  }
}

void QtUserInterface::balloon(const BalloonRequest& request) {
  // The call does not wait: it returns while the tip is still showing.
  auto* tip = new BalloonTip(request);  // deletes itself when it closes
  tip->show();
  tip->raise();
}

std::optional<QString> QtUserInterface::openFile(const FileDialogRequest& r) {
  QFileDialog dialog(parent_, r.title, r.initialPath);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = dialogFilters(r.filter);
  dialog.setNameFilters(filters);
  // The filter index counts from 1; 0 or a number past the end of the list leaves the dialog's own
  // choice.
  if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<SavedFile> QtUserInterface::saveFile(const FileDialogRequest& r) {
  QFileDialog dialog(parent_, r.title, r.initialPath);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters = dialogFilters(r.filter);
  dialog.setNameFilters(filters);
  if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
  dialog.setDefaultSuffix(r.defaultExtension);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The chosen filter goes back counted from 1, so a filter not found in the list gives 0.
  return SavedFile{dialog.selectedFiles().first(), static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

bool QtUserInterface::choosePrinter(QPrinter& printer, PageRange& range) {
  QPrintDialog dialog(&printer, parent_);
  dialog.setMinMax(range.minPage, range.maxPage);
  // A starting page above 0 preselects that range; otherwise the dialog opens on its default
  // range. The pages picked are written back into range only when the user accepts.
  if (range.fromPage > 0) {
    printer.setFromTo(range.fromPage, range.toPage);
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
  }
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  if (dialog.exec() != QDialog::Accepted) return false;
  range.fromPage = printer.fromPage();
  range.toPage = printer.toPage();
  return true;
}

std::optional<FontSpec> QtUserInterface::chooseFont(const FontSpec& current, FontChoice offered) {
  bool ok = false;
  // FixedPitch narrows the list to monospaced fonts; otherwise both scalable and non-scalable
  // fonts are offered.
  QFontDialog::FontDialogOptions options = QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts;
  if (offered == FontChoice::FixedPitch) options |= QFontDialog::MonospacedFonts;
  const QFont chosen = QFontDialog::getFont(&ok, current.toQFont(), parent_, QString(), options);
  if (!ok) return std::nullopt;
  return FontSpec::fromQFont(chosen);
}

std::optional<QColor> QtUserInterface::chooseColor(const QColor& current) {
  const QColor c = QColorDialog::getColor(current, parent_);
  // A cancelled colour dialog returns an invalid colour, which is read here as no choice.
  if (!c.isValid()) return std::nullopt;
  return c;
}

int QtUserInterface::execModal(QDialog& dialog) { return dialog.exec(); }

// Calls nest: two setBusy(true) calls need two setBusy(false) calls before the normal cursor
// returns. An unmatched setBusy(false) at depth 0 does nothing.
void QtUserInterface::setBusy(bool busy) {
  if (busy) {
    if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace stelvan
