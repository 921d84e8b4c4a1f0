/*
 * Fills the merge fields of a patient's letter or label in a FieldDictionary from the patient's
 * own row and from lookups (policies and carriers, doctor, balances, bill-to-other, referral
 * source, appointments, latest charge), each chosen by a bit in a lookup mask. Statements reads
 * those lookups for a whole set of patients at once, grouping each statement's rows by key. fill
 * first gathers everything into a Facts object, then runs the value function of every wanted row
 * of kRows against it, so the order of fields never matters. Unreadable data is collected as
 * Damage rather than stopping the merge. A caller constructs PatientFields, may narrow the fields
 * with setFieldsWanted and read a batch with prefetch, then calls fill once per patient;
 * fillCarrier and fillReferral fill labels from a carrier's or referral source's own row.
 */
#include "merge/PatientFields.h"

#include "core/Tools.h"
#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "merge/FieldDictionary.h"
#include "merge/KeywordMerge.h"
#include "merge/PatientQueries.h"
#include "report/Barcode.h"

#include <QCoreApplication>
#include <QTime>

#include <functional>
#include <map>

#include <array>
#include <span>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct PatientFieldsText {
  // The macro gives the struct a static tr() whose translation context is PatientFields, so every
  // message below is looked up under that one context.
  Q_DECLARE_TR_FUNCTIONS(PatientFields)
};
}  // namespace

using namespace PatientQueries;

namespace {

// The date the practice database writes for "no date".
const QDate kZeroDate(1899, 12, 30);

// Month first despite its name: 5 March 2001 gives "03/05/2001". An empty optional gives an empty
// string, which the callers rely on for "no date".
QString dayFirst(const std::optional<QDate>& d) { return d ? d->toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

// A field of a carrier's or referral source's label: the column it shows, and how.
struct ColumnField {
  // The merge field's name as the dictionary declares it; the names match the Ins1 and Ref rows of
  // kRows, so a label filled from these tables uses the same template fields.
  const char* name;
  const char* column;
  QString (*format)(const QString&);  // none: as stored
};

// Plain functions rather than lambdas with captures, so that they fit the table's function-pointer
// slot; phone cleans the text before formatting it, as the doctor's phone in kRows does.
QString zip(const QString& text) { return Tools::formatZip(text); }
QString phone(const QString& text) { return Tools::formatPhone(Tools::cleanPhone(text)); }

// Only the zip and phone are reformatted; every other column is shown as the row's text gives it.
const ColumnField kCarrierFields[] = {
    {"Ins1Mnem", "Mnem", nullptr},          {"Ins1Name", "CorpName", nullptr},  {"Ins1Address1", "CorpAddr1", nullptr},
    {"Ins1Address2", "CorpAddr2", nullptr}, {"Ins1City", "Corp_City", nullptr}, {"Ins1State", "Corp_State", nullptr},
    {"Ins1Zip", "Corp_Zip", zip},           {"Ins1Phone", "Phone", phone},
};
// Only the zip is reformatted here; a referral row has no phone field in this table.
const ColumnField kReferralFields[] = {
    {"RefFirstName", "Ref_First", nullptr},
    {"RefMI", "Ref_Int", nullptr},
    {"RefLastName", "Ref_Last", nullptr},
    {"RefAddress", "Address", nullptr},
    {"RefCity", "City", nullptr},
    {"RefState", "State", nullptr},
    {"RefZip", "Zip", zip},
};

// A declared field takes the value; a name the dictionary lacks is passed over.
void setField(FieldDictionary& fields, const char* name, const QString& value) {
  // find gives null for an undeclared name, so a template that leaves a field out costs nothing
  // and raises no error.
  if (MergeField* field = fields.find(QLatin1String(name))) field->data = value;
}

// A row of its own: the line-break field breaks the line, and each field shows its column.
template <size_t N>
void fillColumns(const Recordset& row, const ColumnField (&table)[N], FieldDictionary& fields) {
  // The field named backslash-n gets a real line break here, while the patient's row in kRows
  // gives it an empty value.
  setField(fields, "\\n", QStringLiteral("\r\n"));
  for (const ColumnField& field : table) {
    const QString text = row.text(QLatin1String(field.column));
    // A null format means the text as stored; otherwise the column's text is passed through it,
    // e.g. Corp_Zip through zip.
    setField(fields, field.name, field.format ? field.format(text) : text);
  }
}

// Answers 0 for an empty recordset, a missing column or a value number() cannot read, so a patient
// without a balance row gets zeros rather than an error. The emptiness and column checks come
// first so that number() is never asked about a column that is not there.
double numberOr0(const Recordset& rs, const QString& field) {
  if (rs.isEmpty() || !rs.hasField(field)) return 0;
  return rs.number(field).value_or(0);
}

}  // namespace

// The lookups of a batch of records: the rows one statement read for all of them, and where each
// record's rows are.
struct Grouped {
  // Every row one statement set read, for all keys of the batch.
  Recordset rows;
  // Maps each key to the indices of its rows in rows; a key can own several rows, such as a
  // patient's two policies.
  QHash<qint64, std::vector<int>> places;
  // A key that was not read gives pick of no indices, which the callers test with isEmpty.
  Recordset of(qint64 key) const { return rows.pick(places.value(key)); }
};

struct PatientFields::Statements {
  // The dialect is taken from the connection so that the statements that depend on it (balances,
  // unposted totals, appointments) are written for that database.
  explicit Statements(const QSqlDatabase& database) : db(database), dialect(SqlDialect::of(database)) {}
  // db must stay declared before lists, whose initialiser uses it; members are initialised in
  // declaration order.
  QSqlDatabase db;
  SqlDialect dialect;
  // The lookups' statements, for lists of patients (or carriers, doctors, referral sources).
  KeyedStatements lists{db, kLookupBatch};

  // What the last batch read, for the patients in it.
  QSet<qint64> patients;
  // The lookup mask of the last read; holds compares against it so a patient is only served from
  // the batch when every bit it needs was read.
  unsigned lookups = 0;
  // Each group keeps what the last read that wanted it left; read does not clear the groups it
  // skips, and holds keeps fill from using a group whose bit the last read lacked.
  Grouped policies, carriers, billToOthers, referrals, appointments, charges, balances, unposted, dues;
  // Doctors are keyed by a text code, not a number, so they are kept apart from the Grouped
  // members.
  Recordset doctors;
  // Maps each doctor code to the indices of its rows in doctors.
  QHash<QString, std::vector<int>> doctorPlaces;

  Grouped grouped(const std::function<SqlStatement(const QVariantList&)>& make, const QVariantList& keys,
                  const char* keyColumn) {
    // The rows for all keys are opened through lists and then indexed by keyColumn, so each
    // patient's rows can be found later without another statement.
    Grouped g{lists.open(make, keys), {}};
    g.places = g.rows.placesBy(QLatin1String(keyColumn));
    return g;
  }

  // Reads the lookups of every patient in the set.
  void read(const Recordset& set, unsigned wanted) {
    // The old batch is dropped before anything is read; if a statement throws part way, prefetch
    // clears patients again so no patient is taken as read.
    patients.clear();
    lookups = wanted;
    QVariantList ptNums, docs, refNums;
    // fieldIndex gives a negative index when the set has no such column; the loop below tests for
    // that instead of reading a bad column.
    const int ptColumn = set.fieldIndex(QStringLiteral("PtNum"));
    const int docColumn = set.fieldIndex(QStringLiteral("Doc"));
    const int refColumn = set.fieldIndex(QStringLiteral("Refnum"));
    for (int row = 0; row < set.recordCount(); ++row) {
      // Without a PtNum column every patient counts as account 0.
      const qint64 account = ptColumn < 0 ? 0 : wholeOr0(set.value(row, ptColumn));
      patients.insert(account);
      ptNums << account;
      // Doctor codes are trimmed before they become keys; null codes are skipped so no statement
      // looks for them.
      if (docColumn >= 0 && !set.value(row, docColumn).isNull()) docs << set.value(row, docColumn).toString().trimmed();
      if (refColumn >= 0 && !set.value(row, refColumn).isNull()) refNums << wholeOr0(set.value(row, refColumn));
    }
    // Runs a lookup's reading only when its bit is in wanted, so a template that names no balance
    // field never runs the balance statements.
    auto when = [wanted](unsigned lookup, auto read) {
      if (wanted & lookup) read();
    };
    // Carriers are read after policies because their keys are the policies' InsNum values; a
    // policy without a readable InsNum contributes 0.
    when(InsuranceLookup, [&] {
      policies = grouped(policiesSQL, ptNums, "PtNum");
      QVariantList insNums;
      const int insColumn = policies.rows.fieldIndex(QStringLiteral("InsNum"));
      for (int row = 0; row < policies.rows.recordCount(); ++row)
        insNums << (insColumn < 0 ? 0 : wholeOr0(policies.rows.value(row, insColumn)));
      carriers = grouped(carriersSQL, insNums, "InsNum");
    });
    when(DoctorLookup, [&] {
      // Keyed by the Doc text, matching the trimmed codes gathered above.
      doctors = lists.open(doctorsSQL, docs);
      doctorPlaces = doctors.placesByText(QStringLiteral("Doc"));
    });
    when(BalanceLookup, [&] {
      // Balances and appointments are computed as of today, so the constructor sets today before
      // any read can run.
      balances = grouped([this](const QVariantList& k) { return balancesSQL(dialect, today, k); }, ptNums, "PtNum");
      unposted = grouped([this](const QVariantList& k) { return unpostedTotalsSQL(dialect, k); }, ptNums, "PtNum");
      dues = grouped(duesSQL, ptNums, "PtNum");
    });
    when(BillToOtherLookup, [&] { billToOthers = grouped(billToOthersSQL, ptNums, "PtNum"); });
    when(ReferralLookup, [&] { referrals = grouped(referralsSQL, refNums, "RefNum"); });
    when(AppointmentLookup, [&] {
      appointments =
          grouped([this](const QVariantList& k) { return appointmentsSQL(dialect, today, k); }, ptNums, "Pid");
    });
    when(LatestChargeLookup, [&] { charges = grouped(latestChargesSQL, ptNums, "PtNum"); });
  }
  bool holds(qint64 account, unsigned wanted) const {
    // Example: after a read for Insurance and Doctor, a fill wanting only Insurance is served from
    // the batch, while one wanting Balance as well is read again alone.
    return patients.contains(account) && (lookups & wanted) == wanted;
  }

  // The patient's policy of this order (1 primary, 2 secondary), if any.
  Recordset policy(qint64 account, int order) const {
    // InsOrder is 1 for the primary policy and 2 for the secondary; the first of the patient's
    // rows with the requested order wins.
    const int orderColumn = policies.rows.fieldIndex(QStringLiteral("InsOrder"));
    for (const int row : policies.places.value(account))
      if (wholeOr0(policies.rows.value(row, orderColumn)) == order) return policies.rows.pick({row});
    // No policy of that order: an empty pick, which fill skips.
    return policies.rows.pick({});
  }
  // An unknown code gives an empty pick; the match is on the exact text.
  Recordset doctor(const QString& code) const { return doctors.pick(doctorPlaces.value(code)); }

  // Reads a value as a whole number whether it is stored as an integer, a decimal or text. Integer
  // text is tried first; a decimal is rounded half away from zero: "12" gives 12, "2.5" gives 3,
  // "-2.5" gives -3, and "abc" or a null gives 0.
  static qint64 wholeOr0(const QVariant& v) {
    bool whole = false;
    const qint64 n = v.toString().trimmed().toLongLong(&whole);
    if (whole) return n;
    const double d = v.toString().trimmed().toDouble(&whole);
    return whole ? static_cast<qint64>(d < 0 ? d - 0.5 : d + 0.5) : 0;
  }
  // Set by the constructor; the dated statements in read use it.
  QDate today;
};

// Everything one patient's fields are made from, read before any field is filled.
struct PatientFields::Facts {
  // What a patient's own columns and their first lookups give.
  struct Summary {
    // 0 until fill reads PtNum; 0 also when the row has none.
    qint64 account = 0;
    QString birthday, home, work;
    // Stays "Assign" unless the policy's ASSGN is N ("No Assign") or there is no carrier of that
    // order ("N/A").
    std::array<QString, 2> assign{QStringLiteral("Assign"), QStringLiteral("Assign")};
    // Index 0 is the primary policy and 1 the secondary, as in every two-element array of Facts.
    std::array<QString, 2> mnemonic, carrierName, carrierPhone, memberId;
    QString doctorName, doctorCode;
    bool autoBill = false;
  };

  // One policy's details, read only when the patient has a primary carrier.
  struct Policy {
    // Left 0 unless the patient has a primary carrier; carrierRow and the type step treat 0 as no
    // carrier.
    qint64 carrier = 0;
    QString group, effective, termination;
    // fill sets at most one of copay and percent: copay when it is positive, otherwise percent.
    double copay = 0, percent = 0, deductible = 0;
  };

  struct Balances {
    // Totals of posted charges and payments; TotalAging shows charges minus payments.
    double charges = 0, payments = 0, unassigned = 0;
    std::array<double, 5> aging{};  // 0-30, 31-60, 61-90, 91-120, over 120
    // Charges, payments, credits and debits not yet posted, in that order.
    std::array<double, 4> unposted{};
    std::array<double, 4> dues{};  // primary, secondary, patient, other
  };

  // Keeps a reference to the patient's row, so the row must outlive the Facts; fill's argument
  // does.
  Facts(const Recordset& patient, const QDate& on, const QString& now) : row(patient), today(on), time(now) {}
  const Recordset& row;
  QDate today;
  QString time;
  Summary s;
  // The birth date as read, kept even when it is the zero date; Age tests it against today.
  std::optional<QDate> birth;
  std::array<Policy, 2> policies;
  std::array<std::optional<Recordset>, 2> carriers;  // the carriers' own rows, by policy
  std::array<QString, 2> carrierType;
  std::optional<Recordset> doctor, billToOther, referral, charge;
  Balances b;
  std::array<QString, 4> starts;  // the next four appointments
  // Copied from the owner's setting before any field is filled.
  BarcodeKind barcode = BarcodeKind::Code128;
  // What could not be read; the value functions add to it as they go.
  mutable QList<PatientFields::Damage> damage;
  // lookup names the lookup that failed; 0 means the patient's own row.
  void damaged(const QString& field, const QString& why, unsigned lookup = 0) const {
    damage.push_back({field, why, lookup});
  }
};

namespace {

// The patient's own columns, trimmed.
QString own(const PatientFields::Facts& f, const char* column) { return f.row.text(QLatin1String(column)); }

// What a column holds that its type cannot read, quoted; empty when it is empty or reads.
QString unreadableDate(const Recordset& row, const QString& column) {
  // Empty when the column is null, reads as a date, or holds only blanks; otherwise a message
  // quoting the text, e.g. "abc" gives "\"abc\" is no date".
  if (row.isNull(column) || row.date(column)) return {};
  const QString text = row.text(column);
  return text.isEmpty() ? QString() : PatientFieldsText::tr("\"%1\" is no date").arg(text);
}
// Same rule as for dates: a null or readable number or a blank text gives no message, anything
// else is quoted.
QString unreadableNumber(const Recordset& row, const QString& column) {
  if (row.isNull(column) || row.number(column)) return {};
  const QString text = row.text(column);
  return text.isEmpty() ? QString() : PatientFieldsText::tr("\"%1\" is no number").arg(text);
}

// A date column that holds a real date, not the zero date the suite writes for none; one that holds no
// date at all is named as damaged.
QString ownDate(const PatientFields::Facts& f, const char* field, const char* column, bool afterZero) {
  // The damage is noted but the field is still filled: an unreadable date simply shows blank.
  const QString name = QLatin1String(column);
  if (const QString why = unreadableDate(f.row, name); !why.isEmpty()) f.damaged(QLatin1String(field), why);
  const auto d = f.row.date(name);
  // With afterZero, a date of 1899 or before, and so the zero date, shows blank; RecallDate passes
  // false, so a stored zero date shows as "12/30/1899".
  return d && (!afterZero || d->year() > 1899) ? dayFirst(d) : QString();
}

// A carrier's own row stands behind policy i only when there is a primary carrier and the row was found.
const Recordset* carrierRow(const PatientFields::Facts& f, size_t i) {
  // policies[i].carrier is set only on the primary-carrier path, so without a primary carrier even
  // a found secondary carrier shows no address, number, phone or type.
  return f.policies[i].carrier != 0 && f.carriers[i] ? &*f.carriers[i] : nullptr;
}
QString carrierText(const PatientFields::Facts& f, size_t i, const char* column) {
  const Recordset* carrier = carrierRow(f, i);
  return carrier ? carrier->text(QLatin1String(column)) : QString();
}
QString doctorText(const PatientFields::Facts& f, const char* column) {
  // Each of these helpers gives an empty string when its lookup found no row or was not wanted.
  return f.doctor ? f.doctor->text(QLatin1String(column)) : QString();
}
QString billToOtherText(const PatientFields::Facts& f, const char* column) {
  return f.billToOther ? f.billToOther->text(QLatin1String(column)) : QString();
}
QString referralText(const PatientFields::Facts& f, const char* column) {
  return f.referral ? f.referral->text(QLatin1String(column)) : QString();
}
QString diagnosis(const PatientFields::Facts& f, int which) {
  // which runs 1 to 4, naming the columns ICD9_1 to ICD9_4 of the latest charge.
  return f.charge ? f.charge->text(QStringLiteral("ICD9_%1").arg(which)) : QString();
}

using F = PatientFields::Facts;
// A row needing only the patient's own columns adds no bit to the lookup mask.
constexpr unsigned kOwnRow = 0;
using L = PatientFields::Lookup;

// Every merge field in the order a template author reads them: its name, the lookup its value needs,
// and how the value is made. A row without a way is declared for templates that name it and left
// empty on purpose: the suite keeps no such value for a patient.
const PatientFields::Row kRows[] = {
    {"\\n", kOwnRow, [](const F&) { return QString(); }},
    {"Today", kOwnRow, [](const F& f) { return Tools::shortDate(f.today); }},
    {"Time", kOwnRow, [](const F& f) { return f.time; }},
    {"Account", kOwnRow, [](const F& f) { return QString::number(f.s.account); }},
    {"FirstName", kOwnRow, [](const F& f) { return own(f, "FirstNam"); }},
    {"MI", kOwnRow, [](const F& f) { return own(f, "MidInit"); }},
    {"Title", kOwnRow, [](const F& f) { return own(f, "Title1"); }},
    {"LastName", kOwnRow, [](const F& f) { return own(f, "LastNam"); }},
    {"Address", kOwnRow, [](const F& f) { return own(f, "Address1"); }},
    {"Address2", kOwnRow, [](const F& f) { return own(f, "Address2"); }},
    {"City", kOwnRow, [](const F& f) { return own(f, "City"); }},
    {"State", kOwnRow, [](const F& f) { return own(f, "State"); }},
    {"Zip", kOwnRow, [](const F& f) { return Tools::formatZip(own(f, "ZIP")); }},
    {"HomePhone", kOwnRow, [](const F& f) { return f.s.home; }},
    {"WorkPhone", kOwnRow, [](const F& f) { return f.s.work; }},
    {"WorkExt", kOwnRow, [](const F& f) { return own(f, "Phone_ext"); }},
    {"AutoBill", kOwnRow, [](const F& f) { return f.s.autoBill ? QStringLiteral("On") : QStringLiteral("Off"); }},
    {"Birthday", kOwnRow, [](const F& f) { return f.s.birthday; }},
    // A birth date still to come is a slip in the record, not a negative age: the field is left blank.
    {"Age", kOwnRow,
     [](const F& f) {
       if (f.birth && *f.birth > f.today) return QString();
       // A blank birthday (none, unreadable, or the zero date) shows age 0. Example: born 15 June
       // 1990, on 14 June 2024, the age is 33.
       return QString::number(f.s.birthday.isEmpty() || !f.birth ? 0 : PatientFields::ageInYears(*f.birth, f.today));
     }},
    {"SSN", kOwnRow, [](const F& f) { return Tools::formatSSN(own(f, "SSN")); }},
    {"Sex", kOwnRow,
     [](const F& f) {
       // Only "M" reads as Male; any other text, an empty one included, shows Female.
       return own(f, "Psex") == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
     }},
    {"Marital", kOwnRow,
     [](const F& f) {
       // "M" and "S" are named; anything else, empty included, shows "Other".
       const QString marital = own(f, "Stat");
       return marital == QLatin1String("M")   ? QStringLiteral("Married")
              : marital == QLatin1String("S") ? QStringLiteral("Single")
                                              : QStringLiteral("Other");
     }},
    {"Student", kOwnRow,
     [](const F& f) {
       // "F" and "P" are named; anything else shows "N/A".
       const QString student = own(f, "Student");
       return student == QLatin1String("F")   ? QStringLiteral("Full Time")
              : student == QLatin1String("P") ? QStringLiteral("Part Time")
                                              : QStringLiteral("N/A");
     }},
    {"Status", kOwnRow, [](const F& f) { return own(f, "PtStatus"); }},
    {"ICD91", L::LatestChargeLookup, [](const F& f) { return diagnosis(f, 1); }},
    {"ICD92", L::LatestChargeLookup, [](const F& f) { return diagnosis(f, 2); }},
    {"ICD93", L::LatestChargeLookup, [](const F& f) { return diagnosis(f, 3); }},
    {"ICD94", L::LatestChargeLookup, [](const F& f) { return diagnosis(f, 4); }},
    {"LastChargeDate", kOwnRow, [](const F& f) { return ownDate(f, "LastChargeDate", "LastChgDt", true); }},
    {"LastPayDate", kOwnRow, [](const F& f) { return ownDate(f, "LastPayDate", "LastPayDt", true); }},
    {"LastBillDate", kOwnRow, [](const F& f) { return ownDate(f, "LastBillDate", "LastBillDt", true); }},
    {"Spouse", kOwnRow, [](const F& f) { return own(f, "SpousNam"); }},
    {"RecallDate", kOwnRow, [](const F& f) { return ownDate(f, "RecallDate", "Recall", false); }},
    {"LastPayAmount", kOwnRow, nullptr},
    {"LastPaySource", kOwnRow, nullptr},
    {"Note", kOwnRow, [](const F& f) { return own(f, "Remark"); }},
    {"Ins1Copay", L::InsuranceLookup, [](const F& f) { return PatientFields::money(f.policies[0].copay); }},
    {"Ins2Copay", L::InsuranceLookup, [](const F& f) { return PatientFields::money(f.policies[1].copay); }},
    {"Ins1Percent", L::InsuranceLookup, [](const F& f) { return PatientFields::money(f.policies[0].percent); }},
    {"Ins2Percent", L::InsuranceLookup, [](const F& f) { return PatientFields::money(f.policies[1].percent); }},
    {"Ins1Deductible", L::InsuranceLookup, [](const F& f) { return PatientFields::money(f.policies[0].deductible); }},
    {"Ins2Deductible", L::InsuranceLookup, [](const F& f) { return PatientFields::money(f.policies[1].deductible); }},
    {"Ins1Mnem", L::InsuranceLookup, [](const F& f) { return f.s.mnemonic[0]; }},
    {"Ins1Name", L::InsuranceLookup, [](const F& f) { return f.s.carrierName[0]; }},
    {"Ins1Assign", L::InsuranceLookup, [](const F& f) { return f.s.assign[0]; }},
    {"Ins1Num", L::InsuranceLookup,
     [](const F& f) { return carrierRow(f, 0) ? QString::number(f.policies[0].carrier) : QString(); }},
    {"PtIns1Id", L::InsuranceLookup, [](const F& f) { return f.s.memberId[0]; }},
    {"Ins1Grp", L::InsuranceLookup, [](const F& f) { return f.policies[0].group; }},
    {"Ins2Grp", L::InsuranceLookup, [](const F& f) { return f.policies[1].group; }},
    {"Ins1Eff", L::InsuranceLookup, [](const F& f) { return f.policies[0].effective; }},
    {"Ins2Eff", L::InsuranceLookup, [](const F& f) { return f.policies[1].effective; }},
    {"Ins1Trm", L::InsuranceLookup, [](const F& f) { return f.policies[0].termination; }},
    {"Ins2Trm", L::InsuranceLookup, [](const F& f) { return f.policies[1].termination; }},
    {"Ins1Address1", L::InsuranceLookup, [](const F& f) { return carrierText(f, 0, "CorpAddr1"); }},
    {"Ins1Address2", L::InsuranceLookup, [](const F& f) { return carrierText(f, 0, "CorpAddr2"); }},
    {"Ins1City", L::InsuranceLookup, [](const F& f) { return carrierText(f, 0, "Corp_City"); }},
    {"Ins1State", L::InsuranceLookup, [](const F& f) { return carrierText(f, 0, "Corp_State"); }},
    {"Ins1Zip", L::InsuranceLookup, [](const F& f) { return Tools::formatZip(carrierText(f, 0, "Corp_Zip")); }},
    {"Ins1Contact", L::InsuranceLookup, [](const F& f) { return carrierText(f, 0, "Contact"); }},
    {"Ins1Type", L::InsuranceLookup, [](const F& f) { return carrierRow(f, 0) ? f.carrierType[0] : QString(); }},
    {"Ins2Mnem", L::InsuranceLookup, [](const F& f) { return f.s.mnemonic[1]; }},
    {"Ins2Name", L::InsuranceLookup, [](const F& f) { return f.s.carrierName[1]; }},
    {"Ins2Assign", L::InsuranceLookup, [](const F& f) { return f.s.assign[1]; }},
    {"Ins2Num", L::InsuranceLookup,
     [](const F& f) { return carrierRow(f, 1) ? QString::number(f.policies[1].carrier) : QString(); }},
    {"PtIns2Id", L::InsuranceLookup, [](const F& f) { return f.s.memberId[1]; }},
    {"Ins2Address1", L::InsuranceLookup, [](const F& f) { return carrierText(f, 1, "CorpAddr1"); }},
    {"Ins2Address2", L::InsuranceLookup, [](const F& f) { return carrierText(f, 1, "CorpAddr2"); }},
    {"Ins2City", L::InsuranceLookup, [](const F& f) { return carrierText(f, 1, "Corp_City"); }},
    {"Ins2State", L::InsuranceLookup, [](const F& f) { return carrierText(f, 1, "Corp_State"); }},
    {"Ins2Zip", L::InsuranceLookup, [](const F& f) { return Tools::formatZip(carrierText(f, 1, "Corp_Zip")); }},
    {"Ins2Contact", L::InsuranceLookup, [](const F& f) { return carrierText(f, 1, "Contact"); }},
    {"Ins2Type", L::InsuranceLookup, [](const F& f) { return carrierRow(f, 1) ? f.carrierType[1] : QString(); }},
    {"DocCode", L::DoctorLookup, [](const F& f) { return f.s.doctorCode; }},
    {"DocFirstName", L::DoctorLookup, [](const F& f) { return doctorText(f, "FirstName"); }},
    {"DocMI", L::DoctorLookup, [](const F& f) { return doctorText(f, "MidInit"); }},
    {"DocTitle", L::DoctorLookup, [](const F& f) { return doctorText(f, "Title"); }},
    {"DocLastName", L::DoctorLookup, [](const F& f) { return f.s.doctorName; }},
    {"DocCredentials", L::DoctorLookup, [](const F& f) { return doctorText(f, "Creds"); }},
    {"DocGroup", L::DoctorLookup, [](const F& f) { return doctorText(f, "Group_Name"); }},
    {"DocAddress1", L::DoctorLookup, [](const F& f) { return doctorText(f, "Address1"); }},
    {"DocAddress2", L::DoctorLookup, [](const F& f) { return doctorText(f, "Address2"); }},
    {"DocCity", L::DoctorLookup, [](const F& f) { return doctorText(f, "City"); }},
    {"DocState", L::DoctorLookup, [](const F& f) { return doctorText(f, "State"); }},
    {"DocZip", L::DoctorLookup, [](const F& f) { return Tools::formatZip(doctorText(f, "ZIP")); }},
    {"DocPhone", L::DoctorLookup,
     [](const F& f) { return f.doctor ? Tools::formatPhone(Tools::cleanPhone(doctorText(f, "Phone"))) : QString(); }},
    {"DocTaxId", L::DoctorLookup, [](const F& f) { return doctorText(f, "num"); }},
    {"DocLicense", L::DoctorLookup, [](const F& f) { return doctorText(f, "Num1"); }},
    {"DocUPIN", L::DoctorLookup, [](const F& f) { return doctorText(f, "Upin"); }},
    {"Age30", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.aging[0]); }},
    {"Age60", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.aging[1]); }},
    {"Age90", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.aging[2]); }},
    {"Age120", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.aging[3]); }},
    {"Age120p", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.aging[4]); }},
    {"UnassignedPmts", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.unassigned); }},
    {"TotalAging", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.charges - f.b.payments); }},
    {"Ins1Due", L::BalanceLookup, [](const F& f) { return PatientFields::money(f.b.dues[0]); }},
    {"Ins1Phone", L::InsuranceLookup, [](const F& f) { return carrierRow(f, 0) ? f.s.carrierPhone[0] : QString(); }},
    {"Ins2Due", L::BalanceLookup, [](const F& f) { return PatientFields::money(f.b.dues[1]); }},
    {"Ins2Phone", L::InsuranceLookup, [](const F& f) { return carrierRow(f, 1) ? f.s.carrierPhone[1] : QString(); }},
    {"PatientDue", L::BalanceLookup, [](const F& f) { return PatientFields::money(f.b.dues[2]); }},
    {"OtherDue", L::BalanceLookup, [](const F& f) { return PatientFields::money(f.b.dues[3]); }},
    {"TotalCharges", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.charges); }},
    {"TotalPayments", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.payments); }},
    {"BOFirstName", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "FirstNam"); }},
    {"BOMI", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "MidInit"); }},
    {"BOTitle", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "Title1"); }},
    {"BOLastName", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "LastNam"); }},
    {"BOAddress", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "Address1"); }},
    {"BOAddress2", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "Address2"); }},
    {"BOCity", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "City"); }},
    {"BOState", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "State"); }},
    {"BOZip", L::BillToOtherLookup, [](const F& f) { return Tools::formatZip(billToOtherText(f, "ZIP")); }},
    {"BOPatientName", L::BillToOtherLookup, [](const F& f) { return billToOtherText(f, "Forptnt"); }},
    {"RefFirstName", L::ReferralLookup, [](const F& f) { return referralText(f, "Ref_First"); }},
    {"RefMI", L::ReferralLookup, [](const F& f) { return referralText(f, "Ref_Int"); }},
    {"RefLastName", L::ReferralLookup, [](const F& f) { return referralText(f, "Ref_Last"); }},
    {"RefAddress", L::ReferralLookup, [](const F& f) { return referralText(f, "Address"); }},
    {"RefCity", L::ReferralLookup, [](const F& f) { return referralText(f, "City"); }},
    {"RefState", L::ReferralLookup, [](const F& f) { return referralText(f, "State"); }},
    {"RefZip", L::ReferralLookup, [](const F& f) { return Tools::formatZip(referralText(f, "Zip")); }},
    {"ApptStart1", L::AppointmentLookup, [](const F& f) { return f.starts[0]; }},
    {"ApptStart2", L::AppointmentLookup, [](const F& f) { return f.starts[1]; }},
    {"ApptStart3", L::AppointmentLookup, [](const F& f) { return f.starts[2]; }},
    {"ApptStart4", L::AppointmentLookup, [](const F& f) { return f.starts[3]; }},
    {"ApptStart", kOwnRow, nullptr},
    {"ApptEnd", kOwnRow, nullptr},
    {"ApptStatus", kOwnRow, nullptr},
    {"ApptProcedure", kOwnRow, nullptr},
    {"ApptDescription", kOwnRow, nullptr},
    {"ApptProvider", kOwnRow, nullptr},
    {"ApptStartTime", kOwnRow, nullptr},
    {"ApptStartDate", kOwnRow, nullptr},
    {"ApptStartDateLong", kOwnRow, nullptr},
    {"ApptEndTime", kOwnRow, nullptr},
    {"ApptEndDate", kOwnRow, nullptr},
    {"ApptEndDateLong", kOwnRow, nullptr},
    {"UnpostedCharges", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.unposted[0]); }},
    {"UnpostedPayments", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.unposted[1]); }},
    {"UnpostedCredits", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.unposted[2]); }},
    {"UnpostedDebits", L::BalanceLookup, [](const F& f) { return PatientFields::paddedMoney(f.b.unposted[3]); }},
    // The account number as a barcode, drawn where the field stands.
    {"AccountBarcode", kOwnRow, [](const F& f) { return barcodeMarker(f.barcode, QString::number(f.s.account)); }},
};

}  // namespace

// kRows is a static array, so pointers into it, like those kept in filled_, stay valid for the
// life of the program.
std::span<const PatientFields::Row> PatientFields::rows() { return kRows; }

PatientFields::PatientFields(const QSqlDatabase& db, const QDate& today)
    : sql_(std::make_unique<Statements>(db)), today_(today) {
  // The statements need today before their first read, whether from prefetch or from fill.
  sql_->today = today;
  // By default every row with a value function is filled; rows without one are never written, so
  // their declared fields keep whatever data they already held.
  for (const Row& field : rows())
    if (field.value) filled_.push_back(&field);
}

void PatientFields::setFieldsWanted(const QSet<QString>& named) {
  // Replaces the earlier choice; an empty set leaves nothing to fill, and names are matched
  // exactly.
  filled_.clear();
  for (const Row& field : rows())
    if (field.value && named.contains(QLatin1String(field.name))) filled_.push_back(&field);
}

PatientFields::~PatientFields() = default;

int PatientFields::ageInYears(const QDate& birth, const QDate& on) {
  // A birthday of 29 February falls on 1 March in other years.
  const QDate anniversary = QDate(on.year(), birth.month(), 1).addDays(birth.day() - 1);
  // Example: born 29 February 2000, on 28 February 2023 the anniversary is 1 March 2023, later
  // than that day, so the age is 22; on 1 March 2023 it is 23.
  return on.year() - birth.year() - (anniversary > on ? 1 : 0);
}

QString PatientFields::insuranceTypeName(int code) {
  // Code 7 and every code not listed are "Other".
  static const std::array<const char*, 9> names = {nullptr,        "Medicare", "Medicaid", "Champus",  "Champva",
                                                   "Group Health", "Feca",     nullptr,    "Medicare*"};
  // Code 0 is also null in the table and so "Other". Example: 3 gives "Champus", 8 gives
  // "Medicare*", and 9 or -1 fall outside the table and give "Other".
  const char* name = code >= 0 && code < static_cast<int>(names.size()) ? names[static_cast<size_t>(code)] : nullptr;
  return name ? QLatin1String(name) : QStringLiteral("Other");
}

// Fixed two decimals: 12.5 gives "12.50" and -3 gives "-3.00".
QString PatientFields::money(double value) { return QString::number(value, 'f', 2); }

// Padded on the left to eight characters so that columns of amounts line up: 12.5 gives "
// 12.50". A longer amount is not cut.
QString PatientFields::paddedMoney(double value) { return money(value).rightJustified(8); }

QSet<QString> PatientFields::fieldsNamedIn(const QString& text) {
  // Read as the merge reads them, so that a field named only in a width form ("[CityL3]") has its value.
  QSet<QString> named;
  for (const TemplateKeyword& keyword : keywordsIn(text, &FieldDictionary::isFieldName))
    if (!keyword.field.isEmpty()) named.insert(keyword.field);
  return named;
}

// The lookups a template needs, from the fields its text names.
unsigned PatientFields::lookupsFor(const QString& text) { return lookupsFor(fieldsNamedIn(text)); }

// ORs the lookup bits of every named field; names not in kRows and own-row fields add nothing.
// Example: {"Ins1Name", "Age30"} gives InsuranceLookup | BalanceLookup.
unsigned PatientFields::lookupsFor(const QSet<QString>& named) {
  unsigned wanted = 0;
  for (const Row& field : rows())
    if (named.contains(QLatin1String(field.name))) wanted |= field.lookup;
  return wanted;
}

Result<QList<PatientFields::Damage>> PatientFields::fill(const Recordset& row, FieldDictionary& fields,
                                                         unsigned lookups) {
  Statements& q = *sql_;
  try {
    // The time is read once per patient in "h:mm AP", so every Time field of one letter agrees.
    Facts f(row, today_, QTime::currentTime().toString(QStringLiteral("h:mm AP")));
    f.barcode = barcode_;
    // The patient's own columns.
    Facts::Summary& s = f.s;
    // Read before the lookups because it is the key the batch groups are searched by.
    s.account = f.row.integer(QStringLiteral("PtNum")).value_or(0);
    // A patient outside the batch read beforehand has its lookups read alone.
    if (lookups != 0 && !q.holds(s.account, lookups)) q.read(row.currentOnly(), lookups);
    f.birth = f.row.date(QStringLiteral("BirthDay"));
    // The zero date leaves the birthday blank while birth still holds it, so Age shows 0 rather
    // than an age counted from 1899.
    if (f.birth && *f.birth != kZeroDate) s.birthday = dayFirst(f.birth);
    // An unreadable birth date damages both fields made from it.
    if (const QString why = unreadableDate(f.row, QStringLiteral("BirthDay")); !why.isEmpty()) {
      f.damaged(QStringLiteral("Birthday"), why);
      f.damaged(QStringLiteral("Age"), why);
    }
    // Formatted first; numbers shorter than four characters become "Unknown" further down, after
    // every lookup is read.
    s.home = Tools::formatPhone(f.row.text(QStringLiteral("HomPhone")));
    s.work = Tools::formatPhone(f.row.text(QStringLiteral("BusPhone")));
    s.autoBill = f.row.boolean(QStringLiteral("Autobill")).value_or(false);

    // Policies and their carriers, read once and used again for the details below.
    std::array<std::optional<Recordset>, 2> policyRows;
    // Runs for orders 1 and 2 only when insurance is wanted; otherwise it runs not at all and the
    // policy fields keep their defaults.
    for (int order = 1; order <= ((lookups & InsuranceLookup) ? 2 : 0); ++order) {
      const size_t i = static_cast<size_t>(order - 1);
      Recordset policy = q.policy(s.account, order);
      // No policy of this order: its member id, assignment and carrier stay at their defaults, and
      // the substitutions below fill them in.
      if (policy.isEmpty()) continue;
      const qint64 carrierNumber = policy.integer(QStringLiteral("InsNum")).value_or(0);
      // A blank member id is left empty here so that the substitution below can turn it into
      // "None".
      if (!policy.text(QStringLiteral("InsId")).isEmpty()) s.memberId[i] = policy.text(QStringLiteral("InsId"));
      // The comparison ignores case, so "n" also gives "No Assign".
      if (policy.text(QStringLiteral("ASSGN")).toUpper() == QLatin1String("N"))
        s.assign[i] = QStringLiteral("No Assign");
      const QString n = QStringLiteral("Ins%1").arg(order);
      // Each column's first letter picks the field its damage is told against: COPAY gives Copay,
      // Percent gives Percent, and DEDUCT gives Deductible, prefixed with Ins1 or Ins2.
      for (const char* column : {"COPAY", "Percent", "DEDUCT"})
        if (const QString why = unreadableNumber(policy, QLatin1String(column)); !why.isEmpty())
          f.damaged(n + (column[0] == 'C'   ? QStringLiteral("Copay")
                         : column[0] == 'P' ? QStringLiteral("Percent")
                                            : QStringLiteral("Deductible")),
                    why);
      // The policy row is kept even if its carrier is missing; its details are only read below
      // when there is a primary carrier.
      policyRows[i] = std::move(policy);
      Recordset carrier = q.carriers.of(carrierNumber);
      if (carrier.isEmpty()) {
        // A policy on a carrier that is gone shows no carrier, as one without a carrier does.
        if (carrierNumber != 0)
          f.damaged(n + QStringLiteral("Name"),
                    (order == 1 ? PatientFieldsText::tr("the primary carrier %1 is not in the database")
                                : PatientFieldsText::tr("the secondary carrier %1 is not in the database"))
                        .arg(carrierNumber),
                    InsuranceLookup);
        continue;
      }
      // These values are set only when the carrier's row is found; a found carrier with an empty
      // Mnem still counts as no primary carrier below.
      s.mnemonic[i] = carrier.text(QStringLiteral("Mnem"));
      s.carrierName[i] = carrier.text(QStringLiteral("CorpName"));
      s.carrierPhone[i] = Tools::formatPhone(carrier.text(QStringLiteral("Phone")));
      f.carriers[i] = std::move(carrier);
    }
    const QString doc = f.row.text(QStringLiteral("Doc"));
    // A null Doc runs no lookup; a Doc that is present but empty and not found is passed over
    // without damage.
    if ((lookups & DoctorLookup) && !f.row.isNull(QStringLiteral("Doc"))) {
      Recordset found = q.doctor(doc);
      if (!found.isEmpty()) {
        // DocLastName shows the doctor's Name column, and DocCode is set only when the doctor is
        // found.
        s.doctorName = found.text(QStringLiteral("Name"));
        s.doctorCode = doc;
        f.doctor = std::move(found);
      } else if (!doc.isEmpty()) {
        f.damaged(QStringLiteral("DocCode"), PatientFieldsText::tr("the doctor %1 is not in the database").arg(doc),
                  DoctorLookup);
      }
    }

    // Balances, every sum in one reading; a patient without postings has none.
    Facts::Balances& b = f.b;
    // Each sum goes through numberOr0, so a patient with no row in any of these groups shows
    // zeros.
    if (lookups & BalanceLookup) {
      const Recordset sums = q.balances.of(s.account);
      b.charges = numberOr0(sums, QStringLiteral("Charges"));
      b.payments = numberOr0(sums, QStringLiteral("Payments"));
      b.unassigned = numberOr0(sums, QStringLiteral("Unassigned"));
      const char* windows[] = {"Age30", "Age60", "Age90", "Age120", "Age121"};
      // The fifth window is read from Age121 and shown as Age120p.
      for (size_t w = 0; w < 5; ++w) b.aging[w] = numberOr0(sums, QLatin1String(windows[w]));
      const Recordset unposted = q.unposted.of(s.account);
      const char* unpostedColumns[] = {"TotChrgs", "TotPmts", "TotCredits", "TotDebits"};
      for (size_t i = 0; i < 4; ++i) b.unposted[i] = numberOr0(unposted, QLatin1String(unpostedColumns[i]));
      // A patient without postings has no row here: nothing is due.
      const Recordset dues = q.dues.of(s.account);
      const char* dueColumns[] = {"Ins1Due", "Ins2Due", "PatientDue", "OtherDue"};
      for (size_t i = 0; i < 4; ++i) b.dues[i] = numberOr0(dues, QLatin1String(dueColumns[i]));
    }

    // The substitutions a label shows for what is missing.
    if (s.home.size() < 4) s.home = QStringLiteral("Unknown");
    if (s.work.size() < 4) s.work = QStringLiteral("Unknown");
    std::array<Facts::Policy, 2>& policies = f.policies;
    // A primary carrier exists only when its row was found and gave a mnemonic.
    const bool primary = !s.mnemonic[0].isEmpty();
    if (primary) {
      if (s.memberId[0].isEmpty()) s.memberId[0] = QStringLiteral("None");
      if (s.carrierPhone[0].size() < 4) s.carrierPhone[0] = QStringLiteral("Unknown");
      // The secondary policy's details are read only when there is a primary carrier.
      for (size_t i = 0; i < 2; ++i) {
        if (!policyRows[i]) continue;
        const Recordset& policy = *policyRows[i];
        Facts::Policy& p = policies[i];
        p.carrier = policy.integer(QStringLiteral("InsNum")).value_or(0);
        p.group = policy.text(QStringLiteral("InsGroup"));
        p.effective = Tools::shortDate(policy.date(QStringLiteral("Eff_Date")).value_or(QDate()));
        p.termination = Tools::shortDate(policy.date(QStringLiteral("Trm_Date")).value_or(QDate()));
        // Copay is preferred: with copay 20 and percent 80 only copay is kept and percent stays 0;
        // percent is read only when copay is not positive.
        if (const double copay = numberOr0(policy, QStringLiteral("COPAY")); copay > 0)
          p.copay = copay;
        else if (const double percent = numberOr0(policy, QStringLiteral("Percent")); percent > 0)
          p.percent = percent;
        p.deductible = numberOr0(policy, QStringLiteral("DEDUCT"));
      }
    } else {
      s.mnemonic[0] = QStringLiteral("None");
      s.assign[0] = QStringLiteral("N/A");
      s.memberId[0].clear();
      s.carrierPhone[0] = QStringLiteral("Unknown");
    }
    // The secondary gets the same substitutions, decided by its own mnemonic.
    if (!s.mnemonic[1].isEmpty()) {
      if (s.memberId[1].isEmpty()) s.memberId[1] = QStringLiteral("None");
      if (s.carrierPhone[1].size() < 4) s.carrierPhone[1] = QStringLiteral("Unknown");
    } else {
      s.mnemonic[1] = QStringLiteral("None");
      s.assign[1] = QStringLiteral("N/A");
      s.memberId[1].clear();
      s.carrierPhone[1] = QStringLiteral("Unknown");
    }

    if (lookups & BillToOtherLookup) {
      Recordset found = q.billToOthers.of(s.account);
      if (!found.isEmpty()) f.billToOther = std::move(found);
    }
    // A null Refnum means no referral source; a number that matches no row is told against
    // RefLastName.
    if ((lookups & ReferralLookup) && !f.row.isNull(QStringLiteral("Refnum"))) {
      Recordset found = q.referrals.of(f.row.integer(QStringLiteral("Refnum")).value_or(0));
      if (!found.isEmpty())
        f.referral = std::move(found);
      else
        f.damaged(QStringLiteral("RefLastName"),
                  PatientFieldsText::tr("the referral source %1 is not in the database")
                      .arg(f.row.text(QStringLiteral("Refnum"))),
                  ReferralLookup);
    }
    Recordset appointments = (lookups & AppointmentLookup) ? q.appointments.of(s.account) : Recordset();
    // At most four appointments; a row whose StartDate cannot be read leaves its slot blank but
    // still uses it up.
    for (size_t i = 0; i < 4 && !appointments.atEnd(); ++i, appointments.moveNext())
      if (const auto when = appointments.dateTime(QStringLiteral("StartDate")))
        f.starts[i] =
            Tools::shortDate(when->date()) + QLatin1Char(' ') + when->time().toString(QStringLiteral("h:mm AP"));

    // The latest charge's diagnoses.
    if (lookups & LatestChargeLookup) {
      Recordset charge = q.charges.of(s.account);
      if (!charge.isEmpty()) f.charge = std::move(charge);
    }

    // A carrier without a type shows none; a type that is no whole number is damaged data: none either.
    for (size_t i = 0; i < 2; ++i) {
      // No carrier, or no primary carrier (carrier left 0), leaves the type blank.
      if (policies[i].carrier == 0 || !f.carriers[i]) continue;
      const QString typeText = f.carriers[i]->text(QStringLiteral("Ins_Type"));
      bool whole = false;
      const int type = typeText.toInt(&whole);
      // Non-numeric text is damage and leaves the type blank; an empty type is blank without
      // damage. Example: "3" gives "Champus", "x" is damaged.
      if (!typeText.isEmpty() && !whole) {
        f.damaged(QStringLiteral("Ins%1Type").arg(i + 1),
                  PatientFieldsText::tr("carrier %1 has the insurance type \"%2\", which is no number")
                      .arg(policies[i].carrier)
                      .arg(typeText));
        continue;
      }
      f.carrierType[i] = typeText.isEmpty() ? QString() : insuranceTypeName(type);
    }

    // Values are made only now, after every fact is gathered, so any row may use any fact; fields
    // the template does not declare are skipped.
    for (const Row* field : filled_)
      if (MergeField* declared = fields.find(QLatin1String(field->name))) declared->data = field->value(f);
    // Success carries the damage list, which is empty when everything could be read.
    return f.damage;
  } catch (const DatabaseError& e) {
    // A database error fails only this patient, naming the patient by its PtNum text and keeping
    // the error's number.
    Failure f;
    f.number = e.number();
    f.reason = PatientFieldsText::tr("The merge fields of patient %1 could not be filled: %2")
                   .arg(row.text(QStringLiteral("PtNum")), e.description());
    return f;
  }
}

Outcome PatientFields::prefetch(const Recordset& patients, unsigned lookups) {
  try {
    // Reads every lookup in lookups for all patients at once; later fills of these patients run no
    // statements of their own.
    sql_->read(patients, lookups);
    return std::nullopt;
  } catch (const DatabaseError& e) {
    // Nothing half read is kept: each patient's fill reads its own again.
    sql_->patients.clear();
    Failure f;
    f.number = e.number();
    f.reason = PatientFieldsText::tr("The merge fields could not be read: %1").arg(e.description());
    return f;
  }
}

// The count kept by lists, covering batch reads and single-patient reads alike.
int PatientFields::statementsRun() const { return sql_->lists.statementsRun(); }

void PatientFields::fillCarrier(const Recordset& carrier, FieldDictionary& fields) {
  // Fills from a carrier's own row, not a patient's: only the fields in kCarrierFields and the
  // line break are written.
  fillColumns(carrier, kCarrierFields, fields);
}

void PatientFields::fillReferral(const Recordset& referral, FieldDictionary& fields) {
  // Like fillCarrier, from a referral source's row and only the fields in kReferralFields.
  fillColumns(referral, kReferralFields, fields);
}

}  // namespace stelvan
