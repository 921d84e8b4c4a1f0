/*
 * Holds the merge fields in declared order in a vector, indexed twice by hash, once by exact name
 * and once by lower-cased name, both mapping to 0-based places in that vector. Removing a field
 * rebuilds both indexes. Merging either reads the template's keywords afresh on each call, or uses
 * a KeywordPlan whose field numbers are places in the vector. Those numbers hold only while no
 * field is added or removed.
 */
#include "merge/FieldDictionary.h"

#include "merge/KeywordMerge.h"
#include "merge/PatientFields.h"

#include <QSet>

namespace stelvan {

// Built on first call from the PatientFields rows, in their order, and then kept.
const std::vector<QString>& FieldDictionary::fieldNames() {
  static const std::vector<QString> names = [] {
    std::vector<QString> all;
    for (const PatientFields::Row& field : PatientFields::rows()) all.push_back(QLatin1String(field.name));
    return all;
  }();
  return names;
}

bool FieldDictionary::isFieldName(const QString& name) {
  static const QSet<QString> names(fieldNames().begin(), fieldNames().end());
  return names.contains(name);
}

MergeField& FieldDictionary::add(const QString& fieldName, const QVariant& value) {
  const QString key = fieldName.toLower();
  // The duplicate test ignores case, so "lastname" after "LastName" throws 457. Unnamed entries
  // are never tested, and are reachable only by position.
  if (!fieldName.isEmpty() && byKey_.contains(key))
    throw DictionaryError(
        457, QStringLiteral("This key is already associated with an element of this collection: ") + fieldName);
  items_.push_back(MergeField{fieldName, value.isNull() ? QString() : value.toString()});
  if (!fieldName.isEmpty()) {
    // Adding may grow the vector, which invalidates every reference or pointer given out earlier.
    byKey_.insert(key, items_.size() - 1);
    byName_.insert(fieldName, items_.size() - 1);
  }
  return items_.back();
}

MergeField& FieldDictionary::item(int position) {
  // Valid positions run from 1 to count(); with three fields, 4 and 0 both throw.
  if (position < 1 || position > count())
    throw DictionaryError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range: ") + QString::number(position));
  return items_[static_cast<size_t>(position - 1)];
}

MergeField& FieldDictionary::item(const QString& key) {
  MergeField* e = find(key);
  if (!e) throw DictionaryError(kInvalidCall, QStringLiteral("Invalid procedure call or argument: no field ") + key);
  return *e;
}

void FieldDictionary::remove(int position) {
  item(position);  // throws for a position that is not there
  items_.erase(items_.begin() + (position - 1));
  // Places after the removed entry moved down by one.
  byKey_.clear();
  byName_.clear();
  // Rebuilt from scratch, so each removal costs one pass over all entries.
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].name.isEmpty()) {
      byKey_.insert(items_[i].name.toLower(), i);
      byName_.insert(items_[i].name, i);
    }
}

void FieldDictionary::remove(const QString& key) {
  MergeField& e = item(key);
  // The pointer difference is the 0-based place; adding 1 gives the position remove(int) expects.
  remove(static_cast<int>(&e - items_.data()) + 1);
}

MergeField* FieldDictionary::find(const QString& fieldName) {
  if (fieldName.isEmpty()) return nullptr;
  // Names are mostly given as declared; only other spellings need lower-casing.
  if (const auto exact = byName_.constFind(fieldName); exact != byName_.constEnd()) return &items_[*exact];
  const auto at = byKey_.constFind(fieldName.toLower());
  return at == byKey_.constEnd() ? nullptr : &items_[*at];
}

void FieldDictionary::buildDictionary() {
  for (const QString& name : fieldNames()) {
    try {
      // Each declared field starts with empty data.
      add(name);
    } catch (const DictionaryError&) {
      // Declared already: a second call leaves the dictionary as it was.
    }
  }
}

void FieldDictionary::clearData() {
  // Names and indexes stay, so plans made earlier remain valid.
  for (MergeField& e : items_) e.data.clear();
}

FieldValues FieldDictionary::values() const {
  // A keyword names its field as declared, letter for letter.
  return [this](const QString& name) -> const QString* {
    const auto at = byName_.constFind(name);
    return at == byName_.constEnd() ? nullptr : &items_[*at].data;
  };
}

QStringList FieldDictionary::processDictionary(RichTextDocument& document, ErrorReporter& reporter) const {
  return mergeKeywords(document, values(), reporter);
}

KeywordPlan FieldDictionary::planFor(const QString& plain) const {
  // Only exact names are planned; -1 leaves that bracketed text out of the plan, so it is never
  // replaced.
  return KeywordPlan(plain, [this](const QString& name) {
    const auto at = byName_.constFind(name);
    return at == byName_.constEnd() ? -1 : static_cast<int>(*at);
  });
}

KeywordPlan::ValueAt FieldDictionary::valueAt() const {
  // No bounds check: the number must come from planFor on this dictionary, with no add or remove
  // since.
  return [this](int field) -> const QString& { return items_[static_cast<size_t>(field)].data; };
}

QStringList FieldDictionary::processDictionary(RichTextDocument& document, const KeywordPlan& plan,
                                               ErrorReporter& reporter) const {
  return plan.merge(document, valueAt(), reporter);
}

QStringList FieldDictionary::processDictionary(RichLines& lines, const KeywordPlan& plan,
                                               ErrorReporter& reporter) const {
  return plan.merge(lines, valueAt(), reporter);
}

}  // namespace stelvan
