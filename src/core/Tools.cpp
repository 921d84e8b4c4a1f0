/*
 * Helpers for paths, folders, file copying and permissions, starting documents or programs, the
 * current user and component location, and the formats that labels and merge fields print. Most
 * are stateless text transforms. copyFileList relies on setAttributes and writeFileAtomically.
 * shell parses a command line and hands it to the caller's Launcher, as a document first and then
 * as a program. Copy and start failures are thrown as ToolsError; the other routines report
 * failure by false or an empty string.
 */
#include "core/Tools.h"

#include "core/AtomicFile.h"
#include "core/ErrorReporter.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QUrl>

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace stelvan {

namespace Tools {

QString withTrailingSlash(const QString& path) {
  return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString withoutTrailingSlash(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path; }

// Keeps the trailing slash: "dir/file.txt" gives "dir/", and a bare name gives an empty string.
QString getPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

// Only the last path segment is searched for a dot, so "a.b/c" has no extension. With no slash,
// lastIndexOf gives -1, so mid(0) takes the whole path; "x/arch.tar.gz" gives "gz".
QString getExtension(const QString& path) {
  const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : last.mid(dot + 1);
}

QString filesystemRoot() { return QDir::rootPath(); }

void createSubFolder(const QString& parent, const QString& name) {
  // An empty name falls back to a default folder name.
  QDir(parent).mkdir(name.isEmpty() ? QStringLiteral("New Folder") : name);
}

bool makePath(const QString& path) {
  // Builds one folder at a time: "/a/b" splits into "", "a", "b", so current goes "/", then "/a",
  // then "/a/b". A path of one part, such as "a", is refused.
  const QStringList parts = withoutTrailingSlash(path).split(QLatin1Char('/'));
  if (parts.size() < 2) return false;
  QString current = parts[0] + QLatin1Char('/');
  for (qsizetype i = 1; i < parts.size(); ++i) {
    if (parts[i].isEmpty()) continue;  // a doubled separator names no folder
    // Only the first step's current ends in a slash, so the separator is added from the second
    // step on.
    const QString next = (i == 1) ? current + parts[i] : current + QLatin1Char('/') + parts[i];
    const QFileInfo info(next);
    if (!info.isDir()) {
      // A file where a folder is needed, or a failed mkdir, returns false and leaves earlier
      // folders in place.
      if (info.exists() || !QDir(current).mkdir(parts[i])) return false;
    }
    current = next;
  }
  return true;
}

void copyFileList(const QString& sourceFolder, const QString& targetFolder, const QString& fileList) {
  // Names are joined straight onto both folders, so each folder must already end in '/'.
  for (const QString& name : fileList.split(QLatin1Char(';'))) {
    const QString source = sourceFolder + name;
    const QString target = targetFolder + name;
    // The copy is made beside the target and put in its place in one step, so a
    // copy that fails (no factory copy, a full disk) leaves the target as it was.
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
      throw ToolsError(kFileNotFound, QStringLiteral("Cannot copy ") + source + QStringLiteral(" to ") + target);
    const QByteArray content = from.readAll();
    if (from.error() != QFileDevice::NoError)
      throw ToolsError(kFileNotFound, QStringLiteral("Cannot copy ") + source + QStringLiteral(" to ") + target);
    // Clears a read-only mark on an existing target so it can be replaced. setAttributes returns
    // false for a target not there yet, which is why it runs again after the write.
    setAttributes(target, kAttrNormal);
    if (!writeFileAtomically(target, content))
      throw ToolsError(kPermissionDenied, QStringLiteral("Permission denied: ") + target);
    setAttributes(target, kAttrNormal);
  }
}

bool setAttributes(const QString& filePath, int attributes) {
  QFileInfo info(filePath);
  if (!info.exists() || info.isDir()) return false;
  QFile::Permissions perms = QFile::permissions(filePath);
  const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteUser;
  if (attributes & kAttrReadOnly)
    perms &= ~(writeBits | QFile::WriteGroup | QFile::WriteOther);
  else
    perms |= writeBits | QFile::ReadOwner | QFile::ReadUser;
  return QFile::setPermissions(filePath, perms);
}

int shell(const QString& commandLine, int windowState, const QString& workingFolder, Launcher& launcher,
          ErrorReporter* trace) {
  Q_UNUSED(windowState);  // the desktop decides how a window first appears
  QString file;
  QString parameters;
  // A quoted file that closes its quote is taken from inside the quotes: "\"/opt/x y/run\" -a"
  // gives file /opt/x y/run and parameters -a once leading spaces go. An unclosed quote leaves the
  // whole line as the file.
  if (commandLine.startsWith(QLatin1Char('"')) && commandLine.indexOf(QLatin1Char('"'), 1) > 0) {
    const qsizetype close = commandLine.indexOf(QLatin1Char('"'), 1);
    file = commandLine.mid(1, close - 1);
    parameters = commandLine.mid(close + 1);
  } else if (commandLine.startsWith(QLatin1Char('"'))) {
    file = commandLine;
  } else {
    const qsizetype space = commandLine.indexOf(QLatin1Char(' '));
    file = space < 0 ? commandLine : commandLine.left(space);
    parameters = space < 0 ? QString() : commandLine.mid(space + 1);
  }
  while (parameters.startsWith(QLatin1Char(' '))) parameters.remove(0, 1);

  QString folder = workingFolder;
  // With no working folder given, the file's own folder is used: "/" for "/run", and the current
  // folder for a bare name.
  if (folder.isEmpty()) {
    const qsizetype p = file.lastIndexOf(QLatin1Char('/'));
    if (p < 0)
      folder = QDir::currentPath();
    else if (p == 0)
      folder = file.left(1);  // the filesystem root
    else
      folder = file.left(p);
  }
  if (trace)
    trace->debugTrace(QStringLiteral("Tools"), QStringLiteral("Shell"),
                      QStringLiteral("File:  ") + file + QStringLiteral(", Parameters:  ") + parameters +
                          QStringLiteral(", Folder:  ") + folder);

  // 33 and 42 are this function's own codes for which launcher call succeeded.
  if (launcher.openDocument(file, parameters, folder)) return 33;
  // Not a document: start it as a program, its parameters as an argument list.
  QString program = file;
  if (program.startsWith(QLatin1Char('"'))) program.remove(0, 1);
  if (launcher.startProgram(program, QProcess::splitCommand(parameters), folder)) return 42;
  throw ToolsError(kUnableToOpen, QStringLiteral("Unable to open ") + file);
}

QString currentUserName() {
  std::vector<char> buffer(4096);
  passwd entry{};
  passwd* found = nullptr;
  // Returns empty when the lookup fails or there is no entry; the buffer holds the entry's
  // strings.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
  return QString::fromLocal8Bit(found->pw_name);
}

QString componentFolder() {
  Dl_info info{};
  // dladdr on this function's own address names the binary or library that holds this code. On
  // failure the current folder is returned.
  if (dladdr(reinterpret_cast<void*>(&componentFolder), &info) == 0 || !info.dli_fname) return QDir::currentPath();
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
}

QString removeChars(const QString& text, const QString& characters) {
  QString out = text;
  for (const QChar c : characters) out.remove(c, Qt::CaseSensitive);
  return out;
}

QString replaceChars(const QString& text, const QString& characters, const QString& replacement) {
  QString out = text;
  for (const QChar c : characters) out.replace(c, replacement, Qt::CaseSensitive);
  return out;
}

QString formatPhone(const QString& number) {
  const QString t = number.trimmed();
  // Under four characters gives empty, seven give "555-1234", and ten give "(555)123-4567". Any
  // other length comes back trimmed only.
  if (t.size() < 4) return {};
  if (t.size() == 7) return t.left(3) + QLatin1Char('-') + t.right(4);
  if (t.size() == 10)
    return QLatin1Char('(') + t.left(3) + QLatin1Char(')') + t.mid(3, 3) + QLatin1Char('-') + t.right(4);
  return t;
}

QString cleanPhone(const QString& number) {
  // Keeps ten characters after separators are dropped; an empty or all-zero result means no
  // number.
  const QString kept = removeChars(number, QStringLiteral("()-_. ")).left(10);
  for (const QChar c : kept)
    if (c != QLatin1Char('0')) return kept;
  return {};
}

QString formatZip(const QString& zip) {
  const QString t = zip.trimmed();
  return t.size() == 9 ? t.left(5) + QLatin1Char('-') + t.right(4) : t;
}

QString formatSSN(const QString& number) {
  const QString t = number.trimmed();
  return t.size() == 9 ? t.left(3) + QLatin1Char('-') + t.mid(3, 2) + QLatin1Char('-') + t.right(4) : t;
}

bool tryParseDouble(const QVariant& value, double& number) {
  // Zeroed first, so number is 0 whenever false is returned.
  number = 0;
  bool ok = false;
  double parsed = 0;
  if (value.typeId() == QMetaType::QString)
    parsed = QLocale().toDouble(value.toString().trimmed(), &ok);
  else if (value.canConvert<double>())
    parsed = value.toDouble(&ok);
  if (!ok) return false;
  number = parsed;
  return true;
}

int daysInMonth(int& month, int& year) {
  // The year is filled in only when February needs it; months outside 1 to 12 give 0.
  if (month == 0) month = QDate::currentDate().month();
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      if (year == 0) year = QDate::currentDate().year();
      // February 29 exists only in leap years: 2024 gives 29, 2023 gives 28.
      return QDate(year, 2, 29).isValid() ? 29 : 28;
    default:
      return 0;
  }
}

QString shortDateFormat() {
  const QLocale locale;
  // Without a language (LANG=C, a service) dates read as the suite always wrote them.
  if (locale.language() == QLocale::C) return QStringLiteral("M/d/yyyy");
  // The host's short form, with the whole year: a birth date in 1925 must not read as one in 2025.
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // "M/d/yy" becomes "M/d/yyyy".
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return format;
}

QString shortDate(const QDate& date) {
  if (!date.isValid()) return {};
  return QLocale().toString(date, shortDateFormat());
}

}  // namespace Tools
}  // namespace stelvan
