/*
 * Keeps a program's options in an XML file whose root is <Data>, with one element per section and
 * one below it per key. Reads go through readFileAsRequired, which reloads the pugixml document
 * only when the bound file's modification time or permissions have changed. A file that cannot be
 * read, or has the wrong shape, is copied to ".bak", reported and replaced by an empty one. Saves
 * and deletes edit the document in memory and queue a Change in pending_. commitChanges then
 * rereads the disk file under a lock, replays the queue onto it and writes it in one step, so
 * changes another program made in between are kept.
 */
#include "settings/SettingsStore.h"

#include "core/Failure.h"
#include "core/FileRead.h"
#include "settings/XmlNesting.h"

#include "core/AtomicFile.h"
#include "core/ErrorReporter.h"
#include "core/Tools.h"
#include "core/UserFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <sstream>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct SettingsStoreText {
  // Gives SettingsStoreText a static tr() that translates in the "SettingsStore" context.
  Q_DECLARE_TR_FUNCTIONS(SettingsStore)
};
}  // namespace

// The parsed file together with where and why parsing failed; line and linePos count from 1.
struct SettingsStore::Doc {
  pugi::xml_document xml;
  pugi::xml_parse_result result;
  bool parseError = true;  // an empty, never-loaded document counts as unreadable
  QString reason;
  qint64 line = 0;
  qint64 linePos = 0;
};

namespace {

const QString kRoot = QStringLiteral("Data");
// The content written wherever the settings file is missing.
const QByteArray kNewFile = "<?xml version=\"1.0\"?>\r\n<Data>\r\n</Data>\r\n";
// A value text that starts with this prefix is stored as a CDATA section holding the rest of the
// text (see apply).
const QString kCData = QStringLiteral("<![CDATA[");

// Turns a section or key name into an element name. An empty name becomes "F", a name starting
// with an ASCII digit gets the prefix "n", and one starting with a listed punctuation mark gets
// "F". Only the plain mapping lists '/' among the separators, so a nested name such as "A/B" stays
// two path components.
QString mapName(const QString& name, bool nested) {
  if (name.isEmpty()) return QStringLiteral("F");
  const QString prefixF = nested ? QStringLiteral(" ,\\-()?:!'#") : QStringLiteral(" ,\\/-()?:!'#");
  QString prefix;
  // QChar::isDigit also accepts non-ASCII digits; the check below 128 keeps the "n" prefix for '0'
  // to '9'.
  if (name[0].isDigit() && name[0].unicode() < 128)
    prefix = QStringLiteral("n");
  else if (prefixF.contains(name[0]))
    prefix = QStringLiteral("F");
  QString out =
      Tools::replaceChars(name, nested ? QStringLiteral(" ,\\") : QStringLiteral(" ,\\/"), QStringLiteral("-"));
  out = Tools::removeChars(out, QStringLiteral("()?:!'#"));
  return prefix + out;
}

// Whether a mapped name can stand as an element name: what the query language
// reads as a predicate or a union ("a[1]", "a|b") would be written as an
// element no reader accepts.
bool isElementName(QStringView name) {
  // A name starts with a letter or '_' and then holds only letters, digits, '_', '-' and '.'. So
  // ':' (a namespace prefix), '[' and '|' fail; "a[1]" is rejected at '['.
  auto nameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
  if (name.isEmpty() || !nameStart(name[0])) return false;
  for (QChar c : name)
    if (!nameStart(c) && !c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('.')) return false;
  return true;
}

// The element at a path, or an empty node. Throws SettingsPathError when the
// path is not one the query language accepts.
pugi::xml_node selectElement(pugi::xml_document& doc, const QString& path) {
  try {
    // The path is handed over as UTF-8; select_node yields the first match in document order, or
    // an empty node.
    const pugi::xpath_node found = doc.select_node(path.toUtf8().constData());
    return found.node();
  } catch (const pugi::xpath_exception& e) {
    throw SettingsPathError(std::string("Invalid settings path ") + path.toStdString() + ": " + e.what());
  }
}

// All text inside an element, joined, as a DOM's text property gives it.
QString elementText(const pugi::xml_node& node) {
  std::string text;
  // The walker adds the text of every PCDATA and CDATA node under the element, in document order.
  struct Collect : pugi::xml_tree_walker {
    std::string* out;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) *out += n.value();
      return true;
    }
  } walker;
  walker.out = &text;
  // traverse is a non-const member, so the const node is copied before walking.
  pugi::xml_node copy = node;
  copy.traverse(walker);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Times are kept to the second, so two changes within one second that leave the permissions alone
// look like no change.
QString fileTime(const QFileInfo& info) { return info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// What makes a well-formed file no settings file: another root, or nesting so deep
// that writing it back would take memory out of all proportion to the file.
QString settingsShapeFault(const pugi::xml_document& xml) {
  const pugi::xml_node root = xml.document_element();
  // A name longer than 80 characters is cut in the message; nesting is checked only once the root
  // is right.
  if (QString::fromUtf8(root.name()) != kRoot)
    return QStringLiteral("The root element is <%1>, not <Data>").arg(QString::fromUtf8(root.name()).left(80));
  return xmlNestingFault(root);
}

}  // namespace

SettingsStore::SettingsStore(ErrorReporter& reporter) : reporter_(reporter), doc_(std::make_unique<Doc>()) {
  // Only the folder is set here; appName_ also goes into fileName().
  appPath_ = Tools::componentFolder();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::elementName(const QString& inputText) { return mapName(inputText, false); }
QString SettingsStore::nestedElementPath(const QString& inputText) { return mapName(inputText, true); }

QString SettingsStore::fileName() const {
  // For example, folder "/cfg" and appName_ "Tool" give "/cfg/Tool.xml".
  return Tools::withTrailingSlash(appPath_) + appName_ + QStringLiteral(".xml");
}

// Booleans become "True"/"False", and floating values keep 15 significant digits, so 0.1 is
// written "0.1" and not with binary noise. Dates are written as yyyy-MM-dd, and any other type as
// its QVariant text.
QString SettingsStore::valueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate);
    default:
      return value.toString();
  }
}

// Section "Main" and key "Width" give "/Data/Main/Width". An empty key gives the section's own
// path. Each component must pass isElementName, or SettingsPathError names the offending setting.
QString SettingsStore::elementPath(const QString& section, const QString& key, Mapping mapping) const {
  const bool nested = mapping == Mapping::Nested;
  QString path = QLatin1Char('/') + mapName(kRoot, nested) + QLatin1Char('/') + mapName(section, nested);
  if (!key.isEmpty()) path += QLatin1Char('/') + mapName(key, nested);
  for (QStringView component : QStringView(path).split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (!isElementName(component))
      throw SettingsPathError(QStringLiteral("The settings name \"%1\" in section \"%2\" cannot be stored: a name "
                                             "holds letters, digits, '_', '-' and '.' only")
                                  .arg(key.isEmpty() ? section : key, section)
                                  .toStdString());
  return path;
}

// When the file is missing, the values remembered before are kept.
void SettingsStore::rememberFileState() {
  const QFileInfo info(boundFile_);
  if (!info.exists()) return;
  rememberedTime_ = fileTime(info);
  rememberedAttributes_ = static_cast<int>(QFile::permissions(boundFile_));
}

bool SettingsStore::fileStateChanged() const {
  const QFileInfo info(boundFile_);
  return fileTime(info) != rememberedTime_ || static_cast<int>(QFile::permissions(boundFile_)) != rememberedAttributes_;
}

void SettingsStore::clearReadFlags() {
  boundFile_.clear();
  rememberedTime_.clear();
  rememberedAttributes_ = 0;
}

// The first call binds boundFile_ and reads it. Later calls for the same name read again only
// after fileStateChanged. A different fileName(), after the name or folder changed, is read on
// every call without moving the binding. Returns false only when some other std::exception was
// caught; path errors pass through.
bool SettingsStore::readFileAsRequired() {
  try {
    const QString name = fileName();
    bool read = false;
    if (boundFile_.isEmpty()) {
      boundFile_ = name;
      rememberFileState();
      read = true;
    } else if (boundFile_ == name) {
      if (fileStateChanged()) {
        rememberFileState();
        read = true;
      }
    } else {
      read = true;  // a renamed store reads the new file without moving its binding
    }

    if (read) {
      auto fresh = std::make_unique<Doc>();
      // A settings file is a few kilobytes; a device, a pipe or a folder in its place is never read, and a
      // file far larger than settings ever are is set aside like a broken one.
      const Result<QByteArray> content = readRegularFile(name, kMostSettingsBytes);
      if (!content && QFileInfo(name).isFile()) {
        fresh->parseError = true;
        fresh->line = 1;
        fresh->linePos = 1;
        fresh->reason = content.failure().reason;
      } else if (!content && QFileInfo::exists(name)) {
        qCWarning(lcStelvan, "settings file not read: %s", qPrintable(content.failure().reason));
      }
      if (content) {
        const QByteArray& bytes = *content;
        fresh->result = fresh->xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                               pugi::parse_default | pugi::parse_declaration);
        // A parse that succeeds but yields no element (only a declaration, say) also counts as an
        // error.
        fresh->parseError = !fresh->result || !fresh->xml.document_element();
        const QString shapeFault = fresh->parseError ? QString() : settingsShapeFault(fresh->xml);
        if (!shapeFault.isEmpty()) {
          fresh->parseError = true;
          fresh->line = 1;
          fresh->linePos = 1;
          fresh->reason = shapeFault;
        } else if (fresh->parseError) {
          // With bytes "ab\ncd" and an error offset of 4, before is "ab\nc", so the line is 2 and
          // the position is 4 - 3 + 1 = 2. With no document element, the end of the file is used.
          const qint64 offset = fresh->result ? bytes.size() : fresh->result.offset;
          const QByteArray before = bytes.left(offset);
          fresh->line = before.count('\n') + 1;
          fresh->linePos = offset - (before.lastIndexOf('\n') + 1) + 1;
          fresh->reason =
              fresh->result ? QStringLiteral("No document element") : QString::fromUtf8(fresh->result.description());
        }
      }
      // The old document is dropped whether or not the new one parsed; pending_ is left alone.
      doc_ = std::move(fresh);

      if (doc_->parseError) {
        // A missing file is created quietly; only an existing, broken one is backed up and
        // reported.
        if (QFileInfo::exists(boundFile_)) {
          backUpBoundFile();
          const QString crlf = QStringLiteral("\r\n");
          reporter_.reportError(QStringLiteral("CXMLReg"), QStringLiteral("ReadFileAsRequired"),
                                crlf + crlf + QStringLiteral("XML error in file:  ") + crlf + name + crlf +
                                    QStringLiteral("Line:  ") + QString::number(doc_->line) + crlf +
                                    QStringLiteral("Line Pos: ") + QString::number(doc_->linePos) + crlf +
                                    QStringLiteral("Reason:  ") + doc_->reason + crlf +
                                    QStringLiteral("A copy of the file has been renamed as:") + crlf + boundFile_ +
                                    QStringLiteral(".bak"),
                                QVariant(true));
        }
        ensureFile();
      }
    }
    return true;
  } catch (const SettingsPathError&) {
    throw;
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "settings file not read: %s", e.what());
    return false;
  }
}

// The old backup is removed first because QFile::copy does not overwrite. The broken file is then
// removed so that ensureFile writes a fresh one.
void SettingsStore::backUpBoundFile() {
  const QString backup = boundFile_ + QStringLiteral(".bak");
  QFile::remove(backup);
  QFile::copy(boundFile_, backup);
  QFile::remove(boundFile_);
}

// Clearing the binding makes the next read bind afresh. Reading again happens only when the write
// actually produced the file, so a folder that cannot be written does not recurse forever; the doc
// then stays marked broken.
void SettingsStore::ensureFile() {
  if (QFileInfo::exists(boundFile_)) return;
  writeFileAtomically(boundFile_, kNewFile);
  clearReadFlags();
  // Guard against a folder we cannot write: without the file a second read
  // would only find it missing again.
  if (QFileInfo::exists(fileName()))
    readFileAsRequired();
  else
    boundFile_ = fileName();
}

// The result is the element's joined text as a QString, not a typed value. An empty or missing
// element, an empty key or an empty section (with no sectionName_) gives defaultValue. A stored
// empty text therefore reads the same as no setting.
QVariant SettingsStore::get(const QString& section, const QString& key, const QVariant& defaultValue, Mapping mapping) {
  QVariant result = defaultValue;
  if (key.isEmpty()) return result;
  const QString sect = section.isEmpty() ? sectionName_ : section;
  if (sect.isEmpty()) return result;
  try {
    readFileAsRequired();
    const QString path = elementPath(sect, key, mapping);
    if (!doc_->parseError) {
      const pugi::xml_node node = selectElement(doc_->xml, path);
      if (node) result = elementText(node);
    }
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "setting not read: %s", e.what());
    return result;
  }
  if (result.toString().isEmpty()) result = defaultValue;
  return result;
}

QVariant SettingsStore::getSetting(const QString& section, const QString& key, const QVariant& defaultValue) {
  return get(section, key, defaultValue, Mapping::Plain);
}

QVariant SettingsStore::getNestedSetting(const QString& section, const QString& key, const QVariant& defaultValue) {
  return get(section, key, defaultValue, Mapping::Nested);
}

void SettingsStore::save(const QString& section, const QString& key, const QVariant& value, Mapping mapping) {
  if (key.isEmpty()) return;
  const QString sect = section.isEmpty() ? sectionName_ : section;
  if (sect.isEmpty()) return;

  QString path;
  try {
    // A save before any read binds the file itself, so it never writes nowhere.
    if (boundFile_.isEmpty() || QFileInfo::exists(boundFile_)) {
      if (!readFileAsRequired()) {
        reporter_.reportError(QStringLiteral("CXMLReg"), QStringLiteral("SaveSetting"),
                              QStringLiteral("Parameter file, ") + boundFile_ +
                                  QStringLiteral(" was not readable.  A copy has been renamed as *.bak"),
                              QVariant(true));
        backUpBoundFile();
      }
    }
    ensureFile();
    path = elementPath(sect, key, mapping);
  } catch (const SettingsPathError&) {
    throw;
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "setting not saved: %s", e.what());
    return;
  }

  // A broken file is never written over. Remembering its state keeps the next call from reading it
  // again.
  if (doc_->parseError) {
    rememberFileState();
    return;
  }
  try {
    // A Change holds the element path, the mapping and the text; no text means delete the element.
    const Change change{path, mapping == Mapping::Nested, valueText(value)};
    // False means the element could not be made, so nothing is queued.
    if (!apply(*doc_, change)) return;
    pending_.push_back(change);
    // With saving turned off, changes wait in pending_ until saveFile or commitChanges writes
    // them.
    if (enableSave_) commitChanges();
    rememberFileState();
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "settings file not written: %s", e.what());
  }
}

// Removes the element for a text-less change; otherwise creates each missing path component under
// its parent and then sets the text. Returns false only when the element still cannot be found
// after creation.
bool SettingsStore::apply(Doc& doc, const Change& change) {
  pugi::xml_node element = selectElement(doc.xml, change.path);
  if (!change.text) {
    if (element) element.parent().remove_child(element);
    return true;
  }
  if (!element) {
    QString walked;
    for (const QString& component : change.path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
      // Components that passed isElementName come back from mapName unchanged, so the created
      // names match the path that is searched for.
      const QString mapped = mapName(component, change.nested);
      const QString next = walked + QLatin1Char('/') + component;
      if (!selectElement(doc.xml, next)) {
        // A missing first component is appended at document level; the shape check has already
        // made sure any existing root is <Data>.
        pugi::xml_node parent = walked.isEmpty() ? pugi::xml_node(doc.xml) : selectElement(doc.xml, walked);
        parent.append_child(mapped.toUtf8().constData());
      }
      walked += QLatin1Char('/') + mapped;
    }
    element = selectElement(doc.xml, change.path);
    if (!element) return false;
  }
  const QString& text = *change.text;
  // CDATA is appended after the existing children without clearing them, so elementText returns
  // both joined.
  if (text.startsWith(kCData)) {
    element.append_child(pugi::node_cdata).set_value(text.mid(kCData.size()).toUtf8().constData());
  } else {
    while (element.first_child()) element.remove_child(element.first_child());
    element.text().set(text.toUtf8().constData());
  }
  return true;
}

bool SettingsStore::commitChanges() {
  // A lock older than 30 seconds is treated as stale. The code waits up to 10 seconds and writes
  // even when the lock was not obtained.
  QLockFile lock(boundFile_ + QStringLiteral(".lock"));
  lock.setStaleLockTime(30000);
  if (!lock.tryLock(10000))
    qCWarning(lcStelvan, "settings file %s is locked by another program; writing anyway", qPrintable(boundFile_));
  // Read again under the lock: what another program saved since our read stays, ours goes on top.
  if (!pending_.empty()) {
    if (const Result<QByteArray> current = readRegularFile(boundFile_, kMostSettingsBytes)) {
      const QByteArray& bytes = *current;
      auto fresh = std::make_unique<Doc>();
      fresh->result = fresh->xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                             pugi::parse_default | pugi::parse_declaration);
      // The queue is replayed only onto a disk file that parses and has the right shape. Otherwise
      // the in-memory document is written as it is.
      if (fresh->result && fresh->xml.document_element() && settingsShapeFault(fresh->xml).isEmpty()) {
        fresh->parseError = false;
        bool applied = true;
        // apply comes first in the expression so every change is tried even after one fails; the
        // fresh document is used only when all succeeded.
        for (const Change& change : pending_) applied = apply(*fresh, change) && applied;
        if (applied) doc_ = std::move(fresh);
      }
    }
  }
  const bool written = writeDocument();
  // pending_ is kept after a failed write, so the next commit tries those changes again.
  if (written) pending_.clear();
  return written;
}

void SettingsStore::saveSetting(const QString& section, const QString& key, const QVariant& value) {
  save(section, key, value, Mapping::Plain);
}

void SettingsStore::saveNestedSetting(const QString& section, const QString& key, const QVariant& value) {
  save(section, key, value, Mapping::Nested);
}

void SettingsStore::deleteSetting(const QString& section, const QString& key) {
  try {
    const QString sect = section.isEmpty() ? sectionName_ : section;
    if (sect.isEmpty()) return;
    if (!readFileAsRequired()) return;
    // An empty key yields the section's path, so the whole section element is removed.
    const QString path = elementPath(sect, key, Mapping::Plain);
    if (doc_->parseError) {
      rememberFileState();
      return;
    }
    // Nothing is queued or written when there is nothing to remove.
    if (!selectElement(doc_->xml, path)) return;
    const Change change{path, false, std::nullopt};
    apply(*doc_, change);
    pending_.push_back(change);
    if (enableSave_) commitChanges();
    rememberFileState();
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "settings file not written: %s", e.what());
  }
}

QString SettingsStore::defaultFolder() { return UserFolders::configFolder(); }

SettingsBatch::~SettingsBatch() {
  store_.setEnableSave(wasEnabled_);
  // The earlier save flag is restored first. A save follows only when saving was on before and no
  // exception has begun unwinding since unwinding_ was recorded.
  if (wasEnabled_ && std::uncaught_exceptions() == unwinding_)
    ignoringFailure("saveFile", [this] { store_.saveFile(); });
}

void SettingsStore::saveFile() {
  if (boundFile_.isEmpty()) return;
  // This commits even with an empty queue, writing the in-memory document as it stands.
  commitChanges();
  rememberFileState();
}

bool SettingsStore::writeDocument() {
  // The file is written as UTF-8 whatever it was read as; its declaration says so.
  if (pugi::xml_node declaration = doc_->xml.first_child();
      declaration.type() == pugi::node_declaration && declaration.attribute("encoding"))
    declaration.attribute("encoding").set_value("UTF-8");
  std::ostringstream out;
  doc_->xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string text = out.str();
  // A file that would not read back is never put in place of one that does.
  pugi::xml_document check;
  // The text is parsed again with default flags before it may replace the file.
  if (!check.load_buffer(text.data(), text.size())) {
    qCWarning(lcStelvan, "settings file %s not written: the new text would not read back", qPrintable(boundFile_));
    return false;
  }
  // replaceFileContent returns an empty text on success, or the reason it failed.
  const QString why = replaceFileContent(boundFile_, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  if (why.isEmpty()) {
    unsavedReported_.clear();
    return true;
  }
  // A read-only file or folder: the user is told once, not at every option, and not never.
  if (unsavedReported_ != boundFile_) {
    unsavedReported_ = boundFile_;
    const QString message = SettingsStoreText::tr("Options cannot be saved to %1: %2").arg(boundFile_, why);
    qCWarning(lcStelvan, "%s", qPrintable(message));
    // Logged always; the reporter shows it in a box too when the host asked for errors to be shown.
    reporter_.reportError(QStringLiteral("CXMLReg"), QStringLiteral("SaveFile"), message, QVariant(false));
  }
  return false;
}

}  // namespace stelvan
