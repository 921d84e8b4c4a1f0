#pragma once
// A registry of keys and typed values, reached through a narrow backend.
// Outside Windows there is no system registry: FileRegistry keeps one of our
// own, a file per root. RegistryKey works over one key of any backend.

#include "core/Failure.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace stelvan {

class UserInterface;

// The predefined roots, by the handle values callers pass.
enum class RegistryRoot : quint32 { ClassesRoot = 0x80000000u, CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };

enum class RegistryType : int { None = 0, Text = 1, ExpandableText = 2, Binary = 3, Number = 4, MultiText = 7 };

struct RegistryValue {
  QString name;  // empty: the key's default value
  RegistryType type = RegistryType::Text;
  QString text;        // Text and ExpandableText
  QStringList texts;   // MultiText
  quint32 number = 0;  // Number
  QByteArray bytes;    // any other type
};

struct RegistryKeyInfo {
  int subkeys = 0;
  int values = 0;
};

class RegistryBackend {
 public:
  virtual ~RegistryBackend();
  // Opens the key, creating it and the keys above it when missing; empty when it cannot.
  virtual std::optional<RegistryKeyInfo> openKey(RegistryRoot root, const QString& path) = 0;
  // The key's values and subkeys in their stored order; names keep their spelling.
  virtual std::vector<RegistryValue> values(RegistryRoot root, const QString& path) = 0;
  virtual QStringList subkeys(RegistryRoot root, const QString& path) = 0;
  virtual bool setValue(RegistryRoot root, const QString& path, const RegistryValue& value) = 0;
  // Names compare without regard to case; false when there was nothing to delete.
  virtual bool deleteValue(RegistryRoot root, const QString& path, const QString& name) = 0;
  // Deletes a subkey; without recursion only a key that has no subkeys.
  virtual bool deleteKey(RegistryRoot root, const QString& parentPath, const QString& name, bool recursive) = 0;
};

// A registry kept in files, one per root, in a folder of the user's. Every
// change is made under a lock file, on the file as it is on disk at that
// moment, and written in one step, so two programs never lose each other's
// changes. A file that cannot be read is reported once and left as it is.
class FileRegistry final : public RegistryBackend {
 public:
  // ui: where an unreadable file is reported (may be null: the log only).
  explicit FileRegistry(QString folder, UserInterface* ui = nullptr);
  ~FileRegistry() override;
  QString fileOf(RegistryRoot root) const;

  std::optional<RegistryKeyInfo> openKey(RegistryRoot root, const QString& path) override;
  std::vector<RegistryValue> values(RegistryRoot root, const QString& path) override;
  QStringList subkeys(RegistryRoot root, const QString& path) override;
  bool setValue(RegistryRoot root, const QString& path, const RegistryValue& value) override;
  bool deleteValue(RegistryRoot root, const QString& path, const QString& name) override;
  bool deleteKey(RegistryRoot root, const QString& parentPath, const QString& name, bool recursive) override;

 private:
  struct Tree;
  std::optional<Tree> read(RegistryRoot root);
  bool change(RegistryRoot root, const std::function<bool(Tree&)>& edit);
  void reportUnreadable(const Failure& failure);

  QString folder_;
  UserInterface* ui_;
  QStringList reported_;
};

// One key of a registry: set the root and the key path, then read and write
// named values, list values and subkeys, and delete values or the key.
class RegistryKey {
 public:
  static constexpr int kNumbersAsText = 1;
  static constexpr int kMultiTextAsList = 2;
  static constexpr int kExpandReferences = 4;
  static constexpr int kShowErrors = 8;

  RegistryKey(RegistryBackend& backend, UserInterface& ui);
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  void setRoot(quint32 root);
  quint32 root() const { return static_cast<quint32>(root_); }
  void setKey(const QString& path);
  const QString& key() const { return key_; }
  void setOptions(int options);
  int options() const { return options_; }

  // An empty name is the key's default value. Empty when there is no such value.
  QVariant value(const QString& name = {});
  // Throws NumberedError 13 when the value cannot take the existing value's type.
  void setValue(const QString& name, const QVariant& value);
  // Name and value of every value, in stored order; empty when none.
  std::vector<std::pair<QString, QVariant>> allValues();
  QStringList allKeys();
  bool deleteValue(const QString& name = {});
  // Deletes the last component of the key path with its subkeys; the key becomes its parent.
  bool deleteKey();
  int valueCount();
  int keyCount();

 private:
  // The rights an operation asks for; a change reopens the key.
  enum class Access { None = 0, Read = 0x20019, Write = 0x2001F, All = 0xF003F };

  bool openKey();
  bool ensureOpen();
  void closeKey();
  void readValues();
  void report(const QString& message);
  QVariant cachedValue(const RegistryValue& stored) const;

  RegistryBackend& backend_;
  UserInterface& ui_;
  Access asked_ = Access::Read;
  Access opened_ = Access::None;
  RegistryRoot root_ = RegistryRoot::CurrentUser;
  int options_ = 0;
  QString key_;
  bool open_ = false;
  RegistryKeyInfo counts_;
  // Name and value, in enumeration order; names are looked up without regard to case.
  std::vector<std::pair<QString, QVariant>> cache_;
};

// The variable references of a text expanded ("%NAME%" by the variable's
// value); a reference to no variable stays as it is.
QString expandEnvironmentReferences(const QString& text);
// True when the text names an existing environment variable between two "%".
bool hasEnvironmentReference(const QString& text);

}  // namespace stelvan
