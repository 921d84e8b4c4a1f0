#pragma once
// Small file, folder, path, text and format routines. Paths use "/" where a
// Windows program would use "\"; a drive root becomes the filesystem root.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>


#include "util/ErrorReporter.h"

class QWidget;

namespace stelvan {

// Starts documents and programs. The product uses the desktop's opener; tests record.
class Launcher {
 public:
  virtual ~Launcher();
  // Opens a document with its associated program; true when it started.
  virtual bool openDocument(const QString& file, const QString& parameters, const QString& folder) = 0;
  // Starts a program with an argument list (never through a shell string).
  virtual bool startProgram(const QString& program, const QStringList& arguments, const QString& folder) = 0;
};

class DesktopLauncher final : public Launcher {
 public:
  bool openDocument(const QString& file, const QString& parameters, const QString& folder) override;
  bool startProgram(const QString& program, const QStringList& arguments, const QString& folder) override;
};

// A failure that a file or shell routine passes on to its caller.
class ToolsError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

namespace Tools {

// File attribute bits as callers pass them: 0 normal (writable), 1 read-only.
inline constexpr int kAttrNormal = 0;
inline constexpr int kAttrReadOnly = 1;

QString AddBackslash(const QString& path);
QString RemoveBackslash(const QString& path);
QString GetPath(const QString& path);
QString GetExtension(const QString& path);
QString GetWindowsDrive();
void CreateSubFolder(const QString& parent, const QString& name);
bool MakePath(const QString& path);
// Throws ToolsError when a copy fails.
void CopyFileList(const QString& sourceFolder, const QString& targetFolder, const QString& fileList);
bool SetAttributes(const QString& filePath, int attributes);
// Opens a document or program; returns the launcher's result code (33 when
// the document opened, 42 when the program started). Throws ToolsError 500.
int Shell(const QString& commandLine, int windowState, const QString& workingFolder, Launcher& launcher,
          ErrorReporter* trace = nullptr);
QString CurrentUserName();
// The folder that holds the component's own library file.
QString ComponentFolder();
QString RemoveChars(const QString& text, const QString& characters);
QString ReplaceChars(const QString& text, const QString& characters, const QString& replacement);
int NonClientHeight(const QWidget& form);

// Formats of stored values as labels and merge fields print them.
QString FormatPhone(const QString& number);
QString CleanPhone(const QString& number);
QString FormatZip(const QString& zip);
QString FormatSSN(const QString& number);
bool TryParseDouble(const QVariant& value, double& number);
// A month or year of 0 is replaced by the current one and written back.
int DaysInMonth(int& month, int& year);
void SetTopMost(QWidget& window, bool onTop);
// The short date form of labels and statements: month/day/four-digit year.
QString ShortDate(const QDate& date);

}  // namespace Tools
}  // namespace stelvan
