#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace stelvan::testing {

// A scratch folder per test, removed afterwards.
class TempFolder {
 public:
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  QString write(const QString& name, const QByteArray& content) const;
  static QByteArray read(const QString& path);
  // Copies the shipped application folder (catalogue, layouts) into this folder.
  void copyAppData() const;

 private:
  QTemporaryDir dir_;
};

}  // namespace stelvan::testing
