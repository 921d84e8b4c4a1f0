#include "core/Launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace stelvan {

Launcher::~Launcher() = default;

bool DesktopLauncher::openDocument(const QString& file, const QString& parameters, const QString& folder) {
  if (!QFileInfo::exists(file)) return false;
  // Documents open through the freedesktop opener with the file as one argument.
  QStringList args{file};
  if (!parameters.isEmpty()) args << QProcess::splitCommand(parameters);
  return QProcess::startDetached(QStringLiteral("xdg-open"), args, folder);
}

bool DesktopLauncher::startProgram(const QString& program, const QStringList& arguments, const QString& folder) {
  return QProcess::startDetached(program, arguments, folder);
}

}  // namespace stelvan
