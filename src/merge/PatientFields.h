#pragma once
// Fills the merge fields of one record for a template label: a patient's own
// columns with their insurance, doctor, referral source, bill-to-other party,
// appointments, latest diagnoses and balances; or a carrier's or referral
// source's own row. The lookups are prepared once for the run.

#include "core/Failure.h"
#include "report/Barcode.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlDatabase>

#include <memory>
#include <span>
#include <vector>

namespace stelvan {

class FieldDictionary;
class Recordset;

class PatientFields {
 public:
  // today: the date the ages, aging windows and future appointments count from.
  PatientFields(const QSqlDatabase& db, const QDate& today);
  ~PatientFields();
  PatientFields(const PatientFields&) = delete;
  PatientFields& operator=(const PatientFields&) = delete;

  // The lookups beyond the patient's own row, each giving a group of fields.
  enum Lookup : unsigned {
    InsuranceLookup = 1,
    DoctorLookup = 2,
    BalanceLookup = 4,
    BillToOtherLookup = 8,
    ReferralLookup = 16,
    AppointmentLookup = 32,
    LatestChargeLookup = 64,
    AllLookups = 127,
  };
  // The lookups whose fields a template names; a field no template names needs no value.
  static unsigned lookupsFor(const QString& templateText);
  // The same, from the fields already found named.
  static unsigned lookupsFor(const QSet<QString>& namedFields);

  // What one patient's fields are made from; read once per patient.
  struct Facts;
  // One merge field: its name, the lookup its value needs (0: the patient's own row) and how its value
  // is made from the facts; none for a field declared for templates and left empty on purpose.
  struct Row {
    const char* name;
    unsigned lookup;
    QString (*value)(const Facts&);
  };
  // Every merge field, in the dictionary's order.
  static std::span<const Row> rows();

  // A field left blank because the record holds something that cannot be read there: a date that is no
  // date, a number that is no number, a reference to a row that is gone. lookup: the lookup whose fields
  // all went blank (a reference that is gone), or 0 for the one field.
  struct Damage {
    QString field;
    QString why;
    unsigned lookup = 0;
  };

  // The most records whose lookups one statement reads.
  static constexpr int kLookupBatch = 500;
  // Reads the lookups of every patient in the set (at most a few batches' worth) with one statement each,
  // for the fill of each of them that follows; a failure when the database failed.
  Outcome prefetch(const Recordset& patients, unsigned lookups = AllLookups);
  // The statements run so far.
  int statementsRun() const;
  // Only these fields are given values from now on (a template's named fields): the others are never
  // worked out. Every field is, until this is called.
  void setFieldsWanted(const QSet<QString>& named);
  // The symbology [AccountBarcode] is drawn in (Code 128 unless the job names another).
  void setBarcodeKind(BarcodeKind kind) { barcode_ = kind == BarcodeKind::None ? BarcodeKind::Code128 : kind; }

  // The patient on which the row stands. Damaged data leaves its fields blank and is named in the
  // result; a failure only when the database itself failed (the fields filled before it keep their
  // values). Lookups left out leave their fields as the substitutions for missing data have them.
  Result<QList<Damage>> fill(const Recordset& patient, FieldDictionary& fields, unsigned lookups = AllLookups);
  // The fields a template names, by their bracketed names.
  static QSet<QString> fieldsNamedIn(const QString& templateText);

  // A carrier's or a referral source's row, as stored.
  static void fillCarrier(const Recordset& carrier, FieldDictionary& fields);
  static void fillReferral(const Recordset& referral, FieldDictionary& fields);

  // The whole years of an age on a reference date; a birthday on it counts as reached.
  static int ageInYears(const QDate& birth, const QDate& on);
  static QString insuranceTypeName(int code);
  static QString money(double value);
  static QString paddedMoney(double value);

 private:
  struct Statements;
  std::unique_ptr<Statements> sql_;
  QDate today_;
  std::vector<const Row*> filled_;  // the rows given values, in the dictionary's order
  BarcodeKind barcode_ = BarcodeKind::Code128;
};

}  // namespace stelvan
