#include "merge/KeywordMerge.h"

#include "core/ErrorReporter.h"
#include "richtext/RichTextDocument.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace stelvan {
namespace {

struct Ending {
  const char* text;
  const char* appended;
};
constexpr Ending kEndings[] = {{"]", ""}, {" ]", " "}, {". ]", ". "}, {", ]", ", "}, {"\\n]", ""}};

// A width form failed: the rest of this field's keywords stay as typed.
struct WidthError {
  int number;
  QString description;
};

int widthOf(const QString& text) {
  if (text.isEmpty()) throw WidthError{13, QStringLiteral("Type mismatch")};
  for (const QChar c : text)
    if (!c.isDigit()) throw WidthError{13, QStringLiteral("Type mismatch")};
  bool ok = false;
  const int n = text.toInt(&ok);
  // Widths are whole numbers a label can hold.
  if (!ok || n > 32767) throw WidthError{6, QStringLiteral("Overflow")};
  return n;
}

QString widthValue(const QString& suffix, const QString& text, int n) {
  if (suffix == QLatin1String("RF"))
    return text.size() >= n ? text.right(n) : QString(n - text.size(), QLatin1Char(' ')) + text;
  if (suffix == QLatin1String("R")) return text.right(n);
  if (suffix == QLatin1String("LF"))
    return text.size() >= n ? text.left(n) : text + QString(n - text.size(), QLatin1Char(' '));
  return text.left(n);
}

// Every keyword of one width form, each recognised by its whole shape: the
// "R" search passes over "RF" keywords, the "L" search over "LF" ones. All are
// found in one reading of the text and replaced from the last to the first, so
// a long template costs one pass, not one pass per keyword.
void replaceWidthForm(RichTextDocument& doc, const QString& key, const QString& suffix, const QString& text) {
  const QString prefix = key + suffix;
  const QString plain = doc.plainText();
  struct Match {
    qsizetype at, length;
    QString value;
  };
  std::vector<Match> matches;
  std::optional<WidthError> failed;
  for (qsizetype at = plain.indexOf(prefix); at >= 0; at = plain.indexOf(prefix, at + 1)) {
    const qsizetype afterSuffix = at + prefix.size();
    const qsizetype close = plain.indexOf(QLatin1Char(']'), afterSuffix);
    if (close < 0) break;  // a prefix without its bracket stays as typed
    const QString width = plain.mid(afterSuffix, close - afterSuffix);
    if (suffix.size() == 1 && width.startsWith(QLatin1Char('F')) && !width.mid(1).isEmpty() &&
        std::all_of(width.begin() + 1, width.end(), [](QChar c) { return c.isDigit(); }))
      continue;  // the longer form's keyword, not this one's
    try {
      matches.push_back({at, close - at + 1, widthValue(suffix, text, widthOf(width))});
    } catch (const WidthError& e) {
      failed = e;  // the keywords before it are replaced; this one and those after stay as typed
      break;
    }
    at = close;
  }
  for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
    doc.setSelStart(static_cast<int>(m->at));
    doc.setSelLength(static_cast<int>(m->length));
    doc.setSelText(m->value);
  }
  if (failed) throw *failed;
}

// Blanks only: a line break value ("\r\n" for the "\n" field) stays whole.
QString trimBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == QLatin1Char(' ')) ++from;
  while (to > from && s[to - 1] == QLatin1Char(' ')) --to;
  return s.mid(from, to - from);
}

}  // namespace

void processKeyword(RichTextDocument& doc, const QString& fieldName, const QString& value, ErrorReporter& reporter) {
  // Where "[" and the field's name stand: each ending and width form is looked for there, not in the whole
  // text again. Most fields of a dictionary are not in a given template at all.
  auto placesOfKey = [&doc, &fieldName] {
    const QString plain = doc.plainText();
    std::vector<qsizetype> places;
    for (qsizetype at = plain.indexOf(fieldName, 1); at > 0; at = plain.indexOf(fieldName, at + 1))
      if (plain.at(at - 1) == QLatin1Char('[')) places.push_back(at - 1);
    return places;
  };
  std::vector<qsizetype> keys = placesOfKey();
  if (keys.empty()) return;
  const QString key = QLatin1Char('[') + fieldName;
  const QString text = trimBlanks(value);
  auto followedBy = [&doc, &key](qsizetype at, QLatin1String what) {
    return QStringView(doc.plainText()).sliced(at + key.size()).startsWith(what);
  };
  for (const Ending& e : kEndings) {
    const QLatin1String ending(e.text);
    const qsizetype length = key.size() + ending.size();
    const bool lineForm = ending == QLatin1String("\\n]");
    // Found in one reading, replaced from the last to the first: earlier places stay where they were.
    std::vector<int> places;
    for (const qsizetype at : keys)
      if (followedBy(at, ending)) places.push_back(static_cast<int>(at));
    for (auto at = places.rbegin(); at != places.rend(); ++at) {
      doc.setSelStart(*at);
      doc.setSelLength(static_cast<int>(length));
      if (!text.isEmpty())
        doc.setSelText(text + QLatin1String(e.appended));
      else if (!lineForm)
        doc.setSelText(QString());
      else
        doc.removeSelectionWithLineBreak();  // not at the end of its line: it stays
    }
    if (!places.empty()) keys = placesOfKey();
  }
  try {
    for (const char* suffix : {"RF", "R", "LF", "L"}) {
      const QLatin1String form(suffix);
      if (std::none_of(keys.begin(), keys.end(), [&](qsizetype at) { return followedBy(at, form); })) continue;
      replaceWidthForm(doc, key, form, text);
      keys = placesOfKey();
    }
  } catch (const WidthError& e) {
    reporter.reportError(
        QStringLiteral("rtfTools"), QStringLiteral("ProcessKeyword"),
        QStringLiteral("Error #: ") + QString::number(e.number) + QStringLiteral(", Description: ") + e.description,
        QVariant(false));
  }
}

}  // namespace stelvan
