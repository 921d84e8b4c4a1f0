#include "core/UserFolders.h"

#include "core/Failure.h"
#include "core/Tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace stelvan::UserFolders {

namespace {

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr QFile::Permissions kOthers =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// The component's folder in one of the desktop's locations, private from its first use.
QString ownFolderIn(QStandardPaths::StandardLocation location, const QString& earlierName) {
  const QString base = QStandardPaths::writableLocation(location);
  const QString folder = base + QStringLiteral("/stelvan");
  // Earlier versions kept the configuration under a capitalised name; it moves once, with what it holds.
  const QString earlier = base + QLatin1Char('/') + earlierName;
  if (!earlierName.isEmpty() && !QFileInfo::exists(folder) && QFileInfo(earlier).isDir() &&
      !QDir().rename(earlier, folder))
    qCWarning(lcStelvan, "the folder %s could not be renamed to %s", qPrintable(earlier), qPrintable(folder));
  if (!makePrivateFolder(folder)) qCWarning(lcStelvan, "the folder %s could not be made", qPrintable(folder));
  return folder;
}

}  // namespace

QString configFolder() { return ownFolderIn(QStandardPaths::GenericConfigLocation, QStringLiteral("Stelvan")); }

QString dataFolder() { return ownFolderIn(QStandardPaths::GenericDataLocation, QString()); }

bool isPrivateFolder(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() && !(info.permissions() & kOthers);
}

bool makeFolders(const QString& path) {
  const QString target = QDir::cleanPath(QDir(path).absolutePath());
  if (QFileInfo(target).isDir()) return true;
  // Down from the nearest folder that is there, each new folder as private as the one it is made in.
  QString existing = target;
  QStringList missing;
  while (!QFileInfo::exists(existing)) {
    const QFileInfo info(existing);
    if (info.isRoot()) return false;
    missing.prepend(info.fileName());
    existing = info.absolutePath();
  }
  if (!QFileInfo(existing).isDir()) return false;
  const bool keepPrivate = isPrivateFolder(existing);
  QDir dir(existing);
  for (const QString& name : missing) {
    const bool made = keepPrivate ? dir.mkdir(name, kOwnerOnly) : dir.mkdir(name);
    if (!made && !QFileInfo(dir.filePath(name)).isDir()) return false;
    if (!dir.cd(name)) return false;
  }
  return true;
}

bool makePrivateFolder(const QString& path) {
  if (!makeFolders(path)) return false;
  if (isPrivateFolder(path)) return true;
  // Only a folder of our own is closed: one the host shares with others stays as they set it up.
  if (QFileInfo(path).ownerId() != static_cast<uint>(::getuid())) return false;
  return QFile::setPermissions(path, kOwnerOnly);
}

QString shippedApplicationFolder() {
  // The component's code is in its shared library, or built into one of the tools.
  for (const QString& relative :
       {QStringLiteral(STELVAN_DATA_FROM_LIBRARY), QStringLiteral(STELVAN_DATA_FROM_PROGRAMS)}) {
    const QString folder = QFileInfo(Tools::componentFolder() + QLatin1Char('/') + relative).canonicalFilePath();
    if (!folder.isEmpty() && QFileInfo(folder + QStringLiteral("/Labels.xml")).isFile()) return folder;
  }
  return {};
}

bool isShippedApplicationData(const QString& path) {
  const QString shipped = shippedApplicationFolder();
  if (shipped.isEmpty()) return false;
  // A file not made yet lies where its nearest existing folder lies.
  QFileInfo info(QDir(path).absolutePath());
  while (!info.exists() && !info.isRoot()) info = QFileInfo(info.absolutePath());
  const QString real = info.canonicalFilePath();
  return real == shipped || real.startsWith(shipped + QLatin1Char('/'));
}

}  // namespace stelvan::UserFolders
