/*
 * Helpers on a per-test QTemporaryDir: writing a file under it, reading any file back, and copying
 * the application data folder that STELVAN_APP_DATA names at build time.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace stelvan::testing {

QString TempFolder::write(const QString& name, const QByteArray& content) const {
  const QString path = file(name);
  // Parent folders are made first, so names such as "a/b.txt" work.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // If the file cannot be opened, nothing is written, yet the path is still returned.
  if (f.open(QIODevice::WriteOnly)) f.write(content);
  return path;
}

void TempFolder::copyAppData() const {
  const QDir source(QStringLiteral(STELVAN_APP_DATA));
  // QFile::copy leaves an existing target untouched, so a file written here before the copy is
  // kept.
  QFile::copy(source.filePath(QStringLiteral("Labels.xml")), file(QStringLiteral("Labels.xml")));
  // Only the files of each listed folder are copied, so the nested "Template/defaults" must be
  // listed on its own.
  for (const char* folder : {"etc", "defaults", "Template", "Template/defaults"}) {
    QDir().mkpath(file(QLatin1String(folder)));
    for (const QString& name : QDir(source.filePath(QLatin1String(folder))).entryList(QDir::Files))
      QFile::copy(source.filePath(QLatin1String(folder) + QLatin1Char('/') + name),
                  file(QLatin1String(folder) + QLatin1Char('/') + name));
  }
}

QByteArray TempFolder::read(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as empty, just like an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace stelvan::testing
