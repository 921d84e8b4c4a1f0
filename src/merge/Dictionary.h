#pragma once
// The merge fields a label template can name, in the order they are merged,
// each with the current record's value.

#include <QHash>
#include <QString>
#include <QVariant>

#include "util/ErrorReporter.h"

#include <memory>
#include <vector>

namespace stelvan {

class ErrorReporter;
class RichTextDocument;

class CDictItem {
 public:
  QString FieldName;
  QString Data;
};

// A key already present, a key or position that is not there.
class DictionaryError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

class CDictItems {
 public:
  using Entry = std::shared_ptr<CDictItem>;

  // Keyed by the name (any letter case) unless it is empty. Throws DictionaryError for a key already present.
  Entry Add(const QString& sFieldName, const QVariant& vData = {});
  // By 1-based position or by name; throws DictionaryError when there is none.
  Entry Item(int position) const;
  Entry Item(const QString& key) const;
  int Count() const { return static_cast<int>(items_.size()); }
  void Remove(int position);
  void Remove(const QString& key);
  // None when the name is not there.
  Entry Find(const QString& fieldName) const;
  const std::vector<Entry>& NewEnum() const { return items_; }

  void BuildDictionary();
  void ClearData();
  void ProcessDictionary(RichTextDocument& document, ErrorReporter& reporter) const;

  static const std::vector<QString>& fieldNames();

 private:
  std::vector<Entry> items_;
  QHash<QString, Entry> byKey_;  // lower-case names
};

}  // namespace stelvan
