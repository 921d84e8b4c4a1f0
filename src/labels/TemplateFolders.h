#pragma once
// Where a list kind's label template is read from and where a changed one is written. The application
// folder holds the shipped templates and, under "defaults", their factory copies; on an installed system
// it is read-only. A template the user changes then goes to the user's own data folder, and that copy is
// the one read from then on. A factory copy is never written.

#include "core/Failure.h"

#include <QString>

namespace stelvan {

class TemplateFolders {
 public:
  // userFolder: the user's data folder (its "Template" folder holds the user's copies).
  TemplateFolders(QString appPath, QString userFolder);

  // The user's data folder when the host gives none: the desktop's data folder for this component.
  static QString defaultUserFolder();

  QString factoryCopy(const QString& file) const;
  QString shipped(const QString& file) const;
  QString userCopy(const QString& file) const;
  // The template of that name a job uses unless the user chose another: the user's copy when there is one.
  QString current(const QString& file) const;
  // Where a change to the template at path is written: the path itself when the user may write it and it is
  // no factory copy; otherwise the user's copy of the same name.
  QString writableFor(const QString& path) const;
  bool isFactoryCopy(const QString& path) const;
  // Puts the factory copy's content where the template of that name is read from; gives that path.
  Result<QString> resetToFactory(const QString& file) const;

 private:
  QString appPath_;
  QString userFolder_;
};

}  // namespace stelvan
