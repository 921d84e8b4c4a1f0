#pragma once
// The rich-text template a list kind's labels may come from instead of name and address: the path
// shown per kind, whether it is used, and Browse, Edit and Reset. A path not yet saved shows bold.

#include "labels/LabelJob.h"
#include "view/GridSlots.h"

#include <QString>

class QObject;

namespace stelvan {

class ErrorReporter;
class Launcher;
class SettingsStore;
struct StelvanView;
class UserInterface;

class TemplateChoice {
 public:
  TemplateChoice(StelvanView& view, UserInterface& ui, Launcher& launcher, ErrorReporter& reporter,
                 SettingsStore& settings, const HostPractice& practice);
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
  QString factoryPath(ListKind kind) const;
  void setBold(bool bold);
  void browse();
  void edit();
  void reset(ListKind kind);

  StelvanView& view_;
  UserInterface& ui_;
  Launcher& launcher_;
  ErrorReporter& reporter_;
  SettingsStore& settings_;
  const HostPractice& practice_;
};

}  // namespace stelvan
