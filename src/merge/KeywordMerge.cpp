#include "merge/KeywordMerge.h"

#include "core/ErrorReporter.h"
#include "richtext/RichTextDocument.h"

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
// "R" search passes over "RF" keywords, the "L" search over "LF" ones.
void replaceWidthForm(RichTextDocument& doc, const QString& key, const QString& suffix, const QString& text) {
  const QString prefix = key + suffix;
  int from = 0;
  for (;;) {
    const int at = doc.find(prefix, from, true);
    if (at < 0) return;
    const QString plain = doc.plainText();
    const qsizetype afterSuffix = at + prefix.size();
    const qsizetype close = plain.indexOf(QLatin1Char(']'), afterSuffix);
    if (close < 0) return;  // a prefix without its bracket stays as typed
    const QString width = plain.mid(afterSuffix, close - afterSuffix);
    if (suffix.size() == 1 && width.startsWith(QLatin1Char('F')) && !width.mid(1).isEmpty() &&
        std::all_of(width.begin() + 1, width.end(), [](QChar c) { return c.isDigit(); })) {
      from = at + 1;  // the longer form's keyword, not this one's
      continue;
    }
    const int n = widthOf(width);
    doc.setSelStart(at);
    doc.setSelLength(static_cast<int>(close - at + 1));
    const QString result = widthValue(suffix, text, n);
    doc.setSelText(result);
    from = at + static_cast<int>(result.size());
  }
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
  const QString key = QLatin1Char('[') + fieldName;
  if (!doc.plainText().contains(key)) return;  // most fields of a dictionary are not in a given template
  const QString text = trimBlanks(value);
  for (const Ending& e : kEndings) {
    const QString keyword = key + QLatin1String(e.text);
    const bool lineForm = QLatin1String(e.text) == QLatin1String("\\n]");
    int from = 0;
    for (;;) {
      const int at = doc.find(keyword, from, true);
      if (at < 0) break;
      if (!text.isEmpty()) {
        doc.setSelText(text + QLatin1String(e.appended));
        from = doc.selStart();
      } else if (!lineForm) {
        doc.setSelText(QString());
        from = at;
      } else if (doc.removeSelectionWithLineBreak()) {
        from = std::max(0, at - 1);
      } else {
        from = at + static_cast<int>(keyword.size());  // not at the end of its line: it stays
      }
    }
  }
  try {
    for (const char* suffix : {"RF", "R", "LF", "L"}) replaceWidthForm(doc, key, QLatin1String(suffix), text);
  } catch (const WidthError& e) {
    reporter.reportError(
        QStringLiteral("rtfTools"), QStringLiteral("ProcessKeyword"),
        QStringLiteral("Error #: ") + QString::number(e.number) + QStringLiteral(", Description: ") + e.description,
        QVariant(false));
  }
}

}  // namespace stelvan
