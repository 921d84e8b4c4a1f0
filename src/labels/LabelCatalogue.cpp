/*
 * Reads the shipped label-stock catalogue, and optionally a user file, into one pugixml document
 * held by Doc. The user file's stocks are appended after the shipped ones. List lines, sheet
 * counts and geometry are then looked up by the two-character key at the front of a list item.
 * readCatalogueFile caps the file's size and turns a read or parse failure into a Failure naming
 * the file, the reason, the line number and the line's text. checkStock and paperFor test a
 * geometry against a sheet; getLabelGeometry loads a fresh catalogue for one lookup.
 */
#include "labels/LabelCatalogue.h"

#include "core/ErrorReporter.h"
#include "core/FileRead.h"
#include "core/Tools.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <pugixml.hpp>

#include <cmath>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct LabelCatalogueText {
  Q_DECLARE_TR_FUNCTIONS(LabelCatalogue)
};
}  // namespace

struct LabelCatalogue::Doc {
  pugi::xml_document xml;
  QString shippedFile, userFile;
  qsizetype shipped = 0;  // the labels before the user's own
  std::optional<Failure> userFailure;
};

namespace {

// An absent child reads as an empty string, as pugixml gives for a null node; present separates
// absent from empty.
QString childText(const pugi::xml_node& label, const char* name, bool* present = nullptr) {
  const pugi::xml_node child = label.child(name);
  if (present) *present = static_cast<bool>(child);
  return QString::fromUtf8(child.text().get());
}

// Scans Data/Label in document order and compares Id bytes exactly, so the first match wins;
// returns a null node when none matches.
pugi::xml_node findStock(const pugi::xml_document& xml, const QString& key) {
  const QByteArray wanted = key.toUtf8();
  for (const pugi::xml_node& label : xml.child("Data").children("Label")) {
    const pugi::xml_node id = label.child("Id");
    if (id && wanted == id.text().get()) return label;
  }
  return {};
}

// Catalogue numbers are data, written with a decimal point whatever the locale.
void readLength(const pugi::xml_node& label, const char* name, Length& into) {
  bool present = false;
  const QString text = childText(label, name, &present);
  if (!present) return;
  // An absent element leaves into as it was; present but unparseable gives the default Length,
  // which checkStock refuses for sizes and pitches.
  into = Length::parseInches(text).value_or(Length());
}

void readCount(const pugi::xml_node& label, const char* name, int& into) {
  bool present = false;
  const QString text = childText(label, name, &present);
  if (!present) return;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // A count no sheet holds (or no number at all) is read as none; the stock is then refused when used.
  into = ok && std::isfinite(value) && std::abs(value) <= 1e6 ? qRound(value) : 0;
}

void writeAt(QString& buffer, int column, const QString& value) {
  // Each write replaces what it covers and never lengthens the line.
  for (int i = 0; i < value.size() && column - 1 + i < buffer.size(); ++i) buffer[column - 1 + i] = value[i];
}

}  // namespace

// heading: what could not be done, followed by the file's name.
static Failure catalogueFailure(const QString& heading, const QString& file, const QString& reason, int line,
                                const QString& lineText) {
  const QString crlf = QStringLiteral("\r\n");
  Failure f;
  // The parts are the heading with the file, then the reason, then the line number, then the
  // line's text.
  f.reason = heading + file + crlf + reason + crlf + QString::number(line) + crlf + lineText;
  f.file = file;
  f.line = line;
  f.lineText = lineText;
  return f;
}

LabelCatalogue::LabelCatalogue(std::unique_ptr<Doc> doc) : doc_(std::move(doc)) {}
LabelCatalogue::~LabelCatalogue() = default;
LabelCatalogue::LabelCatalogue(LabelCatalogue&&) noexcept = default;
LabelCatalogue& LabelCatalogue::operator=(LabelCatalogue&&) noexcept = default;

QString LabelCatalogue::fileName(const QString& appPath) {
  return Tools::withTrailingSlash(appPath) + QStringLiteral("Labels.xml");
}

namespace {

// The shipped catalogue of some 900 stocks is under 200 kB; a user's own stocks are fewer.
constexpr qint64 kMostCatalogueBytes = 16 * 1024 * 1024;

// The catalogue in a file, or why it is not one.
Result<std::unique_ptr<pugi::xml_document>> readCatalogueFile(
    const QString& path, const QString& heading = LabelCatalogueText::tr("Unable to load the label catalogue ")) {
  auto xml = std::make_unique<pugi::xml_document>();
  const Result<QByteArray> read = readRegularFile(path, kMostCatalogueBytes);
  if (!read) return catalogueFailure(heading, path, read.failure().reason, 0, {});
  const QByteArray& bytes = *read;
  const pugi::xml_parse_result result = xml->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (!result || !xml->document_element()) {
    // Parsed but with no document element: the offset is the end of the bytes, so the last line is
    // named. Example: bytes "a\nbc" with offset 3 give lastIndexOf('\n', 2) = 1, so the line
    // starts at 2. No newline follows, so it ends at 4, and the text is "bc". One '\n' lies in the
    // first 3 bytes, so the line number is 2.
    const qsizetype offset = result ? bytes.size() : static_cast<qsizetype>(result.offset);
    const qsizetype lineStart = bytes.lastIndexOf('\n', offset > 0 ? offset - 1 : 0) + 1;
    qsizetype lineEnd = bytes.indexOf('\n', offset);
    if (lineEnd < 0) lineEnd = bytes.size();
    QString lineText = QString::fromUtf8(bytes.mid(lineStart, lineEnd - lineStart));
    while (lineText.endsWith(QLatin1Char('\r'))) lineText.chop(1);
    return catalogueFailure(
        heading, path, result ? LabelCatalogueText::tr("No document element") : QString::fromUtf8(result.description()),
        static_cast<int>(bytes.left(offset).count('\n') + 1), lineText);
  }
  return xml;
}

}  // namespace

Result<LabelCatalogue> LabelCatalogue::load(const QString& appPath, const QString& userFile) {
  Result<std::unique_ptr<pugi::xml_document>> shipped = readCatalogueFile(fileName(appPath));
  if (!shipped) return shipped.failure();
  LabelCatalogue catalogue(std::make_unique<Doc>());
  catalogue.doc_->xml.reset(**shipped);
  catalogue.doc_->shippedFile = fileName(appPath);
  const auto shippedLabels = catalogue.doc_->xml.child("Data").children("Label");
  // Counted before any user labels are appended, so it marks where the shipped ones end.
  catalogue.doc_->shipped = std::distance(shippedLabels.begin(), shippedLabels.end());
  // The user's own stocks follow the shipped ones; their keys cannot be a shipped stock's.
  if (!userFile.isEmpty() && QFile::exists(userFile)) {
    Result<std::unique_ptr<pugi::xml_document>> own =
        readCatalogueFile(userFile, LabelCatalogueText::tr("Your own stocks could not be read from "));
    if (!own) {
      // One damaged file of the user's own stocks does not take the shipped ones with it.
      catalogue.doc_->userFailure = own.failure();
      // Only the shipped stocks remain; userFile stays empty and the failure is kept for
      // userStocksFailure().
      return catalogue;
    }
    catalogue.doc_->userFile = userFile;
    pugi::xml_node data = catalogue.doc_->xml.child("Data");
    for (const pugi::xml_node& label : (*own)->child("Data").children("Label")) {
      const QString key = QString::fromUtf8(label.child("Id").text().get());
      // Other keys are dropped without notice. findStock also sees stocks appended earlier, so a
      // repeated user key keeps only its first stock.
      if (isUserKey(key) && !findStock(catalogue.doc_->xml, key)) data.append_copy(label);
    }
  }
  return catalogue;
}

const std::optional<Failure>& LabelCatalogue::userStocksFailure() const { return doc_->userFailure; }

// Example: "u1" passes; "u", "u12" and "U1" do not.
bool LabelCatalogue::isUserKey(const QString& key) { return key.size() == 2 && key[0] == QLatin1Char('u'); }

QString LabelCatalogue::userFileIn(const QString& folder) {
  return Tools::withTrailingSlash(folder) + QStringLiteral("UserLabels.xml");
}

QString LabelCatalogue::keyOf(const QString& itemText) { return itemText.left(2).trimmed(); }

CatalogueList LabelCatalogue::listItems() const {
  CatalogueList list;
  const auto labels = doc_->xml.child("Data").children("Label");
  // A catalogue with no labels gives noLabels and no items.
  if (labels.begin() == labels.end()) {
    list.noLabels = true;
    return list;
  }
  for (const pugi::xml_node& label : labels) {
    QString values[7];
    const char* names[7] = {"Id", "Brand", "Number", "Width", "Height", "NumAcross", "Type"};
    for (int i = 0; i < 7; ++i) {
      bool present = false;
      values[i] = childText(label, names[i], &present);
      if (!present) {
        // Named in the file it came from: the user's own stocks follow the shipped ones.
        const qsizetype at = list.items.size();
        // One item is added per label, so the item count equals the label's index. Example: with
        // 900 shipped, index 903 is the user file's label 4.
        const bool own = at >= doc_->shipped;
        list.stoppedIn = own ? doc_->userFile : doc_->shippedFile;
        list.stoppedAt = LabelCatalogueText::tr("Label %1 has no %2 element")
                             .arg((own ? at - doc_->shipped : at) + 1)
                             .arg(QLatin1String(names[i]));
        // Stops at the first incomplete label; the items before it are kept.
        return list;
      }
    }
    list.items << formatLabelItem(values[0], values[1], values[2], values[3], values[4], values[5], values[6]);
  }
  return list;
}

QString LabelCatalogue::number(const QString& itemText) const {
  const pugi::xml_node stock = findStock(doc_->xml, keyOf(itemText));
  return stock ? QString::fromUtf8(stock.child("Number").text().get()).trimmed() : QString();
}

std::optional<SheetCounts> LabelCatalogue::sheetCounts(const QString& itemText) const {
  const pugi::xml_node stock = findStock(doc_->xml, keyOf(itemText));
  if (!stock) return std::nullopt;
  SheetCounts counts;
  // A missing count stays 0.
  readCount(stock, "NumAcross", counts.across);
  readCount(stock, "NumDown", counts.down);
  return counts;
}

std::optional<LabelGeometry> LabelCatalogue::geometry(const QString& itemText) const {
  const pugi::xml_node stock = findStock(doc_->xml, keyOf(itemText));
  if (!stock) return std::nullopt;
  LabelGeometry g;
  readLength(stock, "Height", g.height);
  readLength(stock, "Width", g.width);
  readCount(stock, "NumAcross", g.across);
  readCount(stock, "NumDown", g.down);
  readLength(stock, "HPitch", g.acrossPitch);
  readLength(stock, "VPitch", g.downPitch);
  readLength(stock, "SMargin", g.sideMargin);
  readLength(stock, "TMargin", g.topMargin);
  return g;
}

QString formatLabelItem(const QString& id, const QString& brand, const QString& number, const QString& width,
                        const QString& height, const QString& numAcross, const QString& type) {
  // The id is padded and cut to 80 columns, then each field is written at a fixed 1-based column.
  // Each later field overwrites the previous one's overflow; for example, a brand longer than 6
  // characters is cut at column 11 by the number.
  QString line = id.leftJustified(LabelCatalogue::kItemWidth, QLatin1Char(' '), true);
  writeAt(line, 5, brand);
  writeAt(line, 11, number);
  writeAt(line, 17, width + QLatin1Char('"'));
  writeAt(line, 23, QStringLiteral("x"));
  writeAt(line, 25, height + QLatin1Char('"'));
  writeAt(line, 31, QStringLiteral("x"));
  writeAt(line, 33, numAcross);
  writeAt(line, 35, type);
  return line;
}

PaperSize letterPaper() { return {Length::inches(8.5), Length::inches(11)}; }
// A4's 210 x 297 mm, given in inches.
PaperSize a4Paper() { return {Length::inches(210 / 25.4), Length::inches(297 / 25.4)}; }

PaperSize paperFor(const LabelGeometry& g, const QString& item) {
  // The far edge of the last label. Example: margin 0.19, pitch 2.75, 3 across, width 2.625 gives
  // 8.315, within Letter's 8.5. max keeps a zero count from pulling the edge back.
  const Length w = g.sideMargin + g.acrossPitch * std::max(0, g.across - 1) + g.width;
  const Length h = g.topMargin + g.downPitch * std::max(0, g.down - 1) + g.height;
  const PaperSize letter = letterPaper();
  // Index 34 is column 35, where formatLabelItem writes the type.
  const bool a4 = item.mid(34).startsWith(QLatin1String("A4")) || w > letter.width || h > letter.height;
  return a4 ? a4Paper() : letter;
}

Outcome checkStock(const LabelGeometry& g, const QString& itemText, const std::optional<PaperSize>& sheet) {
  // Numbers in messages follow the user's locale, unlike those read from the catalogue.
  auto inches = [](Length length, int decimals) { return QLocale().toString(length.toInches(), 'f', decimals); };
  auto refuse = [&itemText](const QString& why) {
    Failure f;
    f.reason =
        LabelCatalogueText::tr("The label stock %1 cannot be printed: %2.").arg(LabelCatalogue::keyOf(itemText), why);
    return f;
  };
  // Beyond any sheet a printer takes; also what keeps the arithmetic below far from overflowing.
  const Length largest = Length::inches(100);
  const std::pair<const char*, Length> sizes[] = {
      {QT_TRANSLATE_NOOP("LabelCatalogue", "its label width must be more than 0 and at most 100 inches"), g.width},
      {QT_TRANSLATE_NOOP("LabelCatalogue", "its label height must be more than 0 and at most 100 inches"), g.height},
      {QT_TRANSLATE_NOOP("LabelCatalogue", "its across pitch must be more than 0 and at most 100 inches"),
       g.acrossPitch},
      {QT_TRANSLATE_NOOP("LabelCatalogue", "its down pitch must be more than 0 and at most 100 inches"), g.downPitch}};
  // The first failing size decides the message; the texts were marked with QT_TRANSLATE_NOOP, so
  // tr translates them here.
  for (const auto& [why, value] : sizes)
    if (value <= Length() || value > largest) return refuse(LabelCatalogueText::tr(why));
  // Margins may be zero, unlike sizes and pitches.
  if (g.sideMargin < Length() || g.sideMargin > largest || g.topMargin < Length() || g.topMargin > largest)
    return refuse(LabelCatalogueText::tr("its margins must be between 0 and 100 inches"));
  constexpr int kMostOnASheet = 1000;
  if (g.across < 1 || g.across > kMostOnASheet || g.down < 1 || g.down > kMostOnASheet)
    return refuse(LabelCatalogueText::tr("%1 across and %2 down is not a sheet of labels").arg(g.across).arg(g.down));
  // Labels that overlap are no sheet anyone makes: each would print over its neighbour.
  const Length slack = Length::inches(0.001);  // for catalogue rounding
  // Overlap is tested only in a direction with more than one label, so a single column may be
  // wider than its pitch.
  if ((g.across > 1 && g.width > g.acrossPitch + slack) || (g.down > 1 && g.height > g.downPitch + slack))
    return refuse(
        LabelCatalogueText::tr("its labels (%1 x %2 inches) are larger than their pitch (%3 x %4 inches), so they "
                               "would overlap")
            .arg(inches(g.width, 3), inches(g.height, 3), inches(g.acrossPitch, 3), inches(g.downPitch, 3)));
  // A sheet passed in wins over the one the stock implies.
  const PaperSize paper = sheet ? *sheet : paperFor(g, itemText);
  // No max here: the counts are already at least 1.
  const Length right = g.sideMargin + g.acrossPitch * (g.across - 1) + g.width;
  const Length bottom = g.topMargin + g.downPitch * (g.down - 1) + g.height;
  if (right > paper.width + slack || bottom > paper.height + slack)
    return refuse(LabelCatalogueText::tr("its labels reach %1 x %2 inches, past the %3 x %4 inch sheet")
                      .arg(inches(right, 2), inches(bottom, 2), inches(paper.width, 2), inches(paper.height, 2)));
  // An empty Outcome means the stock can be printed.
  return std::nullopt;
}

LabelGeometry getLabelGeometry(const QString& appPath, const QString& selectedLabel, ErrorReporter& reporter,
                               const QString& owner, const QString& userFile) {
  const Result<LabelCatalogue> catalogue = LabelCatalogue::load(appPath, userFile);
  if (!catalogue) {
    // Only a shipped catalogue that cannot be loaded is reported; a bad user file still loads.
    reporter.reportError(owner, QStringLiteral("GetLabelGeometry"), catalogue.failure().message(), QVariant(true));
    return {};
  }
  // A key with no stock gives an all-zero geometry.
  return catalogue->geometry(selectedLabel).value_or(LabelGeometry{});
}

}  // namespace stelvan
