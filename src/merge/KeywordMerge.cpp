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

// One keyword of the template and what takes its place.
struct Replacement {
  int at = 0;
  int length = 0;
  QString text;
  bool removeLine = false;  // an empty "[F\n]": the keyword goes with its line break
};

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

// What the text between the brackets asks for, or nothing when it names no field. A width form that
// cannot be applied throws.
std::optional<Replacement> replacementFor(const QString& inside, const FieldValues& valueOf) {
  const std::optional<KeywordParts> parts =
      partsOf(inside, [&valueOf](const QString& name) { return valueOf(name) != nullptr; });
  if (!parts) return std::nullopt;
  const QString text = trimBlanks(*valueOf(parts->field));
  Replacement r;
  if (parts->ending) {
    if (!text.isEmpty())
      r.text = text + parts->ending->appended;
    else
      r.removeLine = parts->ending->text == QLatin1String("\\n");
  } else {
    r.text = widthValue(parts->widthSuffix, text, widthOf(parts->widthText));
  }
  return r;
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

// Every keyword of the template's plain text that names a field, first to last, and what takes its place.
std::vector<Replacement> replacementsIn(const QString& plain, const FieldValues& valueOf, ErrorReporter& reporter,
                                        QStringList& leftAsTyped) {
  std::vector<Replacement> found;
  forEachBracketed(plain, [&](qsizetype open, qsizetype close) {
    const QString inside = plain.mid(open + 1, close - open - 1);
    try {
      if (std::optional<Replacement> r = replacementFor(inside, valueOf)) {
        r->at = static_cast<int>(open);
        r->length = static_cast<int>(close - open + 1);
        found.push_back(std::move(*r));
      }
    } catch (const WidthError& e) {
      const QString keyword = plain.mid(open, close - open + 1);
      leftAsTyped << keyword;
      reporter.reportError(QStringLiteral("rtfTools"), QStringLiteral("ProcessKeyword"),
                           QStringLiteral("Error #: ") + QString::number(e.number) + QStringLiteral(", Description: ") +
                               e.description + QStringLiteral(" in ") + keyword,
                           QVariant(false));
    }
  });
  return found;
}

}  // namespace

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
  QStringList leftAsTyped;
  const std::vector<Replacement> found = replacementsIn(doc.plainText(), valueOf, reporter, leftAsTyped);
  if (found.empty()) return leftAsTyped;
  // One edit of the whole document: it is laid out once, after the last replacement, and keeps no undo
  // steps; the plain text is read afresh afterwards rather than followed through every replacement.
  QTextDocument& edited = doc.document();
  const bool undo = edited.isUndoRedoEnabled();
  edited.setUndoRedoEnabled(false);
  QTextCursor batch(&edited);
  batch.beginEditBlock();
  // From the last to the first, so the places found before any change stay right.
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

QStringList mergeKeywords(RichLines& lines, const QString& plain, const FieldValues& valueOf, ErrorReporter& reporter) {
  QStringList leftAsTyped;
  const std::vector<Replacement> found = replacementsIn(plain, valueOf, reporter, leftAsTyped);
  for (auto r = found.rbegin(); r != found.rend(); ++r) {
    if (r->removeLine)
      removeWithLineBreak(lines, r->at, r->length);
    else
      replaceText(lines, r->at, r->length, r->text);
  }
  return leftAsTyped;
}

QStringList processKeyword(RichTextDocument& doc, const QString& fieldName, const QString& value,
                           ErrorReporter& reporter) {
  return mergeKeywords(
      doc, [&](const QString& name) { return name == fieldName ? &value : nullptr; }, reporter);
}

}  // namespace stelvan
