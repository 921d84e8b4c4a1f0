#pragma once
// The merge fields a label template can name, in the order they are merged,
// each with the current record's value.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/ErrorReporter.h"
#include "merge/KeywordMerge.h"

#include <memory>
#include <vector>

namespace stelvan {

class ErrorReporter;
class RichTextDocument;
struct RichLines;

// One merge field and the current record's value; held by value in the dictionary.
struct MergeField {
  QString name;
  QString data;
};

// A key already present, a key or position that is not there.
class DictionaryError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

class FieldDictionary {
 public:
  // Keyed by the name (any letter case) unless it is empty. Throws DictionaryError for a key already present.
  MergeField& add(const QString& fieldName, const QVariant& value = {});
  // By 1-based position or by name; throws DictionaryError when there is none.
  MergeField& item(int position);
  MergeField& item(const QString& key);
  int count() const { return static_cast<int>(items_.size()); }
  void remove(int position);
  void remove(const QString& key);
  // None when the name is not there.
  MergeField* find(const QString& fieldName);
  const std::vector<MergeField>& entries() const { return items_; }
  std::vector<MergeField>& entries() { return items_; }

  void buildDictionary();
  void clearData();
  // Merges every field into the template at once; gives back the keywords left as typed (see mergeKeywords).
  QStringList processDictionary(RichTextDocument& document, ErrorReporter& reporter) const;
  // A template's keywords read once against this dictionary's fields (the template as plain text,
  // paragraphs as "\n"), for merging record after record into copies of it, as a document or as
  // paragraphs. It holds while no field is added or removed.
  KeywordPlan planFor(const QString& plain) const;
  QStringList processDictionary(RichTextDocument& document, const KeywordPlan& plan, ErrorReporter& reporter) const;
  QStringList processDictionary(RichLines& lines, const KeywordPlan& plan, ErrorReporter& reporter) const;

  static const std::vector<QString>& fieldNames();
  // Whether a keyword may name this field: exactly as declared, letter for letter.
  static bool isFieldName(const QString& name);

 private:
  FieldValues values() const;
  KeywordPlan::ValueAt valueAt() const;
  std::vector<MergeField> items_;
  QHash<QString, size_t> byKey_;   // lower-case names to their place in items_
  QHash<QString, size_t> byName_;  // the names as declared, looked up first
};

}  // namespace stelvan
