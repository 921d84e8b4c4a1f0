#include "merge/TemplateCheck.h"

#include "merge/FieldDictionary.h"
#include "merge/KeywordMerge.h"
#include "richtext/RichTextDocument.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct TemplateCheckText {
  Q_DECLARE_TR_FUNCTIONS(TemplateCheck)
};
}  // namespace
namespace {

// Edits (insertions, deletions, changes, and swaps of two neighbours) that turn one name into the other,
// letter case aside: a swap is the commonest slip of typing ("LastNmae").
int editDistance(const QString& a, const QString& b) {
  const QString x = a.toLower(), y = b.toLower();
  const qsizetype n = x.size(), m = y.size();
  std::vector<std::vector<int>> d(static_cast<size_t>(n + 1), std::vector<int>(static_cast<size_t>(m + 1)));
  for (qsizetype i = 0; i <= n; ++i) d[size_t(i)][0] = int(i);
  for (qsizetype j = 0; j <= m; ++j) d[0][size_t(j)] = int(j);
  for (qsizetype i = 1; i <= n; ++i)
    for (qsizetype j = 1; j <= m; ++j) {
      const int change = x[i - 1] == y[j - 1] ? 0 : 1;
      int best = std::min(
          {d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1, d[size_t(i - 1)][size_t(j - 1)] + change});
      if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
        best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
      d[size_t(i)][size_t(j)] = best;
    }
  return d[size_t(n)][size_t(m)];
}

struct Near {
  QString field;
  int distance = 0;
};

// The field whose name is nearest, when it is near enough to be a slip rather than another word: at most
// one edit in three letters ("Adress1" is two from "Address", "Confidential" six from any field).
std::optional<Near> nearestField(const QString& name) {
  if (name.trimmed().isEmpty()) return std::nullopt;
  std::optional<Near> best;
  for (const QString& field : FieldDictionary::fieldNames()) {
    const int d = editDistance(name, field);
    if (!best || d < best->distance) best = Near{field, d};
  }
  if (!best || best->distance > std::max<qsizetype>(1, name.size() / 3)) return std::nullopt;
  return best;
}

// The keyword as the user most likely meant it: the ending or width form kept, the name mended.
QString suggestionFor(const QString& inside) {
  struct Split {
    QString name;
    QString tail;
  };
  std::vector<Split> splits;
  for (const QString& ending : {QStringLiteral("\\n"), QStringLiteral(", "), QStringLiteral(". "), QStringLiteral(" ")})
    if (inside.endsWith(ending)) splits.push_back({inside.chopped(ending.size()), ending});
  static const QRegularExpression widthForm(QStringLiteral("^(.+?)((?:RF|R|LF|L)\\d+)$"));
  if (const QRegularExpressionMatch m = widthForm.match(inside); m.hasMatch())
    splits.push_back({m.captured(1), m.captured(2)});
  splits.push_back({inside, QString()});
  std::optional<Near> best;
  QString tail;
  for (const Split& s : splits)
    if (const std::optional<Near> near = nearestField(s.name); near && (!best || near->distance < best->distance)) {
      best = near;
      tail = s.tail;
    }
  return best ? QLatin1Char('[') + best->field + tail + QLatin1Char(']') : QString();
}

}  // namespace

QList<PlacedUnknownField> unknownFieldsAt(const QString& plainText) {
  QList<PlacedUnknownField> placed;
  QHash<QString, QString> suggested;  // each keyword's suggestion worked out once
  for (const TemplateKeyword& keyword : keywordsIn(plainText, &FieldDictionary::isFieldName)) {
    if (!keyword.field.isEmpty()) continue;
    auto known = suggested.constFind(keyword.text);
    if (known == suggested.constEnd())
      known = suggested.insert(keyword.text, suggestionFor(keyword.text.mid(1, keyword.text.size() - 2)));
    placed.push_back({keyword.at, {keyword.text, *known}});
  }
  return placed;
}

QList<UnknownField> unknownFieldsIn(const QString& plainText) {
  QList<UnknownField> unknown;
  QSet<QString> named;
  for (const PlacedUnknownField& place : unknownFieldsAt(plainText))
    if (!named.contains(place.field.keyword)) {
      named.insert(place.field.keyword);
      unknown.push_back(place.field);
    }
  return unknown;
}

Result<QList<UnknownField>> unknownFieldsInFile(const QString& path) {
  RichTextDocument document;
  if (Outcome failed = document.loadFile(path); !failed) return *failed;
  return unknownFieldsIn(document.plainText());
}

QString unknownFieldText(const UnknownField& unknown) {
  return unknown.suggestion.isEmpty()
             ? TemplateCheckText::tr("%1 is not a field").arg(unknown.keyword)
             : TemplateCheckText::tr("%1 is not a field (did you mean %2?)").arg(unknown.keyword, unknown.suggestion);
}

}  // namespace stelvan
