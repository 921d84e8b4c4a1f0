/*
 * Keeps the user's own label stocks in an XML file, a Data element holding one Label element per
 * stock, each with an Id key made of "u" and one character. readUserStocks reads the file into
 * stocks. saveUserStock and deleteUserStock each take a SharedFileLock, load, change the document
 * and replace the whole file, so two writers do not drop each other's changes. checkOwnStock turns
 * away unusable stocks before saving, and typeOf and userStockItem give the line a stock shows in
 * the list.
 */
#include "labels/UserStocks.h"

#include "core/AtomicFile.h"
#include "core/FileRead.h"
#include "core/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <sstream>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct UserStocksText {
  Q_DECLARE_TR_FUNCTIONS(UserStocks)
};
}  // namespace
namespace {

// Catalogue numbers are written in inches with a decimal point, whatever the locale.
std::string inches(Length l) { return QString::number(l.toInches(), 'g', 8).toStdString(); }

// A missing child element yields empty text.
QString text(const pugi::xml_node& label, const char* name) {
  return QString::fromUtf8(label.child(name).text().get()).trimmed();
}

// Each character makes one key, "u" followed by it, so there are 35 keys at most.
const char kKeyCharacters[] = "123456789abcdefghijklmnopqrstuvwxyz";

// Far more than the 35 stocks a user's keys allow take.
constexpr qint64 kMostStocksBytes = 16 * 1024 * 1024;

// A file that does not exist yet loads as an empty document; the Data root added below lets the
// first save create the file.
Result<pugi::xml_document*> load(const QString& file, pugi::xml_document& xml) {
  if (QFile::exists(file)) {
    const Result<QByteArray> read = readRegularFile(file, kMostStocksBytes);
    if (!read)
      return Failure::because(UserStocksText::tr("Your stocks could not be read: %1").arg(read.failure().reason), file);
    const QByteArray& bytes = *read;
    const pugi::xml_parse_result parsed = xml.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!parsed)
      return Failure::because(UserStocksText::tr("Your stocks in %1 could not be read: %2")
                                  .arg(file, QString::fromUtf8(parsed.description())),
                              file);
  }
  if (!xml.child("Data")) xml.append_child("Data");
  return &xml;
}

Outcome store(const QString& file, const pugi::xml_document& xml) {
  std::ostringstream out;
  // Written as indented UTF-8, then swapped in whole; a linked file is refused.
  xml.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const QString why = replaceFileContent(file, QByteArray::fromStdString(out.str()), Links::Refused);
  if (why.isEmpty()) return std::nullopt;
  return Failure::because(UserStocksText::tr("Your stocks could not be saved in %1: %2").arg(file, why), file);
}

Failure lockedOut(const QString& file, const SharedFileLock& lock) {
  return Failure::because(UserStocksText::tr("Your stocks in %1 could not be saved: %2").arg(file, lock.errorString()),
                          file);
}

}  // namespace

// The list line's description; a stock on A4 says so first, as the shipped catalogue does.
QString typeOf(const UserStock& stock) {
  const QString description = stock.description.trimmed();
  // Trimmed again, so a stock on A4 with no description reads just "A4".
  return stock.a4 ? (QStringLiteral("A4 ") + description).trimmed() : description;
}

Outcome checkOwnStock(const UserStock& stock) {
  // Failures here carry no file, as the stock is checked before any file is touched.
  auto refuse = [](const QString& why) { return Failure::because(why); };
  if (stock.brand.trimmed().isEmpty() && stock.number.trimmed().isEmpty())
    return refuse(UserStocksText::tr("Give the stock a maker or a number, so it can be found."));
  const LabelGeometry& g = stock.geometry;
  // Labels that overlap are no sheet anyone makes: the pitch is the label and the gap after it.
  if (g.across > 1 && g.width > g.acrossPitch)
    return refuse(
        UserStocksText::tr("The labels are wider (%L1 in) than the across pitch (%L2 in): they would overlap.")
            .arg(g.width.toInches())
            .arg(g.acrossPitch.toInches()));
  // Only checked with more than one row, because a single row never uses the down pitch; the same
  // holds across for the columns.
  if (g.down > 1 && g.height > g.downPitch)
    return refuse(UserStocksText::tr("The labels are taller (%L1 in) than the down pitch (%L2 in): they would overlap.")
                      .arg(g.height.toInches())
                      .arg(g.downPitch.toInches()));
  UserStock keyed = stock;
  // A stock not yet saved has no key, so a placeholder stands in to build the list line that
  // checkStock reads.
  if (keyed.key.isEmpty()) keyed.key = QStringLiteral("u?");
  return checkStock(g, userStockItem(keyed), paperOf(stock));
}

PaperSize paperOf(const UserStock& stock) { return stock.a4 ? a4Paper() : letterPaper(); }

QString userStockItem(const UserStock& stock) {
  // The list line carries six significant digits, while the file keeps eight.
  auto number = [](Length l) { return QString::number(l.toInches(), 'g', 6); };
  return formatLabelItem(stock.key, stock.brand, stock.number, number(stock.geometry.width),
                         number(stock.geometry.height), QString::number(stock.geometry.across), typeOf(stock));
}

Result<QList<UserStock>> readUserStocks(const QString& file) {
  pugi::xml_document xml;
  if (const Result<pugi::xml_document*> loaded = load(file, xml); !loaded) return loaded.failure();
  QList<UserStock> stocks;
  for (const pugi::xml_node& label : xml.child("Data").children("Label")) {
    UserStock s;
    s.key = text(label, "Id");
    // Only entries keyed as the user's are read; others in the file are passed over.
    if (!LabelCatalogue::isUserKey(s.key)) continue;
    s.brand = text(label, "Brand");
    s.number = text(label, "Number");
    s.description = text(label, "Type");
    // The reverse of typeOf: "A4 Address" reads back as an A4 stock with the description
    // "Address".
    if (s.description.startsWith(QLatin1String("A4"))) {
      s.a4 = true;
      s.description = s.description.mid(2).trimmed();
    }
    LabelGeometry& g = s.geometry;
    // A length that does not parse reads as an empty Length instead of failing the whole file.
    auto length = [&label](const char* name) { return Length::parseInches(text(label, name)).value_or(Length()); };
    g.width = length("Width");
    g.height = length("Height");
    g.acrossPitch = length("HPitch");
    g.downPitch = length("VPitch");
    g.sideMargin = length("SMargin");
    g.topMargin = length("TMargin");
    // A count that is not a number reads as 0.
    g.across = text(label, "NumAcross").toInt();
    g.down = text(label, "NumDown").toInt();
    stocks.push_back(s);
  }
  return stocks;
}

Result<QString> saveUserStock(const QString& file, const UserStock& stock) {
  UserStock saved = stock;
  // Two programs saving a stock at once each keep the other's: the file is read and written under one lock.
  UserFolders::makeFolders(QFileInfo(file).absolutePath());
  const SharedFileLock lock(file);
  if (!lock.held()) return lockedOut(file, lock);
  pugi::xml_document xml;
  if (const Result<pugi::xml_document*> loaded = load(file, xml); !loaded) return loaded.failure();
  pugi::xml_node data = xml.child("Data");
  // With u1 and u2 taken, the new stock gets u3; the search stops at the first free key.
  if (saved.key.isEmpty()) {
    // The first "u" key no stock of the user's has.
    for (const char* c = kKeyCharacters; *c && saved.key.isEmpty(); ++c) {
      const QString key = QStringLiteral("u") + QLatin1Char(*c);
      bool taken = false;
      for (const pugi::xml_node& label : data.children("Label")) taken = taken || text(label, "Id") == key;
      if (!taken) saved.key = key;
    }
    // Every one of the 35 keys is in use.
    if (saved.key.isEmpty())
      return Failure::because(
          UserStocksText::tr("You have %1 stocks of your own, as many as there can be: delete one first")
              .arg(static_cast<int>(sizeof kKeyCharacters) - 1),
          file);
  }
  // A key the caller gave is checked too, so a shipped stock cannot be overwritten.
  if (!LabelCatalogue::isUserKey(saved.key))
    return Failure::because(UserStocksText::tr("%1 is a shipped stock's key, not one of yours").arg(saved.key), file);
  // Checked only once the key is final, so the list line checkStock sees carries the real key.
  if (const Outcome bad = checkOwnStock(saved); !bad) return *bad;

  pugi::xml_node label;
  for (pugi::xml_node l : data.children("Label"))
    if (text(l, "Id") == saved.key) label = l;
  if (!label) label = data.append_child("Label");
  // The entry is rebuilt from nothing, so any child element this code does not write is dropped.
  label.remove_children();
  auto put = [&label](const char* name, const std::string& value) {
    label.append_child(name).text().set(value.c_str());
  };
  const LabelGeometry& g = saved.geometry;
  put("Id", saved.key.toStdString());
  put("Brand", saved.brand.trimmed().toStdString());
  put("Number", saved.number.trimmed().toStdString());
  put("Width", inches(g.width));
  put("Height", inches(g.height));
  put("NumAcross", std::to_string(g.across));
  put("NumDown", std::to_string(g.down));
  put("HPitch", inches(g.acrossPitch));
  put("VPitch", inches(g.downPitch));
  put("SMargin", inches(g.sideMargin));
  put("TMargin", inches(g.topMargin));
  put("Type", typeOf(saved).toStdString());
  if (const Outcome failed = store(file, xml); !failed) return *failed;
  // The saved key is returned so a caller that passed none learns the key it was given.
  return saved.key;
}

Outcome deleteUserStock(const QString& file, const QString& key) {
  // Unlike saving, no folder is made: a missing file loads empty and the key is reported as not
  // found.
  const SharedFileLock lock(file);
  if (!lock.held()) return lockedOut(file, lock);
  pugi::xml_document xml;
  if (const Result<pugi::xml_document*> loaded = load(file, xml); !loaded) return loaded.failure();
  pugi::xml_node data = xml.child("Data");
  for (pugi::xml_node label : data.children("Label"))
    if (text(label, "Id") == key) {
      data.remove_child(label);
      // Only the first entry with that key is removed.
      return store(file, xml);
    }
  // The file is left as it was when no entry has the key.
  return Failure::because(UserStocksText::tr("There is no stock of yours with the key %1").arg(key), file);
}

}  // namespace stelvan
