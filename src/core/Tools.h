#pragma once
// Small file, folder, path, text and format routines. Paths use "/" where a
// Windows program would use "\"; a drive root becomes the filesystem root.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/ErrorReporter.h"
#include "core/Launcher.h"

namespace stelvan {

// A failure that a file or shell routine passes on to its caller.
class ToolsError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

namespace Tools {

// File attribute bits as callers pass them: 0 normal (writable), 1 read-only.
inline constexpr int kAttrNormal = 0;
inline constexpr int kAttrReadOnly = 1;

QString withTrailingSlash(const QString& path);
QString withoutTrailingSlash(const QString& path);
QString getPath(const QString& path);
QString getExtension(const QString& path);
QString filesystemRoot();
void createSubFolder(const QString& parent, const QString& name);
bool makePath(const QString& path);
// Throws ToolsError when a copy fails.
void copyFileList(const QString& sourceFolder, const QString& targetFolder, const QString& fileList);
bool setAttributes(const QString& filePath, int attributes);
// Opens a document or program; returns the launcher's result code (33 when
// the document opened, 42 when the program started). Throws ToolsError 500.
int shell(const QString& commandLine, int windowState, const QString& workingFolder, Launcher& launcher,
          ErrorReporter* trace = nullptr);
QString currentUserName();
// The folder that holds the component's own library file.
QString componentFolder();
QString removeChars(const QString& text, const QString& characters);
QString replaceChars(const QString& text, const QString& characters, const QString& replacement);

// Formats of stored values as labels and merge fields print them.
QString formatPhone(const QString& number);
QString cleanPhone(const QString& number);
QString formatZip(const QString& zip);
QString formatSSN(const QString& number);
bool tryParseDouble(const QVariant& value, double& number);
// A month or year of 0 is replaced by the current one and written back.
int daysInMonth(int& month, int& year);
// The short date form of grids, labels and statements: the host locale's, with a four-digit year
// (month/day/year for American English and when no language is set).
QString shortDate(const QDate& date);
// The form shortDate writes dates in.
QString shortDateFormat();

}  // namespace Tools
}  // namespace stelvan
