/*
 * Turns a GridLayout into XML text and back, reads and writes layout files, and converts stored
 * colour numbers and font strings to Qt values. toText writes every column, both key lists, the
 * appearance flags and all fourteen colours by name. parseGridLayout reads them back, keeping the
 * struct defaults for any attribute that is missing and capping keys at four and columns at
 * kMostGridColumns. readGridLayout puts the file's name in front of a parse failure, and
 * writeGridLayout hands the text to writeFileAtomically.
 */
#include "grid/GridLayout.h"

#include "core/AtomicFile.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include <pugixml.hpp>

#include <sstream>

namespace stelvan {

namespace {

// The captions of the shipped layouts, for the translators; stored layouts keep them in English.
[[maybe_unused]] constexpr const char* kShippedCaptions[] = {
    QT_TRANSLATE_NOOP("GridColumn", "Account"),    QT_TRANSLATE_NOOP("GridColumn", "Address"),
    QT_TRANSLATE_NOOP("GridColumn", "Birthday"),   QT_TRANSLATE_NOOP("GridColumn", "Carrier #"),
    QT_TRANSLATE_NOOP("GridColumn", "Carrier"),    QT_TRANSLATE_NOOP("GridColumn", "City"),
    QT_TRANSLATE_NOOP("GridColumn", "Contact"),    QT_TRANSLATE_NOOP("GridColumn", "Doctor"),
    QT_TRANSLATE_NOOP("GridColumn", "First Name"), QT_TRANSLATE_NOOP("GridColumn", "Home Phone"),
    QT_TRANSLATE_NOOP("GridColumn", "Last Name"),  QT_TRANSLATE_NOOP("GridColumn", "MI"),
    QT_TRANSLATE_NOOP("GridColumn", "Mnemonic"),   QT_TRANSLATE_NOOP("GridColumn", "Next Recall"),
    QT_TRANSLATE_NOOP("GridColumn", "Phone"),      QT_TRANSLATE_NOOP("GridColumn", "Ref #"),
    QT_TRANSLATE_NOOP("GridColumn", "SSN"),        QT_TRANSLATE_NOOP("GridColumn", "State"),
    QT_TRANSLATE_NOOP("GridColumn", "Title"),      QT_TRANSLATE_NOOP("GridColumn", "Work Phone"),
    QT_TRANSLATE_NOOP("GridColumn", "ZIP"),        QT_TRANSLATE_NOOP("GridColumn", "Zip"),
    QT_TRANSLATE_NOOP("GridColumn", "Recall")};

}  // namespace

// An empty caption shows the field name; otherwise the caption is looked up in the "GridColumn"
// translation context, so a caption with no translation comes back as stored.
QString GridColumn::shownCaption() const {
  if (caption.isEmpty()) return field;
  return QCoreApplication::translate("GridColumn", caption.toUtf8().constData());
}
namespace {

// Indexed by GridColor in enum order; these strings are the element attributes in the file, and
// parsing matches colours by them, so reordering the enum without this table would swap colours.
const char* const kColorNames[GridColorCount] = {
    "FgCellArea", "FgHeader",   "FgInfoText",    "FgGroupRows", "FgGridLines", "FgMask",     "FgEvenRows",
    "FgOddRows",  "BgCellArea", "BgNonCellArea", "BgHeader",    "BgGroupBy",   "BgInfoText", "BgGroupRows"};

// Red in the low byte, green next, blue above: rgb(224, 227, 232) is 232*65536 + 227*256 + 224 =
// 15262688. Bit 31 stays clear, so a packed colour never reads as a system colour.
quint32 rgb(int r, int g, int b) {
  return static_cast<quint32>(b) * 65536u + static_cast<quint32>(g) * 256u + static_cast<quint32>(r);
}

const char* yes(bool b) { return b ? "1" : "0"; }

// One Key child per key, in list order; readKeys reads them back in the same order.
void writeKeys(pugi::xml_node parent, const std::vector<GridKey>& keys) {
  for (const GridKey& k : keys) {
    pugi::xml_node n = parent.append_child("Key");
    n.append_attribute("field") = k.field.toUtf8().constData();
    n.append_attribute("order") = k.order;
  }
}

// Only the first four Key children count; an order below zero becomes -1, and anything else, a
// missing one included, becomes 1.
std::vector<GridKey> readKeys(const pugi::xml_node& parent) {
  std::vector<GridKey> keys;
  for (const pugi::xml_node& n : parent.children("Key")) {
    if (keys.size() == 4) break;
    keys.push_back({QString::fromUtf8(n.attribute("field").value()), n.attribute("order").as_int(1) < 0 ? -1 : 1});
  }
  return keys;
}

}  // namespace

// Calm by default: the desktop's own colours, a light tint on every other row.
std::array<quint32, GridColorCount> defaultGridColors() {
  // Listed in GridColor order; a system entry is kSystemColor plus the desktop colour's number,
  // which gridColor resolves through the palette each time it is drawn.
  constexpr quint32 text = kSystemColor + kWindowTextColor, buttonText = kSystemColor + kButtonText,
                    window = kSystemColor + kWindowColor, face = kSystemColor + kButtonFace;
  return {text,
          buttonText,
          buttonText,
          buttonText,
          rgb(224, 227, 232),
          rgb(192, 192, 192),
          rgb(244, 246, 249),
          window,
          window,
          face,
          face,
          face,
          face,
          rgb(232, 236, 242)};
}

// With the high bit set, the low byte picks a palette role, and any number not listed,
// kWindowTextColor included, gives WindowText. Otherwise the low three bytes are red, green and
// blue: 0x00E8E3E0 gives red 224, green 227, blue 232.
QColor gridColor(quint32 value) {
  if (value & kSystemColor) {
    const QPalette p = QGuiApplication::palette();
    switch (value & 0xFF) {
      case kWindowColor:
        return p.color(QPalette::Base);
      case kButtonFace:
        return p.color(QPalette::Button);
      case kButtonShadow:
        return p.color(QPalette::Mid);
      case kButtonText:
        return p.color(QPalette::ButtonText);
      default:
        return p.color(QPalette::WindowText);
    }
  }
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// Alpha is dropped and kSystemColor is never set, so a colour chosen this way stays fixed when the
// desktop palette changes.
quint32 gridColorValue(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

// A size that does not parse or is not above zero becomes 8.25; each style flag is on only when
// its part is exactly "1", so "Tahoma,10" gives a plain 10 pt font.
QFont fontFromText(const QString& text) {
  const QStringList p = text.split(QLatin1Char(','));
  QFont f(p.value(0, QStringLiteral("Arial")));
  bool ok = false;
  const double size = p.value(1).toDouble(&ok);
  f.setPointSizeF(ok && size > 0 ? size : 8.25);
  f.setBold(p.value(2) == QLatin1String("1"));
  f.setItalic(p.value(3) == QLatin1String("1"));
  f.setUnderline(p.value(4) == QLatin1String("1"));
  f.setStrikeOut(p.value(5) == QLatin1String("1"));
  return f;
}

// Commas are stripped from the family so the six comma-separated parts stay aligned when
// fontFromText splits them.
QString fontText(const QFont& f) {
  return QStringLiteral("%1,%2,%3,%4,%5,%6")
      .arg(QString(f.family()).remove(QLatin1Char(',')))
      .arg(f.pointSizeF())
      .arg(f.bold() ? 1 : 0)
      .arg(f.italic() ? 1 : 0)
      .arg(f.underline() ? 1 : 0)
      .arg(f.strikeOut() ? 1 : 0);
}

// Elements and attributes come in a fixed order, and every column, key and colour is written even
// when it equals its default, so equal layouts give equal text. type is written only when nonzero,
// and parsing reads a missing one as 0.
QByteArray GridLayout::toText() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("GridLayout");
  root.append_attribute("version") = 1;
  // parseGridLayout joins every CDATA and text child of RecordSource, so a source saved as more
  // than one section still reads back whole.
  root.append_child("RecordSource").append_child(pugi::node_cdata).set_value(recordSource.toUtf8().constData());
  pugi::xml_node cols = root.append_child("Columns");
  for (const GridColumn& c : columns) {
    pugi::xml_node n = cols.append_child("Column");
    n.append_attribute("field") = c.field.toUtf8().constData();
    n.append_attribute("caption") = c.caption.toUtf8().constData();
    n.append_attribute("visible") = yes(c.visible);
    n.append_attribute("width") = c.width;
    if (c.type != 0) n.append_attribute("type") = c.type;
  }
  writeKeys(root.append_child("Sort"), sortKeys);
  pugi::xml_node group = root.append_child("Group");
  group.append_attribute("collapsed") = yes(groupsCollapsed);
  writeKeys(group, groupKeys);
  pugi::xml_node appearance = root.append_child("Appearance");
  appearance.append_attribute("headerFont") = look.headerFont.toUtf8().constData();
  appearance.append_attribute("rowFont") = look.rowFont.toUtf8().constData();
  appearance.append_attribute("gridLines") = yes(look.gridLines);
  appearance.append_attribute("alternatingRows") = yes(look.alternatingRows);
  appearance.append_attribute("groupByBox") = yes(look.groupByBox);
  appearance.append_attribute("recordNavigator") = yes(look.recordNavigator);
  appearance.append_attribute("rowSizing") = yes(look.rowSizing);
  appearance.append_attribute("rowHeight") = look.rowHeight;
  appearance.append_attribute("inCellEditing") = yes(look.inCellEditing);
  appearance.append_attribute("newItemRow") = yes(look.newItemRow);
  for (int i = 0; i < GridColorCount; ++i) {
    pugi::xml_node c = appearance.append_child("Color");
    c.append_attribute("element") = kColorNames[i];
    c.append_attribute("value") = static_cast<unsigned int>(look.colors[static_cast<size_t>(i)]);
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string s = out.str();
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

namespace {
// With a file, the reason reads "file: reason" and the file is also kept in its own field;
// readGridLayout passes the bare parse reason, so the name appears once.
Failure layoutFailure(const QString& reason, const QString& file = {}) {
  Failure f;
  f.reason = file.isEmpty() ? reason : file + QStringLiteral(": ") + reason;
  f.file = file;
  return f;
}
}  // namespace

Result<GridLayout> parseGridLayout(const QByteArray& text) {
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_buffer(text.constData(), static_cast<size_t>(text.size()));
  const pugi::xml_node root = doc.child("GridLayout");
  // A malformed document reports pugixml's description; a well-formed one without a GridLayout
  // root reports "not a grid layout".
  if (!r || !root) return layoutFailure(r ? QStringLiteral("not a grid layout") : QString::fromUtf8(r.description()));
  GridLayout l;
  // All of its text: a query holding "]]>" is written as more than one CDATA section.
  QByteArray source;
  for (const pugi::xml_node& part : root.child("RecordSource").children())
    if (part.type() == pugi::node_cdata || part.type() == pugi::node_pcdata) source += part.value();
  // The source is trimmed, so one holding only whitespace fails the whole load.
  l.recordSource = QString::fromUtf8(source).trimmed();
  if (l.recordSource.isEmpty()) return layoutFailure(QStringLiteral("the layout names no record source"));
  for (const pugi::xml_node& n : root.child("Columns").children("Column")) {
    // More columns than any screen can show are a damaged file: the rest are left out.
    if (l.columns.size() >= kMostGridColumns) break;
    // A missing visible attribute means shown; width defaults to 100 and is clamped to 8..2000, so
    // "0" becomes 8 and "5000" becomes 2000.
    l.columns.push_back({QString::fromUtf8(n.attribute("field").value()),
                         QString::fromUtf8(n.attribute("caption").value()), n.attribute("visible").as_bool(true),
                         std::clamp(n.attribute("width").as_int(100), 8, 2000), n.attribute("type").as_int(0)});
  }
  l.sortKeys = readKeys(root.child("Sort"));
  l.groupKeys = readKeys(root.child("Group"));
  l.groupsCollapsed = root.child("Group").attribute("collapsed").as_bool(false);
  const pugi::xml_node look = root.child("Appearance");
  // Without Appearance, l.look keeps every default; with it, each absent attribute keeps the value
  // already in a, and a font is replaced only by non-empty text.
  if (look) {
    GridAppearance& a = l.look;
    if (const char* v = look.attribute("headerFont").value(); *v) a.headerFont = QString::fromUtf8(v);
    if (const char* v = look.attribute("rowFont").value(); *v) a.rowFont = QString::fromUtf8(v);
    a.gridLines = look.attribute("gridLines").as_bool(a.gridLines);
    a.alternatingRows = look.attribute("alternatingRows").as_bool(a.alternatingRows);
    a.groupByBox = look.attribute("groupByBox").as_bool(a.groupByBox);
    a.recordNavigator = look.attribute("recordNavigator").as_bool(a.recordNavigator);
    a.rowSizing = look.attribute("rowSizing").as_bool(a.rowSizing);
    a.rowHeight = look.attribute("rowHeight").as_int(a.rowHeight);
    a.inCellEditing = look.attribute("inCellEditing").as_bool(a.inCellEditing);
    a.newItemRow = look.attribute("newItemRow").as_bool(a.newItemRow);
    // Colours match by element name, so their order in the file does not matter, unknown names are
    // ignored, a repeated name keeps the last value, and colours not named keep defaultGridColors.
    for (const pugi::xml_node& c : look.children("Color"))
      for (int i = 0; i < GridColorCount; ++i)
        if (std::string(c.attribute("element").value()) == kColorNames[i])
          a.colors[static_cast<size_t>(i)] = c.attribute("value").as_uint();
  }
  return l;
}

Result<GridLayout> readGridLayout(const QString& file) {
  QFile f(file);
  // The open error gets the file's name in front.
  if (!f.open(QIODevice::ReadOnly)) return layoutFailure(f.errorString(), file);
  Result<GridLayout> layout = parseGridLayout(f.readAll());
  // A new failure is built from the parse reason alone, with the file's name in front; no other
  // field of the parse failure is kept.
  if (!layout) return layoutFailure(layout.failure().reason, file);
  return layout;
}

bool writeGridLayout(const QString& file, const GridLayout& layout) {
  // The result is whatever writeFileAtomically reports.
  return writeFileAtomically(file, layout.toText());
}

}  // namespace stelvan
