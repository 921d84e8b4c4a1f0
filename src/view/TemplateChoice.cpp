#include "view/TemplateChoice.h"

#include "core/ErrorReporter.h"
#include "core/Failure.h"
#include "core/Tools.h"
#include "core/UserInterface.h"
#include "settings/SettingsStore.h"
#include "view/StelvanPrivate.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace stelvan {

using namespace view;

TemplateChoice::TemplateChoice(StelvanView& view, UserInterface& ui, Launcher& launcher, ErrorReporter& reporter,
                               SettingsStore& settings, const HostPractice& practice)
    : view_(view), ui_(ui), launcher_(launcher), reporter_(reporter), settings_(settings), practice_(practice) {}

void TemplateChoice::wire(QObject* context) {
  QObject::connect(view_.useTemplateCheck, &QCheckBox::toggled, context, [this] { applyState(); });
  // A path typed or picked shows bold until it is saved with the job.
  QObject::connect(view_.templateEdit, &QLineEdit::textChanged, context, [this] { setBold(true); });
  QObject::connect(view_.browseTemplateButton, &QPushButton::clicked, context, [this] { browse(); });
  QObject::connect(view_.editTemplateButton, &QPushButton::clicked, context, [this] { edit(); });
  QObject::connect(view_.resetTemplateButton, &QPushButton::clicked, context,
                   [this] { reset(listKindAt(view_.labelTypeCombo->currentIndex()).value_or(ListKind::Patients)); });
}

QString TemplateChoice::factoryPath(ListKind kind) const {
  return practice_.appPath + QStringLiteral("/Template/") + kTemplateFiles[static_cast<size_t>(indexOf(kind))];
}

void TemplateChoice::setBold(bool bold) {
  QFont f = view_.templateEdit->font();
  f.setBold(bold);
  view_.templateEdit->setFont(f);
}

void TemplateChoice::show(ListKind kind) {
  const QString number = QString::number(indexOf(kind));
  const QString path =
      settings_.getSetting(kLayoutSection, QStringLiteral("CustomLabel_") + number, factoryPath(kind)).toString();
  view_.templateEdit->setText(path);
  markSaved();
  const auto use = toInt(settings_.getSetting(kLayoutSection, QStringLiteral("UseCustomLabel_") + number, 0));
  view_.useTemplateCheck->setChecked(use && *use == 1);
  applyState();
}

void TemplateChoice::applyState() {
  StelvanView& v = view_;
  const bool custom = v.useTemplateCheck->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(v.templateEdit), static_cast<QWidget*>(v.editTemplateButton),
                     static_cast<QWidget*>(v.browseTemplateButton), static_cast<QWidget*>(v.resetTemplateButton)})
    w->setEnabled(custom);
  for (QCheckBox* box :
       {v.printPhoneCheck, v.printAccountCheck, v.printMnemonicCheck, v.lastNameFirstCheck, v.excludeAddressCheck})
    box->setEnabled(!custom);
}

void TemplateChoice::save(ListKind currentKind) {
  const QString kind = QString::number(indexOf(currentKind));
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
  r.initialPath = current.isEmpty() ? Tools::filesystemRoot() : current;
  r.filter = QStringLiteral("All Files (*)|*| Text (*.txt)|*.txt|Rich Text (*.rtf)|*.rtf");
  const QString ext = Tools::getExtension(current).toLower();
  r.filterIndex = ext == QLatin1String("txt") ? 2 : ext == QLatin1String("rtf") ? 3 : 1;
  if (const auto chosen = ui_.openFile(r)) view_.templateEdit->setText(*chosen);
}

void TemplateChoice::edit() {
  ignoringFailure("editTemplate", [&] {
    Tools::shell(QLatin1Char('"') + view_.templateEdit->text() + QLatin1Char('"'), 1, QString(), launcher_, &reporter_);
  });
}

void TemplateChoice::reset(ListKind currentKind) {
  const QString file = kTemplateFiles[static_cast<size_t>(indexOf(currentKind))];
  const QString folder = practice_.appPath + QStringLiteral("/Template/");
  try {
    Tools::copyFileList(folder + QStringLiteral("defaults/"), folder, file);
  } catch (const ToolsError&) {
    return;  // the path box stays as it was when the factory copy cannot be put in place
  }
  view_.templateEdit->setText(folder + file);
}

}  // namespace stelvan
