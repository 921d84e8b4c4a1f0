#include "merge/FieldDictionary.h"

#include "merge/KeywordMerge.h"

namespace stelvan {

const std::vector<QString>& FieldDictionary::fieldNames() {
  static const std::vector<QString> names = {QStringLiteral("\\n"),
                                             QStringLiteral("Today"),
                                             QStringLiteral("Time"),
                                             QStringLiteral("Account"),
                                             QStringLiteral("FirstName"),
                                             QStringLiteral("MI"),
                                             QStringLiteral("Title"),
                                             QStringLiteral("LastName"),
                                             QStringLiteral("Address"),
                                             QStringLiteral("Address2"),
                                             QStringLiteral("City"),
                                             QStringLiteral("State"),
                                             QStringLiteral("Zip"),
                                             QStringLiteral("HomePhone"),
                                             QStringLiteral("WorkPhone"),
                                             QStringLiteral("WorkExt"),
                                             QStringLiteral("AutoBill"),
                                             QStringLiteral("Birthday"),
                                             QStringLiteral("Age"),
                                             QStringLiteral("SSN"),
                                             QStringLiteral("Sex"),
                                             QStringLiteral("Marital"),
                                             QStringLiteral("Student"),
                                             QStringLiteral("Status"),
                                             QStringLiteral("ICD91"),
                                             QStringLiteral("ICD92"),
                                             QStringLiteral("ICD93"),
                                             QStringLiteral("ICD94"),
                                             QStringLiteral("LastChargeDate"),
                                             QStringLiteral("LastPayDate"),
                                             QStringLiteral("LastBillDate"),
                                             QStringLiteral("Spouse"),
                                             QStringLiteral("RecallDate"),
                                             QStringLiteral("LastPayAmount"),
                                             QStringLiteral("LastPaySource"),
                                             QStringLiteral("Note"),
                                             QStringLiteral("Ins1Copay"),
                                             QStringLiteral("Ins2Copay"),
                                             QStringLiteral("Ins1Percent"),
                                             QStringLiteral("Ins2Percent"),
                                             QStringLiteral("Ins1Deductible"),
                                             QStringLiteral("Ins2Deductible"),
                                             QStringLiteral("Ins1Mnem"),
                                             QStringLiteral("Ins1Name"),
                                             QStringLiteral("Ins1Assign"),
                                             QStringLiteral("Ins1Num"),
                                             QStringLiteral("PtIns1Id"),
                                             QStringLiteral("Ins1Grp"),
                                             QStringLiteral("Ins2Grp"),
                                             QStringLiteral("Ins1Eff"),
                                             QStringLiteral("Ins2Eff"),
                                             QStringLiteral("Ins1Trm"),
                                             QStringLiteral("Ins2Trm"),
                                             QStringLiteral("Ins1Address1"),
                                             QStringLiteral("Ins1Address2"),
                                             QStringLiteral("Ins1City"),
                                             QStringLiteral("Ins1State"),
                                             QStringLiteral("Ins1Zip"),
                                             QStringLiteral("Ins1Contact"),
                                             QStringLiteral("Ins1Type"),
                                             QStringLiteral("Ins2Mnem"),
                                             QStringLiteral("Ins2Name"),
                                             QStringLiteral("Ins2Assign"),
                                             QStringLiteral("Ins2Num"),
                                             QStringLiteral("PtIns2Id"),
                                             QStringLiteral("Ins2Address1"),
                                             QStringLiteral("Ins2Address2"),
                                             QStringLiteral("Ins2City"),
                                             QStringLiteral("Ins2State"),
                                             QStringLiteral("Ins2Zip"),
                                             QStringLiteral("Ins2Contact"),
                                             QStringLiteral("Ins2Type"),
                                             QStringLiteral("DocCode"),
                                             QStringLiteral("DocFirstName"),
                                             QStringLiteral("DocMI"),
                                             QStringLiteral("DocTitle"),
                                             QStringLiteral("DocLastName"),
                                             QStringLiteral("DocCredentials"),
                                             QStringLiteral("DocGroup"),
                                             QStringLiteral("DocAddress1"),
                                             QStringLiteral("DocAddress2"),
                                             QStringLiteral("DocCity"),
                                             QStringLiteral("DocState"),
                                             QStringLiteral("DocZip"),
                                             QStringLiteral("DocPhone"),
                                             QStringLiteral("DocTaxId"),
                                             QStringLiteral("DocLicense"),
                                             QStringLiteral("DocUPIN"),
                                             QStringLiteral("Age30"),
                                             QStringLiteral("Age60"),
                                             QStringLiteral("Age90"),
                                             QStringLiteral("Age120"),
                                             QStringLiteral("Age120p"),
                                             QStringLiteral("UnassignedPmts"),
                                             QStringLiteral("TotalAging"),
                                             QStringLiteral("Ins1Due"),
                                             QStringLiteral("Ins1Phone"),
                                             QStringLiteral("Ins2Due"),
                                             QStringLiteral("Ins2Phone"),
                                             QStringLiteral("PatientDue"),
                                             QStringLiteral("OtherDue"),
                                             QStringLiteral("TotalCharges"),
                                             QStringLiteral("TotalPayments"),
                                             QStringLiteral("BOFirstName"),
                                             QStringLiteral("BOMI"),
                                             QStringLiteral("BOTitle"),
                                             QStringLiteral("BOLastName"),
                                             QStringLiteral("BOAddress"),
                                             QStringLiteral("BOAddress2"),
                                             QStringLiteral("BOCity"),
                                             QStringLiteral("BOState"),
                                             QStringLiteral("BOZip"),
                                             QStringLiteral("BOPatientName"),
                                             QStringLiteral("RefFirstName"),
                                             QStringLiteral("RefMI"),
                                             QStringLiteral("RefLastName"),
                                             QStringLiteral("RefAddress"),
                                             QStringLiteral("RefCity"),
                                             QStringLiteral("RefState"),
                                             QStringLiteral("RefZip"),
                                             QStringLiteral("ApptStart1"),
                                             QStringLiteral("ApptStart2"),
                                             QStringLiteral("ApptStart3"),
                                             QStringLiteral("ApptStart4"),
                                             QStringLiteral("ApptStart"),
                                             QStringLiteral("ApptEnd"),
                                             QStringLiteral("ApptStatus"),
                                             QStringLiteral("ApptProcedure"),
                                             QStringLiteral("ApptDescription"),
                                             QStringLiteral("ApptProvider"),
                                             QStringLiteral("ApptStartTime"),
                                             QStringLiteral("ApptStartDate"),
                                             QStringLiteral("ApptStartDateLong"),
                                             QStringLiteral("ApptEndTime"),
                                             QStringLiteral("ApptEndDate"),
                                             QStringLiteral("ApptEndDateLong"),
                                             QStringLiteral("UnpostedCharges"),
                                             QStringLiteral("UnpostedPayments"),
                                             QStringLiteral("UnpostedCredits"),
                                             QStringLiteral("UnpostedDebits")};
  return names;
}

MergeField& FieldDictionary::add(const QString& sFieldName, const QVariant& vData) {
  const QString key = sFieldName.toLower();
  if (!sFieldName.isEmpty() && byKey_.contains(key))
    throw DictionaryError(
        457, QStringLiteral("This key is already associated with an element of this collection: ") + sFieldName);
  items_.push_back(MergeField{sFieldName, vData.isNull() ? QString() : vData.toString()});
  if (!sFieldName.isEmpty()) {
    byKey_.insert(key, items_.size() - 1);
    byName_.insert(sFieldName, items_.size() - 1);
  }
  return items_.back();
}

MergeField& FieldDictionary::item(int position) {
  if (position < 1 || position > count())
    throw DictionaryError(9, QStringLiteral("Subscript out of range: ") + QString::number(position));
  return items_[static_cast<size_t>(position - 1)];
}

MergeField& FieldDictionary::item(const QString& key) {
  MergeField* e = find(key);
  if (!e) throw DictionaryError(5, QStringLiteral("Invalid procedure call or argument: no field ") + key);
  return *e;
}

void FieldDictionary::remove(int position) {
  item(position);  // throws for a position that is not there
  items_.erase(items_.begin() + (position - 1));
  // Places after the removed entry moved down by one.
  byKey_.clear();
  byName_.clear();
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i].FieldName.isEmpty()) {
      byKey_.insert(items_[i].FieldName.toLower(), i);
      byName_.insert(items_[i].FieldName, i);
    }
}

void FieldDictionary::remove(const QString& key) {
  MergeField& e = item(key);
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
      add(name);
    } catch (const DictionaryError&) {
      // Declared already: a second call leaves the dictionary as it was.
    }
  }
}

void FieldDictionary::clearData() {
  for (MergeField& e : items_) e.Data.clear();
}

QStringList FieldDictionary::processDictionary(RichTextDocument& document, ErrorReporter& reporter) const {
  // A keyword names its field as declared, letter for letter.
  return mergeKeywords(
      document,
      [this](const QString& name) -> const QString* {
        const auto at = byName_.constFind(name);
        return at == byName_.constEnd() ? nullptr : &items_[*at].Data;
      },
      reporter);
}

}  // namespace stelvan
