#pragma once
// The rich-text template a list kind's labels may come from instead of name and address: the path
// shown per kind, whether it is used, and Browse, Edit and Reset. A path not yet saved shows bold. A kind's
// own template is the user's copy when there is one (see TemplateFolders).

#include "labels/LabelJob.h"
#include "labels/TemplateFolders.h"
#include "view/GridSlots.h"
#include "view/TemplateEditor.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class QObject;

namespace stelvan {

class ErrorReporter;
class Launcher;
class SettingsStore;
struct StelvanView;
class UserInterface;

class TemplateChoice {
  Q_DECLARE_TR_FUNCTIONS(TemplateChoice)

 public:
  // userFolder: where the user's own copies of templates are kept. sampler gives the editor, opened on a
  // template file, what lays its label out for the record picked in the grid.
  TemplateChoice(StelvanView& view, UserInterface& ui, Launcher& launcher, ErrorReporter& reporter,
                 SettingsStore& settings, const HostPractice& practice, QString userFolder,
                 std::function<TemplateSampler(const QString&)> sampler);
  void wire(QObject* context);
  // The kind's saved choice: its path (the shipped template when none was saved) and whether it is used.
  void show(ListKind kind);
  // The name-and-address options are for composed labels only: off while a template is used.
  void applyState();
  // The path as saved: no longer bold.
  void markSaved() { setBold(false); }
  // The choice shown, kept for the kind when a job uses it.
  void save(ListKind kind);

 private:
  TemplateFolders folders() const { return {practice_.appPath, userFolder_}; }
  void setBold(bool bold);
  void browse();
  void edit(ListKind kind);
  void openInWordProcessor(const QString& path);
  void reset(ListKind kind);

  StelvanView& view_;
  UserInterface& ui_;
  Launcher& launcher_;
  ErrorReporter& reporter_;
  SettingsStore& settings_;
  const HostPractice& practice_;
  QString userFolder_;
  std::function<TemplateSampler(const QString&)> sampler_;
};

}  // namespace stelvan
