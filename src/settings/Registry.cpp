/*
 * Keeps a tree of keys and typed values in one XML file per root, named after the root, inside a
 * given folder. FileRegistry reads the file afresh for every query and makes each change under a
 * lock file: it reads the file again, edits the pugixml tree, then writes the whole file
 * atomically. An unreadable file is logged, shown to the user once per file, and left unwritten.
 * RegistryKey works on any RegistryBackend and remembers one root and key path. It opens the key
 * on demand, caches the key's values as QVariant, and drops that cache after each write, so the
 * next read asks the backend again.
 */
#include "settings/Registry.h"

#include "core/AtomicFile.h"
#include "core/ErrorReporter.h"
#include "core/FileRead.h"
#include "core/UserFolders.h"
#include "core/UserInterface.h"
#include "settings/XmlNesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <sstream>

extern char** environ;

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct RegistryText {
  Q_DECLARE_TR_FUNCTIONS(Registry)
};
}  // namespace
namespace {

// The name returned for each root is also the XML file's base name. CurrentUser's name also serves
// as the fallback for any other value.
QString rootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot:
      return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::LocalMachine:
      return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::CurrentUser:
      break;
  }
  return QStringLiteral("HKEY_CURRENT_USER");
}

// Parts are split at backslashes and empty ones are dropped, so leading, trailing or doubled
// backslashes name the same key.
QStringList pathParts(const QString& path) { return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

// Key and value names match case-insensitively, and the first match in document order wins.
bool sameName(const QString& a, const char* b) { return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0; }

pugi::xml_node childKey(pugi::xml_node key, const QString& name) {
  for (pugi::xml_node k : key.children("key"))
    if (sameName(name, k.attribute("name").value())) return k;
  return {};
}

pugi::xml_node childValue(pugi::xml_node key, const QString& name) {
  for (pugi::xml_node v : key.children("value"))
    if (sameName(name, v.attribute("name").value())) return v;
  return {};
}

// A missing type attribute reads as 1. Text types take the node's text, Number takes its unsigned
// value, MultiText takes one <s> child per string, and every other type takes hex-encoded bytes.
RegistryValue readValue(pugi::xml_node node) {
  RegistryValue v;
  v.name = QString::fromUtf8(node.attribute("name").value());
  v.type = static_cast<RegistryType>(node.attribute("type").as_int(1));
  switch (v.type) {
    case RegistryType::Text:
    case RegistryType::ExpandableText:
      v.text = QString::fromUtf8(node.text().get());
      break;
    case RegistryType::Number:
      v.number = node.text().as_uint();
      break;
    case RegistryType::MultiText:
      for (pugi::xml_node s : node.children("s")) v.texts << QString::fromUtf8(s.text().get());
      break;
    default:
      v.bytes = QByteArray::fromHex(node.text().get());
      break;
  }
  return v;
}

void writeValue(pugi::xml_node node, const RegistryValue& v) {
  // Old children are removed first, so a value that changes type (from MultiText, say) leaves no
  // stale <s> elements or text.
  node.remove_children();
  node.attribute("type").set_value(static_cast<int>(v.type));
  const auto text = [&node](const QString& t) { node.text().set(t.toUtf8().constData()); };
  switch (v.type) {
    case RegistryType::Text:
    case RegistryType::ExpandableText:
      text(v.text);
      break;
    case RegistryType::Number:
      node.text().set(v.number);
      break;
    case RegistryType::MultiText:
      for (const QString& s : v.texts) node.append_child("s").text().set(s.toUtf8().constData());
      break;
    default:
      text(QString::fromLatin1(v.bytes.toHex()));
      break;
  }
}

// The environment's entries in their own order, as "NAME" and value.
std::vector<std::pair<QString, QString>> environmentEntries() {
  std::vector<std::pair<QString, QString>> out;
  // An entry with no '=' or with an empty name (eq == 0) is skipped.
  for (char** e = environ; e && *e; ++e) {
    const QString entry = QString::fromLocal8Bit(*e);
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    if (eq > 0) out.emplace_back(entry.left(eq), entry.mid(eq + 1));
  }
  return out;
}

}  // namespace

RegistryBackend::~RegistryBackend() = default;

// ---------------------------------------------------------------------------

struct FileRegistry::Tree {
  pugi::xml_document xml;
  pugi::xml_node top() { return xml.child("registry"); }
  // The key at the path; created on the way when create is true.
  pugi::xml_node find(const QString& path, bool create) {
    pugi::xml_node key = top();
    for (const QString& part : pathParts(path)) {
      pugi::xml_node next = childKey(key, part);
      if (!next) {
        if (!create) return {};
        next = key.append_child("key");
        next.append_attribute("name").set_value(part.toUtf8().constData());
      }
      key = next;
    }
    return key;
  }
};

FileRegistry::FileRegistry(QString folder, UserInterface* ui) : folder_(std::move(folder)), ui_(ui) {}
FileRegistry::~FileRegistry() = default;

// For example, folder /cfg with LocalMachine gives /cfg/HKEY_LOCAL_MACHINE.xml.
QString FileRegistry::fileOf(RegistryRoot root) const {
  return folder_ + QLatin1Char('/') + rootName(root) + QStringLiteral(".xml");
}

// Every failure is logged, but the message box appears only the first time for each file during
// this object's life.
void FileRegistry::reportUnreadable(const Failure& failure) {
  qCWarning(lcStelvan, "%s", qPrintable(failure.reason));
  if (reported_.contains(failure.file)) return;
  reported_ << failure.file;
  if (ui_) ui_->message({failure.reason, RegistryText::tr("Registry Error"), MsgIcon::Exclamation, MsgButtons::Ok});
}

std::optional<FileRegistry::Tree> FileRegistry::read(RegistryRoot root) {
  std::optional<Tree> tree(std::in_place);
  const QString file = fileOf(root);
  // A missing file reads as an empty registry. A symlink with a missing target does not; it goes
  // on to be read and fails.
  if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
    tree->xml.append_child("registry");
    return tree;
  }
  QString why;
  if (const Result<QByteArray> bytes = readRegularFile(file, kMostSettingsBytes); !bytes) {
    // Drops the first file.size() + 2 characters of the failure's reason, because the message
    // below names the file itself.
    why = bytes.failure().reason.mid(file.size() + 2);
  } else {
    const pugi::xml_parse_result parsed = tree->xml.load_buffer(bytes->constData(), static_cast<size_t>(bytes->size()));
    if (!parsed)
      why = QString::fromUtf8(parsed.description());
    else if (!tree->top())
      why = RegistryText::tr("it holds no registry");
    else
      why = xmlNestingFault(tree->xml.document_element());
  }
  // why stays empty only when the bytes were read, parsed, hold a registry element and
  // xmlNestingFault returned nothing.
  if (why.isEmpty()) return tree;
  Failure failure;
  failure.file = file;
  failure.reason =
      RegistryText::tr(
          "The registry file %1 cannot be read (%2). It is left as it is, and its keys cannot be used until it "
          "is mended.")
          .arg(file, why);
  reportUnreadable(failure);
  // With no tree, callers read nothing and change() writes nothing, so the broken file stays as it
  // is.
  return std::nullopt;
}

bool FileRegistry::change(RegistryRoot root, const std::function<bool(Tree&)>& edit) {
  if (!UserFolders::makeFolders(folder_)) return false;
  const QString file = fileOf(root);
  QLockFile lock(file + QStringLiteral(".lock"));
  // A lock older than 30 seconds is treated as stale, so an abandoned lock cannot block changes
  // for good. If the lock still cannot be taken, nothing changes.
  lock.setStaleLockTime(30000);
  if (!lock.lock()) return false;
  // Read again under the lock: what another program wrote since is kept.
  std::optional<Tree> tree = read(root);
  // An edit that returns false means there is nothing to do, and the file is not rewritten.
  if (!tree || !edit(*tree)) return false;
  std::ostringstream out;
  tree->xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return writeFileAtomically(file, QByteArray::fromStdString(out.str()));
}

// A missing key is created on disk first, and the file is then read again so the counts come from
// what was written.
std::optional<RegistryKeyInfo> FileRegistry::openKey(RegistryRoot root, const QString& path) {
  std::optional<Tree> tree = read(root);
  if (!tree) return std::nullopt;
  pugi::xml_node key = tree->find(path, false);
  if (!key) {
    if (!change(root, [&path](Tree& t) { return static_cast<bool>(t.find(path, true)); })) return std::nullopt;
    tree = read(root);
    if (!tree) return std::nullopt;
    key = tree->find(path, false);
    if (!key) return std::nullopt;
  }
  RegistryKeyInfo info;
  // Counts direct children only: subkeys and values one level down.
  for ([[maybe_unused]] pugi::xml_node k : key.children("key")) ++info.subkeys;
  for ([[maybe_unused]] pugi::xml_node v : key.children("value")) ++info.values;
  return info;
}

std::vector<RegistryValue> FileRegistry::values(RegistryRoot root, const QString& path) {
  std::vector<RegistryValue> out;
  std::optional<Tree> tree = read(root);
  if (!tree) return out;
  // A missing key gives a null node whose children are empty, so the result is an empty list.
  for (pugi::xml_node v : tree->find(path, false).children("value")) out.push_back(readValue(v));
  return out;
}

QStringList FileRegistry::subkeys(RegistryRoot root, const QString& path) {
  QStringList out;
  std::optional<Tree> tree = read(root);
  if (!tree) return out;
  for (pugi::xml_node k : tree->find(path, false).children("key"))
    out << QString::fromUtf8(k.attribute("name").value());
  return out;
}

bool FileRegistry::setValue(RegistryRoot root, const QString& path, const RegistryValue& value) {
  // The key and the value are created when missing. A value whose name matches in any case is
  // overwritten and keeps its stored name.
  return change(root, [&](Tree& t) {
    pugi::xml_node key = t.find(path, true);
    pugi::xml_node node = childValue(key, value.name);
    if (!node) {
      node = key.append_child("value");
      node.append_attribute("name").set_value(value.name.toUtf8().constData());
      // The type attribute is added empty here and filled in by writeValue.
      node.append_attribute("type");
    }
    writeValue(node, value);
    return true;
  });
}

bool FileRegistry::deleteValue(RegistryRoot root, const QString& path, const QString& name) {
  return change(root, [&](Tree& t) {
    pugi::xml_node key = t.find(path, false);
    pugi::xml_node node = key ? childValue(key, name) : pugi::xml_node();
    // Returns false when the key or the value is missing, which also skips the write.
    return node && key.remove_child(node);
  });
}

bool FileRegistry::deleteKey(RegistryRoot root, const QString& parentPath, const QString& name, bool recursive) {
  return change(root, [&](Tree& t) {
    pugi::xml_node parent = t.find(parentPath, false);
    pugi::xml_node key = parent ? childKey(parent, name) : pugi::xml_node();
    // Without recursive, a key that has subkeys is refused; having values alone does not block the
    // delete.
    if (!key || (!recursive && key.child("key"))) return false;
    return parent.remove_child(key);
  });
}

// ---------------------------------------------------------------------------

QString expandEnvironmentReferences(const QString& text) {
  QString out;
  qsizetype i = 0;
  const auto entries = environmentEntries();
  // Walks pairs of '%'. With HOME set, "%HOME%/x" becomes HOME's value followed by "/x". With
  // "a%b%c" and no variable b, "a%b" is copied, the search restarts at the second '%', finds no
  // closing one, and the text stays "a%b%c". Names match case-insensitively, and "%%" has an empty
  // name that never matches.
  while (i < text.size()) {
    const qsizetype open = text.indexOf(QLatin1Char('%'), i);
    const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('%'), open + 1);
    if (close < 0) break;
    const QString name = text.mid(open + 1, close - open - 1);
    const auto found = std::find_if(entries.begin(), entries.end(), [&name](const auto& e) {
      return !name.isEmpty() && e.first.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == entries.end()) {
      // Not a reference: the first "%" stays and the search goes on from the second.
      out += text.mid(i, close - i);
      i = close;
      continue;
    }
    out += text.mid(i, open - i) + found->second;
    i = close + 1;
  }
  return out + text.mid(i);
}

bool hasEnvironmentReference(const QString& text) {
  const qsizetype first = text.indexOf(QLatin1Char('%'));
  if (first < 0 || text.indexOf(QLatin1Char('%'), first + 1) < 0) return false;
  const auto entries = environmentEntries();
  // Only the first 100 environment entries are tried, in environ order.
  const size_t searched = std::min<size_t>(entries.size(), 100);
  for (size_t e = 0; e < searched; ++e)
    if (text.contains(QLatin1Char('%') + entries[e].first + QLatin1Char('%'), Qt::CaseInsensitive)) return true;
  return false;
}

RegistryKey::RegistryKey(RegistryBackend& backend, UserInterface& ui) : backend_(backend), ui_(ui) {}

void RegistryKey::report(const QString& message) {
  // Messages appear only when kShowErrors is set; otherwise failures are silent here.
  if (options_ & kShowErrors)
    ui_.message({message, RegistryText::tr("Registry Error"), MsgIcon::Exclamation, MsgButtons::Ok});
}

void RegistryKey::closeKey() {
  open_ = false;
  opened_ = Access::None;
}

bool RegistryKey::openKey() {
  // Reopening always refreshes the counts and drops the cache, even for the same key.
  closeKey();
  const auto info = backend_.openKey(root_, key_);
  if (!info) return false;
  counts_ = *info;
  cache_.clear();
  open_ = true;
  opened_ = asked_;
  return true;
}

bool RegistryKey::ensureOpen() {
  if (key_.isEmpty()) {
    report(RegistryText::tr("No Key name specified!"));
    return false;
  }
  // A key opened for a different access than the one now asked is closed and opened again.
  if (open_ && opened_ != asked_) closeKey();
  if (!open_ && !openKey()) {
    report(RegistryText::tr("Could not open Registry Key!"));
    return false;
  }
  return true;
}

void RegistryKey::setRoot(quint32 root) {
  // A value outside the ClassesRoot..LocalMachine range falls back to CurrentUser. The key is
  // reopened only when the root actually changes and a key path is set.
  RegistryRoot r = RegistryRoot::CurrentUser;
  if (root >= static_cast<quint32>(RegistryRoot::ClassesRoot) &&
      root <= static_cast<quint32>(RegistryRoot::LocalMachine))
    r = static_cast<RegistryRoot>(root);
  if (r == root_) return;
  root_ = r;
  if (!key_.isEmpty()) openKey();
}

void RegistryKey::setKey(const QString& path) {
  // An empty path is ignored. The first path is only stored, and opening waits for first use; a
  // later, different path (compared case-insensitively) reopens at once.
  if (path.isEmpty()) return;
  if (key_.isEmpty()) {
    key_ = path;
    return;
  }
  if (path.compare(key_, Qt::CaseInsensitive) == 0) return;
  key_ = path;
  openKey();
}

void RegistryKey::setOptions(int options) {
  // A value outside 0..15 is ignored, and the old options stay.
  if (options >= 0 && options <= 15) options_ = options;
}

QVariant RegistryKey::cachedValue(const RegistryValue& stored) const {
  switch (stored.type) {
    case RegistryType::Text:
      // The text is cut at its first NUL character.
      return stored.text.section(QChar(0), 0, 0);
    case RegistryType::ExpandableText: {
      const QString text = stored.text.section(QChar(0), 0, 0);
      return (options_ & kExpandReferences) ? expandEnvironmentReferences(text) : text;
    }
    case RegistryType::Number:
      // The number is returned as signed, so a stored 4294967295 reads as -1.
      return static_cast<qint32>(stored.number);
    case RegistryType::MultiText:
      if (options_ & kMultiTextAsList) return stored.texts;
      // Without kMultiTextAsList, the strings come back as one string separated by NUL characters.
      return stored.texts.join(QChar(0));
    default:
      return QStringLiteral("(unsupported data format)");
  }
}

void RegistryKey::readValues() {
  asked_ = Access::Read;
  // When there are no values the cache stays empty, so value() calls this again each time.
  if (!ensureOpen() || counts_.values == 0) return;
  cache_.clear();
  for (const RegistryValue& stored : backend_.values(root_, key_)) {
    cache_.emplace_back(stored.name, cachedValue(stored));
  }
}

QVariant RegistryKey::value(const QString& name) {
  if (cache_.empty()) readValues();
  const auto at = std::find_if(cache_.begin(), cache_.end(), [&name](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
  return at == cache_.end() ? QVariant() : at->second;
}

void RegistryKey::setValue(const QString& name, const QVariant& given) {
  if (!given.isValid() || given.isNull()) return;
  asked_ = Access::Write;
  if (!ensureOpen()) return;

  QVariant v = given;
  std::optional<RegistryType> existing;
  // An existing value with the same name keeps its type. Text types take the string form, Number
  // needs text that parses as an integer or throws kTypeMismatch, and unsupported types are left
  // untouched.
  for (const RegistryValue& stored : backend_.values(root_, key_))
    if (stored.name.compare(name, Qt::CaseInsensitive) == 0) existing = stored.type;
  if (existing) {
    switch (*existing) {
      case RegistryType::Text:
      case RegistryType::ExpandableText:
        v = v.toString();
        break;
      case RegistryType::Number: {
        bool ok = false;
        const qint32 n = v.toString().trimmed().toInt(&ok);
        if (!ok) throw NumberedError(kTypeMismatch, QStringLiteral("Type mismatch"));
        v = n;
        break;
      }
      case RegistryType::MultiText:
        break;
      default:
        report(RegistryText::tr("Existing value has unsupported data type and will not be overwritten"));
        return;
    }
  }
  const int type = v.typeId();
  const bool numeric = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::Short ||
                       type == QMetaType::UShort || type == QMetaType::LongLong || type == QMetaType::Double ||
                       type == QMetaType::Float;
  // With kNumbersAsText, numeric variants become text, and a value with an empty name is always
  // written as text.
  if (((options_ & kNumbersAsText) && numeric) || name.isEmpty()) v = v.toString();

  RegistryValue out;
  out.name = name;
  // Lists become MultiText. Int and Short become Number and keep their 32-bit pattern, so -1 is
  // stored as 4294967295. A string that names an environment variable between '%' signs becomes
  // ExpandableText. Everything else, doubles included, becomes Text, with booleans written as True
  // or False.
  if (v.typeId() == QMetaType::QStringList || v.typeId() == QMetaType::QVariantList) {
    out.type = RegistryType::MultiText;
    for (const QVariant& element : v.toList()) out.texts << element.toString();
  } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Short) {
    out.type = RegistryType::Number;
    out.number = static_cast<quint32>(v.toInt());
  } else if (v.typeId() == QMetaType::QString) {
    out.text = v.toString();
    out.type = hasEnvironmentReference(out.text) ? RegistryType::ExpandableText : RegistryType::Text;
  } else {
    out.type = RegistryType::Text;
    out.text =
        v.typeId() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("True") : QStringLiteral("False")) : v.toString();
  }
  // The registry's own answer to a write is not the caller's concern; the count read again tells.
  if (!backend_.setValue(root_, key_, out)) qCWarning(lcStelvan, "registry value %s not written", qPrintable(name));
  // The counts are refreshed even when the write failed, and the cache is dropped so the next read
  // sees the file.
  if (const auto info = backend_.openKey(root_, key_)) counts_ = *info;
  cache_.clear();
}

std::vector<std::pair<QString, QVariant>> RegistryKey::allValues() {
  asked_ = Access::Read;
  if (!ensureOpen() || counts_.values == 0) return {};
  if (cache_.empty()) readValues();
  return cache_;
}

QStringList RegistryKey::allKeys() {
  asked_ = Access::Read;
  if (!ensureOpen() || counts_.subkeys == 0) return {};
  return backend_.subkeys(root_, key_);
}

bool RegistryKey::deleteValue(const QString& name) {
  // Deleting asks for All access, so a key opened only for reading is opened again first.
  asked_ = Access::All;
  if (!ensureOpen()) return false;
  if (!backend_.deleteValue(root_, key_, name)) return false;
  if (const auto info = backend_.openKey(root_, key_)) counts_ = *info;
  cache_.clear();
  return true;
}

bool RegistryKey::deleteKey() {
  if (key_.isEmpty()) {
    report(RegistryText::tr("No Key name specified!"));
    return false;
  }
  // The path is split at its last backslash. For A\B\C, the parent A\B becomes this object's key,
  // and C is removed along with everything under it. A path with no backslash, or one ending in a
  // backslash, deletes nothing.
  const qsizetype last = key_.lastIndexOf(QLatin1Char('\\'));
  if (last < 0 || last == key_.size() - 1) return false;
  const QString child = key_.mid(last + 1);
  key_ = key_.left(last);
  asked_ = Access::All;
  if (!openKey()) {
    report(RegistryText::tr("Could not open Registry Key!"));
    return false;
  }
  if (!backend_.deleteKey(root_, key_, child, true)) return false;
  if (const auto info = backend_.openKey(root_, key_)) counts_ = *info;
  cache_.clear();
  return true;
}

int RegistryKey::valueCount() {
  // ensureOpen opens the key first if needed; the count is the one taken at the last open or
  // write.
  if (!ensureOpen()) return 0;
  return counts_.values;
}

int RegistryKey::keyCount() {
  if (!ensureOpen()) return 0;
  return counts_.subkeys;
}

}  // namespace stelvan
