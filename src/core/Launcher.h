#pragma once
// Starts documents and programs. The product uses the desktop's opener;
// tests record what would have started.

#include <QString>
#include <QStringList>

namespace stelvan {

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

}  // namespace stelvan
