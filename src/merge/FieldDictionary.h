#pragma once
// The merge fields a label template can name, in the order they are merged,
// each with the current record's value.

#include <QHash>
#include <QString>
#include <QVariant>

#include "core/ErrorReporter.h"

#include <memory>
#include <vector>

namespace stelvan {

class ErrorReporter;
class RichTextDocument;

class MergeField {
 public:
  QString FieldName;
  QString Data;
};

// A key already present, a key or position that is not there.
class DictionaryError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

class FieldDictionary {
 public:
  using Entry = std::shared_ptr<MergeField>;

  // Keyed by the name (any letter case) unless it is empty. Throws DictionaryError for a key already present.
  Entry add(const QString& sFieldName, const QVariant& vData = {});
  // By 1-based position or by name; throws DictionaryError when there is none.
  Entry item(int position) const;
  Entry item(const QString& key) const;
  int count() const { return static_cast<int>(items_.size()); }
  void remove(int position);
  void remove(const QString& key);
  // None when the name is not there.
  Entry find(const QString& fieldName) const;
  const std::vector<Entry>& entries() const { return items_; }

  void buildDictionary();
  void clearData();
  void processDictionary(RichTextDocument& document, ErrorReporter& reporter) const;

  static const std::vector<QString>& fieldNames();

 private:
  std::vector<Entry> items_;
  QHash<QString, Entry> byKey_;  // lower-case names
};

}  // namespace stelvan
