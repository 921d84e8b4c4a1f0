#pragma once
// Application settings kept like per-application registry values (section,
// key, text) in one XML file per application name. Several programs may
// share the file: before each access the store checks whether the file
// changed on disk (last-modified time to the second, permission bits) and
// reads it again if so.

#include <QString>
#include <QVariant>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace stelvan {

class ErrorReporter;

// A section or key that does not form a valid element path, passed on by a save.
class SettingsPathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  explicit SettingsStore(ErrorReporter& reporter);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  const QString& appName() const { return appName_; }
  void setAppName(const QString& name) { appName_ = name; }
  const QString& sectionName() const { return sectionName_; }
  void setSectionName(const QString& name) { sectionName_ = name; }
  const QString& appPath() const { return appPath_; }
  void setAppPath(const QString& path) { appPath_ = path; }
  bool enableSave() const { return enableSave_; }
  void setEnableSave(bool enable) { enableSave_ = enable; }

  // The element name of a section or key name ("/" becomes "-").
  static QString elementName(const QString& inputText);
  // The nested mapping: "/" stays and stands for a nested element.
  static QString nestedElementPath(const QString& inputText);

  // Missing, empty or unreadable settings give back the default.
  QVariant getSetting(const QString& section = {}, const QString& key = {}, const QVariant& defaultValue = {});
  QVariant getNestedSetting(const QString& section = {}, const QString& key = {}, const QVariant& defaultValue = {});
  // Throw SettingsPathError for names that form no valid element path.
  void saveSetting(const QString& section, const QString& key, const QVariant& value);
  void saveNestedSetting(const QString& section, const QString& key, const QVariant& value);
  // An empty key removes the whole section.
  void deleteSetting(const QString& section, const QString& key = {});
  void clearReadFlags();
  void saveFile();

  // Where a user's settings live: the folder above the component's own when it may be written (a
  // per-user install), otherwise the user's configuration folder.
  static QString defaultFolder();

  // The settings file as named now by AppPath and AppName.
  QString fileName() const;
  // How a value is written: True/False for booleans, decimal text for numbers.
  static QString valueText(const QVariant& value);

 private:
  struct Doc;
  enum class Mapping { Plain, Nested };

  QVariant get(const QString& section, const QString& key, const QVariant& defaultValue, Mapping mapping);
  void save(const QString& section, const QString& key, const QVariant& value, Mapping mapping);
  bool readFileAsRequired();
  void ensureFile();
  void rememberFileState();
  bool fileStateChanged() const;
  bool writeDocument();
  QString unsavedReported_;  // the file the user was told cannot be saved to
  // Writes the changes made since the last write over what the file holds now, under the file's lock,
  // so another program's changes saved in between are kept.
  bool commitChanges();
  void backUpBoundFile();
  QString elementPath(const QString& section, const QString& key, Mapping mapping) const;

  struct Change {
    QString path;  // the element, already mapped
    bool nested = false;
    std::optional<QString> text;  // empty: the element is deleted
  };
  static bool apply(Doc& doc, const Change& change);

  ErrorReporter& reporter_;
  std::unique_ptr<Doc> doc_;
  std::vector<Change> pending_;
  QString appName_;
  QString sectionName_;
  QString appPath_;
  bool enableSave_ = true;
  QString boundFile_;
  QString rememberedTime_;
  int rememberedAttributes_ = 0;
};

// Settings saved together: nothing reaches the file until the batch ends, and then the file is written
// once, so a failure part-way never leaves half of them, and saving is switched back on however it ends.
class SettingsBatch {
 public:
  explicit SettingsBatch(SettingsStore& store)
      : store_(store), wasEnabled_(store.enableSave()), unwinding_(std::uncaught_exceptions()) {
    store_.setEnableSave(false);
  }
  ~SettingsBatch();
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;

 private:
  SettingsStore& store_;
  bool wasEnabled_;
  int unwinding_;  // a batch left by an exception writes nothing
};

}  // namespace stelvan
