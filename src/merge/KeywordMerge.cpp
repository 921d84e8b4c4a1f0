#include "merge/KeywordMerge.h"

#include "core/ErrorReporter.h"
#include "richtext/RichLines.h"
#include "richtext/RichTextDocument.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <vector>

namespace stelvan {
namespace {

struct Ending {
  QLatin1String text;  // what follows the name inside the brackets
  QLatin1String appended;
};
const Ending kEndings[] = {{QLatin1String(""), QLatin1String("")},
                           {QLatin1String(" "), QLatin1String(" ")},
                           {QLatin1String(". "), QLatin1String(". ")},
                           {QLatin1String(", "), QLatin1String(", ")},
                           {QLatin1String("\\n"), QLatin1String("")}};

// A width that is no whole number a label can hold.
struct WidthError {
  int number;
  QString description;
};

int widthOf(const QString& text) {
  if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
    throw WidthError{kTypeMismatch, QStringLiteral("Type mismatch")};
  bool ok = false;
  const int n = text.toInt(&ok);
  if (!ok || n > 32767) throw WidthError{kOverflow, QStringLiteral("Overflow")};
  return n;
}

// Widths count characters: a character outside the basic plane is two UTF-16 units and is never cut in half.
qsizetype characterCount(const QString& text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++count;
  return count;
}

// The first n characters.
QString leftCharacters(const QString& text, qsizetype n) {
  qsizetype end = 0;
  for (qsizetype taken = 0; end < text.size() && taken < n; ++taken)
    end += (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()) ? 2 : 1;
  return text.left(end);
}

// The last n characters.
QString rightCharacters(const QString& text, qsizetype n) {
  qsizetype start = text.size();
  for (qsizetype taken = 0; start > 0 && taken < n; ++taken)
    start -= (text[start - 1].isLowSurrogate() && start > 1 && text[start - 2].isHighSurrogate()) ? 2 : 1;
  return text.mid(start);
}

QString widthValue(const QString& suffix, const QString& text, int n) {
  const qsizetype length = characterCount(text);
  const QString blanks(length < n ? n - length : 0, QLatin1Char(' '));
  if (suffix == QLatin1String("RF")) return blanks + rightCharacters(text, n);
  if (suffix == QLatin1String("R")) return rightCharacters(text, n);
  if (suffix == QLatin1String("LF")) return leftCharacters(text, n) + blanks;
  return leftCharacters(text, n);
}

// Blanks only: a line break value ("\r\n" for the "\n" field) stays whole.
QString trimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

// How the text between the brackets names its field: the name and what follows it.
struct KeywordParts {
  QString field;
  const Ending* ending = nullptr;  // none: a width form
  QString widthSuffix;             // "R", "RF", "L" or "LF"
  QString widthText;               // what follows the suffix, a number when the keyword is well formed
};

// The field the text between the brackets names, or nothing. A name with an ending is tried first, then
// the longest field name followed by R, RF, L or LF.
std::optional<KeywordParts> partsOf(const QString& inside, const IsField& isField) {
  for (const Ending& e : kEndings) {
    if (!inside.endsWith(e.text)) continue;
    const QString name = inside.chopped(e.text.size());
    if (isField(name)) return KeywordParts{name, &e, {}, {}};
  }
  for (qsizetype i = inside.size() - 1; i > 0; --i) {
    const QChar side = inside.at(i);
    if (side != QLatin1Char('R') && side != QLatin1Char('L')) continue;
    const QString name = inside.left(i);
    if (!isField(name)) continue;
    const bool filled = i + 1 < inside.size() && inside.at(i + 1) == QLatin1Char('F');
    const QString suffix = QString(side) + (filled ? QStringLiteral("F") : QString());
    return KeywordParts{name, nullptr, suffix, inside.mid(i + suffix.size())};
  }
  return std::nullopt;
}

// Calls found(open, close) for every bracketed text of the plain text, first to last, as the merge reads
// them: "[[F]" is the keyword "[F]" after a bracket.
template <typename Found>
void forEachBracketed(const QString& plain, Found found) {
  qsizetype close = -1;
  for (qsizetype open = plain.indexOf(QLatin1Char('[')); open >= 0; open = plain.indexOf(QLatin1Char('['), open + 1)) {
    if (close <= open) close = plain.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) break;  // no keyword is closed after here
    const qsizetype nextOpen = plain.indexOf(QLatin1Char('['), open + 1);
    if (nextOpen >= 0 && nextOpen < close) continue;
    found(open, close);
  }
}

// A one-off plan of a template against named values: the names found are numbered as they come.
struct NamedPlan {
  KeywordPlan plan;
  std::vector<const QString*> values;
};
NamedPlan namedPlanOf(const QString& plain, const FieldValues& valueOf) {
  NamedPlan named;
  named.plan = KeywordPlan(plain, [&](const QString& name) {
    const QString* value = valueOf(name);
    if (!value) return -1;
    named.values.push_back(value);
    return static_cast<int>(named.values.size() - 1);
  });
  return named;
}

}  // namespace

struct KeywordPlan::Planned {
  int at = 0;
  int length = 0;
  int field = 0;
  KeywordParts parts;
  int width = 0;
  std::optional<WidthError> widthError;  // a width form that cannot be applied
  QString keyword;                       // with its brackets, as the report names it
};

// One keyword of the template and what takes its place on one label.
struct KeywordPlan::Replacement {
  int at = 0;
  int length = 0;
  QString text;
  bool removeLine = false;  // an empty "[F\n]": the keyword goes with its line break
};

KeywordPlan::KeywordPlan() = default;
KeywordPlan::~KeywordPlan() = default;
KeywordPlan::KeywordPlan(KeywordPlan&&) noexcept = default;
KeywordPlan& KeywordPlan::operator=(KeywordPlan&&) noexcept = default;

KeywordPlan::KeywordPlan(const QString& plain, const FieldAt& fieldAt) {
  forEachBracketed(plain, [&](qsizetype open, qsizetype close) {
    int field = -1;
    std::optional<KeywordParts> parts = partsOf(plain.mid(open + 1, close - open - 1), [&](const QString& name) {
      field = fieldAt(name);
      return field >= 0;
    });
    if (!parts) return;
    Planned k;
    k.at = static_cast<int>(open);
    k.length = static_cast<int>(close - open + 1);
    k.field = field;
    k.parts = std::move(*parts);
    if (!k.parts.ending) {
      try {
        k.width = widthOf(k.parts.widthText);
      } catch (const WidthError& e) {
        k.widthError = e;
        k.keyword = plain.mid(open, close - open + 1);
      }
    }
    keywords_.push_back(std::move(k));
  });
}

std::vector<KeywordPlan::Replacement> KeywordPlan::replacements(const ValueAt& valueAt, ErrorReporter& reporter,
                                                                QStringList& leftAsTyped) const {
  std::vector<Replacement> found;
  found.reserve(keywords_.size());
  for (const Planned& k : keywords_) {
    if (k.widthError) {
      // Told for every label, as the label shows the keyword as typed.
      leftAsTyped << k.keyword;
      reporter.reportError(QStringLiteral("rtfTools"), QStringLiteral("ProcessKeyword"),
                           QStringLiteral("Error #: ") + QString::number(k.widthError->number) +
                               QStringLiteral(", Description: ") + k.widthError->description + QStringLiteral(" in ") +
                               k.keyword,
                           QVariant(false));
      continue;
    }
    const QString text = trimBlanks(valueAt(k.field));
    Replacement r{k.at, k.length, {}, false};
    if (!k.parts.ending)
      r.text = widthValue(k.parts.widthSuffix, text, k.width);
    else if (!text.isEmpty())
      r.text = text + k.parts.ending->appended;
    else
      r.removeLine = k.parts.ending->text == QLatin1String("\\n");
    found.push_back(std::move(r));
  }
  return found;
}

QStringList KeywordPlan::merge(RichLines& lines, const ValueAt& valueAt, ErrorReporter& reporter) const {
  QStringList leftAsTyped;
  const std::vector<Replacement> found = replacements(valueAt, reporter, leftAsTyped);
  // From the last to the first, so the places planned stay right.
  for (auto r = found.rbegin(); r != found.rend(); ++r) {
    if (r->removeLine)
      removeWithLineBreak(lines, r->at, r->length);
    else
      replaceText(lines, r->at, r->length, r->text);
  }
  return leftAsTyped;
}

QStringList KeywordPlan::merge(RichTextDocument& doc, const ValueAt& valueAt, ErrorReporter& reporter) const {
  QStringList leftAsTyped;
  const std::vector<Replacement> found = replacements(valueAt, reporter, leftAsTyped);
  if (found.empty()) return leftAsTyped;
  // One edit of the whole document: it is laid out once, after the last replacement, and keeps no undo
  // steps; the plain text is read afresh afterwards rather than followed through every replacement.
  QTextDocument& edited = doc.document();
  const bool undo = edited.isUndoRedoEnabled();
  edited.setUndoRedoEnabled(false);
  QTextCursor batch(&edited);
  batch.beginEditBlock();
  for (auto r = found.rbegin(); r != found.rend(); ++r) {
    doc.setSelStart(r->at);
    doc.setSelLength(r->length);
    if (r->removeLine)
      doc.removeSelectionWithLineBreak();  // not at the end of its line: it stays
    else
      doc.setSelText(r->text);
  }
  batch.endEditBlock();
  edited.setUndoRedoEnabled(undo);
  return leftAsTyped;
}

std::vector<TemplateKeyword> keywordsIn(const QString& plain, const IsField& isField) {
  std::vector<TemplateKeyword> keywords;
  forEachBracketed(plain, [&](qsizetype open, qsizetype close) {
    TemplateKeyword k{open, plain.mid(open, close - open + 1), {}};
    if (const std::optional<KeywordParts> parts = partsOf(k.text.mid(1, k.text.size() - 2), isField))
      k.field = parts->field;
    keywords.push_back(std::move(k));
  });
  return keywords;
}

QStringList mergeKeywords(RichTextDocument& doc, const FieldValues& valueOf, ErrorReporter& reporter) {
  const NamedPlan named = namedPlanOf(doc.plainText(), valueOf);
  return named.plan.merge(
      doc, [&named](int field) -> const QString& { return *named.values[static_cast<size_t>(field)]; }, reporter);
}

QStringList mergeKeywords(RichLines& lines, const QString& plain, const FieldValues& valueOf, ErrorReporter& reporter) {
  const NamedPlan named = namedPlanOf(plain, valueOf);
  return named.plan.merge(
      lines, [&named](int field) -> const QString& { return *named.values[static_cast<size_t>(field)]; }, reporter);
}

QStringList processKeyword(RichTextDocument& doc, const QString& fieldName, const QString& value,
                           ErrorReporter& reporter) {
  return mergeKeywords(
      doc, [&](const QString& name) { return name == fieldName ? &value : nullptr; }, reporter);
}

}  // namespace stelvan
