/*
 * Keeps, per list kind, a template path and a use flag in the layout section of the settings,
 * under "CustomLabel_" and "UseCustomLabel_" followed by the kind's index. show fills the path box
 * and checkbox from the settings, and save writes them back. The path box's bold font marks a path
 * not yet saved: any text change sets it, markSaved clears it, and save writes the path only while
 * it is bold. Browse, Edit and Reset act on the kind shown in the label type combo and put their
 * result in the path box.
 */
#include "view/TemplateChoice.h"

#include "core/ErrorReporter.h"
#include "core/Failure.h"
#include "core/Tools.h"
#include "core/UserInterface.h"
#include "settings/SettingsStore.h"
#include "view/StelvanPrivate.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace stelvan {

using namespace view;

TemplateChoice::TemplateChoice(StelvanView& view, UserInterface& ui, Launcher& launcher, ErrorReporter& reporter,
                               SettingsStore& settings, const HostPractice& practice, QString userFolder,
                               std::function<TemplateSampler(const QString&)> sampler)
    : view_(view),
      ui_(ui),
      launcher_(launcher),
      reporter_(reporter),
      settings_(settings),
      practice_(practice),
      userFolder_(std::move(userFolder)),
      sampler_(std::move(sampler)) {}

void TemplateChoice::wire(QObject* context) {
  QObject::connect(view_.useTemplateCheck, &QCheckBox::toggled, context, [this] { applyState(); });
  // A path typed or picked shows bold until it is saved with the job.
  QObject::connect(view_.templateEdit, &QLineEdit::textChanged, context, [this] { setBold(true); });
  QObject::connect(view_.browseTemplateButton, &QPushButton::clicked, context, [this] { browse(); });
  // A combo index that maps to no kind is treated as Patients.
  auto shownKind = [this] { return listKindAt(view_.labelTypeCombo->currentIndex()).value_or(ListKind::Patients); };
  QObject::connect(view_.editTemplateButton, &QPushButton::clicked, context, [this, shownKind] { edit(shownKind()); });
  QObject::connect(view_.resetTemplateButton, &QPushButton::clicked, context,
                   [this, shownKind] { reset(shownKind()); });
}

void TemplateChoice::setBold(bool bold) {
  QFont f = view_.templateEdit->font();
  f.setBold(bold);
  view_.templateEdit->setFont(f);
}

void TemplateChoice::show(ListKind kind) {
  // The kind's index names both settings keys; for index 2 they are CustomLabel_2 and
  // UseCustomLabel_2.
  const QString number = QString::number(indexOf(kind));
  // With nothing saved, the path is whatever folders().current gives for the kind's template file.
  const QString path = settings_
                           .getSetting(kLayoutSection, QStringLiteral("CustomLabel_") + number,
                                       folders().current(kTemplateFiles[static_cast<size_t>(indexOf(kind))]))
                           .toString();
  view_.templateEdit->setText(path);
  // setText fires textChanged, which sets bold. markSaved after it makes a loaded path show as
  // saved.
  markSaved();
  const auto use = toInt(settings_.getSetting(kLayoutSection, QStringLiteral("UseCustomLabel_") + number, 0));
  // Ticked only when the setting reads as the integer 1. A missing or unreadable value leaves it
  // off.
  view_.useTemplateCheck->setChecked(use && *use == 1);
  applyState();
}

void TemplateChoice::applyState() {
  StelvanView& v = view_;
  const bool custom = v.useTemplateCheck->isChecked();
  // The path box and its buttons work only while a template is used, and the name-and-address
  // checkboxes only while it is not.
  for (QWidget* w : {static_cast<QWidget*>(v.templateEdit), static_cast<QWidget*>(v.editTemplateButton),
                     static_cast<QWidget*>(v.browseTemplateButton), static_cast<QWidget*>(v.resetTemplateButton)})
    w->setEnabled(custom);
  for (QCheckBox* box :
       {v.printPhoneCheck, v.printAccountCheck, v.printMnemonicCheck, v.lastNameFirstCheck, v.excludeAddressCheck})
    box->setEnabled(!custom);
}

void TemplateChoice::save(ListKind currentKind) {
  const QString kind = QString::number(indexOf(currentKind));
  // Only a bold, changed path is written, and it is marked saved first. The use flag is written
  // every time.
  if (view_.templateEdit->font().bold()) {
    markSaved();
    settings_.saveSetting(kLayoutSection, QStringLiteral("CustomLabel_") + kind, view_.templateEdit->text());
  }
  settings_.saveSetting(kLayoutSection, QStringLiteral("UseCustomLabel_") + kind,
                        view_.useTemplateCheck->isChecked() ? 1 : 0);
}

void TemplateChoice::browse() {
  FileDialogRequest r;
  const QString current = view_.templateEdit->text();
  // An empty box starts the file dialog at the filesystem root.
  r.initialPath = current.isEmpty() ? Tools::filesystemRoot() : current;
  r.filter = tr("All Files (*)|*| Text (*.txt)|*.txt|Rich Text (*.rtf)|*.rtf");
  const QString ext = Tools::getExtension(current).toLower();
  // Filter indexes count from 1 over the three entries: All Files 1, Text 2, Rich Text 3. A path
  // ending ".RTF" lower-cases to rtf and opens on 3.
  r.filterIndex = ext == QLatin1String("txt") ? 2 : ext == QLatin1String("rtf") ? 3 : 1;
  if (const auto chosen = ui_.openFile(r)) view_.templateEdit->setText(*chosen);
}

void TemplateChoice::edit(ListKind kind) {
  const QString file = kTemplateFiles[static_cast<size_t>(indexOf(kind))];
  QString path = view_.templateEdit->text().trimmed();
  // An empty box edits the kind's current template.
  if (path.isEmpty()) path = folders().current(file);
  if (!QFileInfo(path).isFile()) {
    ui_.message(
        {tr("The custom layout %1 does not exist!").arg(path), QString(), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  // Without a sampler, the editor gets a default TemplateSampler.
  TemplateEditor editor(ui_,
                        {path, file, folders(), sampler_ ? sampler_(path) : TemplateSampler{},
                         [this](const QString& p) { openInWordProcessor(p); }},
                        view_.templateEdit->window());
  // Modal, so the path box is read again only after the editor closes.
  ui_.execModal(editor);
  // A template saved elsewhere (the user's own copy, or under another name) is the one the kind now uses;
  // the path turns bold and is kept with the next job.
  if (!editor.savedPath().isEmpty() && editor.savedPath() != view_.templateEdit->text().trimmed())
    view_.templateEdit->setText(editor.savedPath());
}

void TemplateChoice::openInWordProcessor(const QString& path) {
  ignoringFailure("editTemplate", [&] {
    // The path is quoted so that one with spaces reaches the shell as a single argument. The call
    // runs inside ignoringFailure under the name editTemplate.
    Tools::shell(QLatin1Char('"') + path + QLatin1Char('"'), 1, QString(), launcher_, &reporter_);
  });
}

void TemplateChoice::reset(ListKind kind) {
  const Result<QString> reset = folders().resetToFactory(kTemplateFiles[static_cast<size_t>(indexOf(kind))]);
  // The path box stays as it was when the factory copy cannot be put in place.
  if (!reset) {
    ui_.message({tr("The template could not be reset:\n%1").arg(reset.failure().reason), QString(),
                 MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  // The reset path goes into the box, which turns it bold so the next save keeps it.
  view_.templateEdit->setText(*reset);
}

}  // namespace stelvan
