/*
 * Builds a template's three paths: the factory copy in the application's Template/defaults, the
 * shipped one in Template, and the user's in the user folder's Template. current prefers the
 * user's file when it exists. writableFor picks where a change goes, and resetToFactory copies the
 * factory bytes there.
 */
#include "labels/TemplateFolders.h"

#include "core/AtomicFile.h"
#include "core/FileRead.h"
#include "core/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct TemplateFoldersText {
  Q_DECLARE_TR_FUNCTIONS(TemplateFolders)
};
}  // namespace

namespace {

const QString kTemplate = QStringLiteral("/Template/");

}  // namespace

TemplateFolders::TemplateFolders(QString appPath, QString userFolder)
    : appPath_(std::move(appPath)), userFolder_(std::move(userFolder)) {}

QString TemplateFolders::defaultUserFolder() { return UserFolders::dataFolder(); }

QString TemplateFolders::factoryCopy(const QString& file) const {
  return appPath_ + kTemplate + QStringLiteral("defaults/") + file;
}

QString TemplateFolders::shipped(const QString& file) const { return appPath_ + kTemplate + file; }

QString TemplateFolders::userCopy(const QString& file) const {
  // With no user folder the path is empty: current then gives the shipped file, and an empty
  // result from writableFor makes resetToFactory fail.
  return userFolder_.isEmpty() ? QString() : userFolder_ + kTemplate + file;
}

QString TemplateFolders::current(const QString& file) const {
  const QString own = userCopy(file);
  return !own.isEmpty() && QFileInfo(own).isFile() ? own : shipped(file);
}

bool TemplateFolders::isFactoryCopy(const QString& path) const {
  // Canonical paths let a relative or linked path match; a missing defaults folder gives an empty
  // path, and then nothing counts as a factory copy.
  const QString factoryFolder = QFileInfo(appPath_ + kTemplate + QStringLiteral("defaults")).canonicalFilePath();
  return !factoryFolder.isEmpty() && QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath() == factoryFolder;
}

QString TemplateFolders::writableFor(const QString& path) const {
  const QString name = QFileInfo(path).fileName();
  if (isFactoryCopy(path)) {
    // A change to a factory copy goes to the template read under that name, so the factory file
    // itself is never a target.
    const QString read = current(name);
    return mayReplaceFile(read) ? read : userCopy(name);
  }
  return mayReplaceFile(path) ? path : userCopy(name);
}

Result<QString> TemplateFolders::resetToFactory(const QString& file) const {
  const Result<QByteArray> factory = readRegularFile(factoryCopy(file), kMostTemplateBytes);
  if (!factory) return factory.failure();
  // The target is the file read from now, or the user's copy when that file may not be replaced.
  const QString target = writableFor(current(file));
  if (target.isEmpty())
    return Failure::because(TemplateFoldersText::tr("No folder can hold the template %1").arg(file), file);
  UserFolders::makeFolders(QFileInfo(target).absolutePath());
  if (const QString why = replaceFileContent(target, *factory); !why.isEmpty()) return Failure::because(why, target);
  return target;
}

}  // namespace stelvan
