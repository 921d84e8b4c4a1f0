/*
 * Shows a merged document read-only in a Courier New text view and lets the user print it, change
 * its font or save it. Closing hides the dialog rather than closing it, so the owner can keep it.
 * Font and window placement are kept in the settings section sectionName, but only when appName is
 * set: they are restored on the first show and again on every activation. Saving over an existing
 * file asks through UpdateFileDialog whether to overwrite, append or pick another name. Mouse
 * moves over the dialog and over the text viewport both leave through the MouseMove signal.
 */
#include "merge/TemplatePreview.h"

#include "core/AtomicFile.h"
#include "core/Failure.h"
#include "core/HostEvents.h"
#include "core/UserInterface.h"
#include "richtext/RichLines.h"
#include "richtext/RtfWriter.h"
#include "settings/SettingsStore.h"
#include "settings/WindowPlacement.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace stelvan {

namespace {

// These are the setting keys within sectionName, used alike by loadFont and chooseFont.
const QString kBold = QStringLiteral("Font Bold");
const QString kItalic = QStringLiteral("Font Italic");
const QString kName = QStringLiteral("Font Name");
const QString kSize = QStringLiteral("Font Size");

// A size as "###.##" writes it: no leading or trailing zeros, the point kept ("12." and "10.5").
QString sizeText(double points) {
  // The size gets two decimals, then trailing zeros are trimmed: 10.5 gives "10.50" and then
  // "10.5", and 12 gives "12.00" and then "12.". A value of 0.5 ends as ".5".
  QString text = QString::number(points, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.startsWith(QStringLiteral("0."))) text.remove(0, 1);
  return text;
}

// A stored value may be a real bool or text. "True" in any case, "1" or "-1" count as true, and
// anything else counts as false.
bool settingAsBool(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  const QString text = value.toString().trimmed();
  return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
         text == QLatin1String("-1");
}

// Qt's paragraph and line separators become newlines first, so each break ends as exactly one CR
// LF pair.
QString withCrLf(QString text) {
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

}  // namespace

TemplatePreview::TemplatePreview(UserInterface& ui, SettingsStore& settings, QWidget* parent)
    : QDialog(parent), ui_(ui), settings_(settings) {
  setObjectName(QStringLiteral("frmCustomPreview"));
  setWindowTitle(tr("Custom Preview"));
  setMouseTracking(true);
  // The viewport is given mouse tracking and this dialog as its event filter, because the moves
  // over the document reach the viewport, not the dialog.
  auto* root = new QVBoxLayout(this);
  documentView = new QTextEdit(this);
  documentView->setObjectName(QStringLiteral("rtfReport"));
  documentView->setReadOnly(true);
  documentView->setFont(QFont(QStringLiteral("Courier New")));
  documentView->document()->setDefaultFont(QFont(QStringLiteral("Courier New")));
  documentView->viewport()->setMouseTracking(true);
  documentView->viewport()->installEventFilter(this);
  root->addWidget(documentView, 1);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b);
    return b;
  };
  buttons->addStretch(1);
  printButton = button("cmdPrint", tr("&Print..."));
  fontButton = button("cmdFont", tr("&Font..."));
  saveButton = button("cmdSave", tr("&Save..."));
  closeButton = button("cmdClose", tr("Close"));
  // Stop stays hidden until enableStopOnly(true) shows it and hides Font, Save and Close. Print is
  // left visible either way.
  stopButton = button("cmdStop", tr("Sto&p"));
  stopButton->hide();
  root->addLayout(buttons);

  timer = new QTimer(this);
  timer->setObjectName(QStringLiteral("Timer1"));
  // timerTick runs every 250 ms, but only while the dialog is shown: showEvent starts the timer
  // and hideEvent stops it.
  timer->setInterval(250);
  connect(timer, &QTimer::timeout, this, &TemplatePreview::timerTick);
  connect(printButton, &QPushButton::clicked, this, &TemplatePreview::printDocument);
  connect(fontButton, &QPushButton::clicked, this, &TemplatePreview::chooseFont);
  connect(saveButton, &QPushButton::clicked, this, &TemplatePreview::saveDocument);
  connect(closeButton, &QPushButton::clicked, this, &TemplatePreview::closePreview);
  connect(stopButton, &QPushButton::clicked, this, &TemplatePreview::stop);
  resize(640, 480);
}

TemplatePreview::~TemplatePreview() = default;

void TemplatePreview::enableStopOnly(bool enableStop) {
  stopButton->setVisible(enableStop);
  fontButton->setVisible(!enableStop);
  saveButton->setVisible(!enableStop);
  closeButton->setVisible(!enableStop);
}

// This only sets the flag, and load clears it again.
void TemplatePreview::stop() { cancelled_ = true; }

void TemplatePreview::load() {
  // Each load starts uncancelled with Stop hidden. Without appName, nothing is restored from the
  // settings and the window is not raised.
  cancelled_ = false;
  stopButton->hide();
  if (appName.isEmpty()) return;
  if (useStoredLocation) WindowPlacement::restorePlacement(*this, sectionName, settings_);
  loadFont();
  raise();
  activateWindow();
}

// Each stored value defaults to the document's current one, so a missing key leaves that attribute
// as it is. The whole document is reformatted through one selection.
void TemplatePreview::loadFont() {
  QTextCursor all(documentView->document());
  all.select(QTextCursor::Document);
  const QTextCharFormat now = all.charFormat();
  const QFont current = now.font();
  const bool bold = settingAsBool(settings_.getSetting(sectionName, kBold, current.bold()));
  const bool italic = settingAsBool(settings_.getSetting(sectionName, kItalic, current.italic()));
  const QString name = settings_.getSetting(sectionName, kName, current.family()).toString();
  QString sizeSetting = settings_.getSetting(sectionName, kSize, current.pointSizeF()).toString().trimmed();
  // sizeText may have saved a size such as "12.", so the point is chopped before parsing. An
  // unreadable or non-positive size keeps the current size.
  if (sizeSetting.endsWith(QLatin1Char('.'))) sizeSetting.chop(1);
  bool sized = false;
  const double size = sizeSetting.toDouble(&sized);
  QTextCharFormat font;
  font.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  font.setFontItalic(italic);
  if (!name.isEmpty()) font.setFontFamilies({name});
  if (sized && size > 0) font.setFontPointSize(size);
  all.mergeCharFormat(font);
}

void TemplatePreview::chooseFont() {
  const DialogsOver over(ui_, this);
  QTextCursor all(documentView->document());
  all.select(QTextCursor::Document);
  const std::optional<FontSpec> chosen =
      ui_.chooseFont(FontSpec::fromQFont(all.charFormat().font()), FontChoice::FixedPitch);
  if (!chosen) return;
  if (!appName.isEmpty()) {
    // Underline and strikeout are applied but never stored, so loadFont does not restore them.
    try {
      settings_.saveSetting(sectionName, kBold, chosen->bold);
      settings_.saveSetting(sectionName, kItalic, chosen->italic);
      settings_.saveSetting(sectionName, kName, chosen->name);
      settings_.saveSetting(sectionName, kSize, sizeText(chosen->points));
    } catch (const SettingsPathError& e) {
      // The font is still applied; only remembering it failed.
      qCWarning(lcStelvan) << "template preview font not saved:" << e.what();
    }
  }
  QTextCharFormat font;
  font.setFontFamilies({chosen->name});
  font.setFontPointSize(chosen->points);
  font.setFontWeight(chosen->bold ? QFont::Bold : QFont::Normal);
  font.setFontItalic(chosen->italic);
  font.setFontUnderline(chosen->underline);
  font.setFontStrikeOut(chosen->strikeout);
  all.mergeCharFormat(font);
  documentView->viewport()->update();
}

void TemplatePreview::printDocument() {
  const DialogsOver over(ui_, this);
  QPrinter printer(QPrinter::HighResolution);
  PageRange range;  // a document has no page range to choose
  if (!ui_.choosePrinter(printer, range)) return;
  // The selection, or the whole document, laid out on the printer's page: no page numbers added.
  const QTextCursor selected = documentView->textCursor();
  // A selection is copied into a fresh, empty document; otherwise the whole document is cloned.
  // Either way, the view's own document is never laid out for the printer.
  std::unique_ptr<QTextDocument> printed(selected.hasSelection() ? new QTextDocument
                                                                 : documentView->document()->clone());
  if (selected.hasSelection()) QTextCursor(printed.get()).insertFragment(selected.selection());
  // Indents are scaled and the layout is bound to the printer before the page size is set, so
  // lines wrap at the printer's resolution within its printable rectangle.
  scaleIndentsToDevice(*printed, &printer);
  printed->documentLayout()->setPaintDevice(&printer);
  printed->setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
  printed->print(&printer);
}

bool TemplatePreview::writeDocument(const QString& file, bool asRtf) {
  // RTF keeps the formatting. The plain branch writes only the text, as UTF-8 with CR LF breaks.
  const QByteArray bytes = asRtf ? writeRtf(*documentView->document()) : withCrLf(documentView->toPlainText()).toUtf8();
  return writeFileAtomically(file, bytes);
}

void TemplatePreview::saveDocument() {
  const DialogsOver over(ui_, this);
  // The filter, not the name chosen, decides the format.
  const bool asRtf = saveAsFilter.contains(QLatin1String("rtf"), Qt::CaseInsensitive);
  auto cannotWrite = [this](const QString& file) {
    ui_.message({tr("Cannot write %1: the file or its folder cannot be written. Nothing was saved.").arg(file),
                 tr("Save"), MsgIcon::Exclamation, MsgButtons::Ok});
  };
  // The loop repeats only when the user asks for a different name for an existing file; every
  // other path returns.
  for (;;) {
    FileDialogRequest request;
    request.title = tr("Save As");
    request.initialPath = saveAsFileName;  // its folder is where the dialog opens
    request.filter = saveAsFilter;
    request.filterIndex = 1;
    request.defaultExtension = saveAsDefaultExtension;
    const std::optional<SavedFile> chosen = ui_.saveFile(request);
    if (!chosen) return;
    const QString file = chosen->path;
    if (QFileInfo::exists(file)) {
      // Cancelling the question about an existing file abandons the save.
      UpdateFileDialog ask(file, this);
      if (ui_.execModal(ask) != QDialog::Accepted) return;
      const UpdateFileDialog::Choice choice = ask.choice();
      // No option is checked when the dialog opens, so OK alone gives None, which falls through to
      // the overwrite below just as Replace does.
      if (choice == UpdateFileDialog::Choice::DifferentName) continue;
      if (choice == UpdateFileDialog::Choice::Append) {
        QFile out(file);
        // Appending always adds plain text with CR LF breaks, whatever the filter, and closes the
        // preview only when every byte was written.
        const QByteArray text = withCrLf(documentView->toPlainText()).toUtf8();
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append) || out.write(text) != text.size()) {
          cannotWrite(file);
          return;
        }
        out.close();
        closePreview();
        return;
      }
    }
    // A save that did not go through says so and keeps the window open, the document unsaved.
    if (!writeDocument(file, asRtf)) {
      cannotWrite(file);
      return;
    }
    closePreview();
    return;
  }
}

void TemplatePreview::closePreview() {
  // Placement is saved only under the same conditions under which load and activation restore it.
  if (!appName.isEmpty() && useStoredLocation) WindowPlacement::savePlacement(*this, sectionName, settings_);
  hide();
}

void TemplatePreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // load runs once, on the first show. Later shows only restart the timer, and activation
  // reapplies the placement and font.
  if (!loaded_) {
    loaded_ = true;
    load();
  }
  timer->start();
}

void TemplatePreview::hideEvent(QHideEvent* event) {
  timer->stop();
  QDialog::hideEvent(event);
}

void TemplatePreview::closeEvent(QCloseEvent* event) {
  // The close box hides the window; the owner decides when it goes.
  event->ignore();
  hide();
}

bool TemplatePreview::event(QEvent* event) {
  // Every activation reapplies the stored placement and font, not only the first show.
  if (event->type() == QEvent::WindowActivate && !appName.isEmpty()) {
    if (useStoredLocation) WindowPlacement::restorePlacement(*this, sectionName, settings_);
    loadFont();
  }
  if (event->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(event);
    // The buttons are narrowed to a short and the modifiers are turned into the host shift state.
    // The position is in the dialog's coordinates.
    emit MouseMove(static_cast<short>(m->buttons()), hostShiftState(m->modifiers()),
                   static_cast<float>(m->position().x()), static_cast<float>(m->position().y()));
  }
  return QDialog::event(event);
}

bool TemplatePreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == documentView->viewport() && event->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(event);
    // Moves over the viewport are reported in viewport coordinates and then handed on to
    // QDialog::eventFilter, so they are not stopped here.
    emit MouseMove(static_cast<short>(m->buttons()), hostShiftState(m->modifiers()),
                   static_cast<float>(m->position().x()), static_cast<float>(m->position().y()));
  }
  return QDialog::eventFilter(watched, event);
}

// Offers replace, different name or append for an existing file. OK accepts and Cancel rejects,
// and the caller reads choice afterwards.
UpdateFileDialog::UpdateFileDialog(const QString& file, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmUpdateFile"));
  setWindowTitle(tr("Updating An Existing File"));
  auto* root = new QVBoxLayout(this);
  auto* message = new QLabel(tr("The file %1 already exists.").arg(file), this);
  message->setObjectName(QStringLiteral("lblMessage"));
  message->setWordWrap(true);
  root->addWidget(message);
  root->addWidget(new QLabel(tr("Do you want to:"), this));
  auto option = [&](const char* name, const QString& text) {
    auto* o = new QRadioButton(text, this);
    o->setObjectName(QLatin1String(name));
    root->addWidget(o);
    return o;
  };
  replaceRadio = option("optReplace", tr("&Replace existing file (overwrite)."));
  differentNameRadio = option("optDifferentName", tr("&Save changes with a different name."));
  appendRadio = option("optAppend", tr("&Merge changes into existing file (append)."));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  okButton = new QPushButton(tr("OK"), this);
  okButton->setObjectName(QStringLiteral("cmdOK"));
  okButton->setDefault(true);
  cancelButton = new QPushButton(tr("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("cmdCancel"));
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  root->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The radio buttons share one parent, so at most one is checked. None means OK was pressed with
// nothing chosen.
UpdateFileDialog::Choice UpdateFileDialog::choice() const {
  if (replaceRadio->isChecked()) return Choice::Replace;
  if (differentNameRadio->isChecked()) return Choice::DifferentName;
  if (appendRadio->isChecked()) return Choice::Append;
  return Choice::None;
}

}  // namespace stelvan
