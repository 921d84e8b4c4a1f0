#include "merge/PatientFields.h"

#include "core/Tools.h"
#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "merge/FieldDictionary.h"
#include "merge/PatientQueries.h"

#include <QLocale>
#include <QTime>

#include <array>
#include <cmath>

namespace stelvan {

using namespace PatientQueries;

namespace {

// The date the practice database writes for "no date".
const QDate kZeroDate(1899, 12, 30);

QString dayFirst(const std::optional<QDate>& d) { return d ? d->toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

// What a patient's own columns and their first lookups give.
struct Summary {
  qint64 account = 0;
  QString birthday, home, work;
  std::array<QString, 2> assign{QStringLiteral("Assign"), QStringLiteral("Assign")};
  std::array<QString, 2> mnemonic, carrierName, carrierPhone, memberId;
  QString doctorName, doctorCode;
  bool autoBill = false;
};

// One policy's details, read only when the patient has a primary carrier.
struct Policy {
  qint64 carrier = 0;
  QString group, effective, termination;
  double copay = 0, percent = 0, deductible = 0;
};

struct Balances {
  double charges = 0, payments = 0, unassigned = 0;
  std::array<double, 5> aging{};  // 0-30, 31-60, 61-90, 91-120, over 120
  std::array<double, 4> unposted{};
  std::array<double, 4> dues{};  // primary, secondary, patient, other
};

// A declared field takes the value; a name the dictionary lacks is passed over.
void setField(FieldDictionary& fields, const char* name, const QString& value) {
  if (MergeField* field = fields.find(QLatin1String(name))) field->Data = value;
}

void fillReferralColumns(const Recordset& r, FieldDictionary& fields) {
  const auto set = [&fields](const char* name, const QString& value) { setField(fields, name, value); };
  set("RefFirstName", r.text(QStringLiteral("Ref_First")));
  set("RefMI", r.text(QStringLiteral("Ref_Int")));
  set("RefLastName", r.text(QStringLiteral("Ref_Last")));
  set("RefAddress", r.text(QStringLiteral("Address")));
  set("RefCity", r.text(QStringLiteral("City")));
  set("RefState", r.text(QStringLiteral("State")));
  set("RefZip", Tools::formatZip(r.text(QStringLiteral("Zip"))));
}

double numberOr0(const Recordset& rs, const QString& field) {
  if (rs.isEmpty() || !rs.hasField(field)) return 0;
  return rs.number(field).value_or(0);
}

}  // namespace

struct PatientFields::Statements {
  explicit Statements(const QSqlDatabase& db)
      : dialect(SqlDialect::of(db)),
        policy(db, policySQL(1, 0).text),
        carrier(db, carrierSQL(0).text),
        doctor(db, doctorSQL({}).text),
        billToOther(db, billToOtherSQL(0).text),
        referral(db, referralSQL(0).text),
        appointments(db, appointmentsSQL(dialect, 0, {}).text),
        latestCharge(db, latestChargeSQL(0).text),
        balances(db, balancesSQL(dialect, QDate(2000, 1, 1), 0).text),
        unposted(db, unpostedTotalsSQL(dialect, 0).text),
        dues(db, duesSQL(0).text) {}
  SqlDialect dialect;
  PreparedStatement policy, carrier, doctor, billToOther, referral, appointments, latestCharge;
  PreparedStatement balances, unposted, dues;

  Recordset run(PreparedStatement& statement, const SqlStatement& bound) { return statement.open(bound.values); }
};

PatientFields::PatientFields(const QSqlDatabase& db, const QDate& today)
    : sql_(std::make_unique<Statements>(db)), today_(today) {}

PatientFields::~PatientFields() = default;

int PatientFields::ageInYears(const QDate& birth, const QDate& on) {
  // A birthday of 29 February falls on 1 March in other years.
  const QDate anniversary = QDate(on.year(), birth.month(), 1).addDays(birth.day() - 1);
  return on.year() - birth.year() - (anniversary > on ? 1 : 0);
}

QString PatientFields::insuranceTypeName(int code) {
  // Code 7 and every code not listed are "Other".
  static const std::array<const char*, 9> names = {nullptr,        "Medicare", "Medicaid", "Champus",  "Champva",
                                                   "Group Health", "Feca",     nullptr,    "Medicare*"};
  const char* name = code >= 0 && code < static_cast<int>(names.size()) ? names[static_cast<size_t>(code)] : nullptr;
  return name ? QLatin1String(name) : QStringLiteral("Other");
}

QString PatientFields::money(double value) { return QString::number(value, 'f', 2); }

QString PatientFields::paddedMoney(double value) { return money(value).rightJustified(8); }

unsigned PatientFields::lookupsFor(const QString& text) {
  const struct {
    unsigned lookup;
    std::initializer_list<const char*> starts;  // how the names of its fields begin
  } groups[] = {
      {InsuranceLookup, {"[Ins", "[PtIns"}},
      {DoctorLookup, {"[Doc"}},
      {BalanceLookup,
       {"[Age", "[Unassigned", "[Total", "[Ins1Due", "[Ins2Due", "[PatientDue", "[OtherDue", "[Unposted"}},
      {BillToOtherLookup, {"[BO"}},
      {ReferralLookup, {"[Ref"}},
      {AppointmentLookup, {"[ApptStart"}},
      {LatestChargeLookup, {"[ICD9"}},
  };
  unsigned wanted = 0;
  for (const auto& g : groups)
    for (const char* start : g.starts)
      if (text.contains(QLatin1String(start))) wanted |= g.lookup;
  return wanted;
}

Outcome PatientFields::fill(const Recordset& row, FieldDictionary& fields, unsigned lookups) {
  const auto set = [&fields](const char* name, const QString& value) { setField(fields, name, value); };
  Statements& q = *sql_;
  try {
    // The patient's own columns.
    Summary s;
    s.account = row.integer(QStringLiteral("PtNum")).value_or(0);
    if (const auto birth = row.date(QStringLiteral("BirthDay")); birth && *birth != kZeroDate)
      s.birthday = dayFirst(birth);
    s.home = Tools::formatPhone(row.text(QStringLiteral("HomPhone")));
    s.work = Tools::formatPhone(row.text(QStringLiteral("BusPhone")));
    s.autoBill = row.boolean(QStringLiteral("Autobill")).value_or(false);

    // Policies and their carriers, read once and used again for the details below.
    std::array<std::optional<Recordset>, 2> policyRows, carrierRows;
    for (int order = 1; order <= ((lookups & InsuranceLookup) ? 2 : 0); ++order) {
      const size_t i = static_cast<size_t>(order - 1);
      Recordset policy = q.run(q.policy, policySQL(order, s.account));
      if (policy.isEmpty()) continue;
      const qint64 carrierNumber = policy.integer(QStringLiteral("InsNum")).value_or(0);
      if (!policy.text(QStringLiteral("InsId")).isEmpty()) s.memberId[i] = policy.text(QStringLiteral("InsId"));
      if (policy.text(QStringLiteral("ASSGN")).toUpper() == QLatin1String("N"))
        s.assign[i] = QStringLiteral("No Assign");
      policyRows[i] = std::move(policy);
      Recordset carrier = q.run(q.carrier, carrierSQL(carrierNumber));
      if (carrier.isEmpty()) continue;
      s.mnemonic[i] = carrier.text(QStringLiteral("Mnem"));
      s.carrierName[i] = carrier.text(QStringLiteral("CorpName"));
      s.carrierPhone[i] = Tools::formatPhone(carrier.text(QStringLiteral("Phone")));
      carrierRows[i] = std::move(carrier);
    }
    const QString doc = row.text(QStringLiteral("Doc"));
    std::optional<Recordset> doctor;
    if ((lookups & DoctorLookup) && !row.isNull(QStringLiteral("Doc"))) {
      Recordset found = q.run(q.doctor, doctorSQL(doc));
      if (!found.isEmpty()) {
        s.doctorName = found.text(QStringLiteral("Name"));
        s.doctorCode = doc;
        doctor = std::move(found);
      }
    }

    // Balances, every sum in one reading; a patient without postings has none.
    Balances b;
    if (lookups & BalanceLookup) {
      const Recordset sums = q.run(q.balances, balancesSQL(q.dialect, today_, s.account));
      b.charges = numberOr0(sums, QStringLiteral("Charges"));
      b.payments = numberOr0(sums, QStringLiteral("Payments"));
      b.unassigned = numberOr0(sums, QStringLiteral("Unassigned"));
      const char* windows[] = {"Age30", "Age60", "Age90", "Age120", "Age121"};
      for (size_t w = 0; w < 5; ++w) b.aging[w] = numberOr0(sums, QLatin1String(windows[w]));
      const Recordset unposted = q.run(q.unposted, unpostedTotalsSQL(q.dialect, s.account));
      const char* unpostedColumns[] = {"TotChrgs", "TotPmts", "TotCredits", "TotDebits"};
      for (size_t i = 0; i < 4; ++i) b.unposted[i] = numberOr0(unposted, QLatin1String(unpostedColumns[i]));
      // A patient without postings gets one row of nulls here: nothing is due.
      const Recordset dues = q.run(q.dues, duesSQL(s.account));
      const char* dueColumns[] = {"Ins1Due", "Ins2Due", "PatientDue", "OtherDue"};
      for (size_t i = 0; i < 4; ++i) b.dues[i] = numberOr0(dues, QLatin1String(dueColumns[i]));
    }

    // The substitutions a label shows for what is missing.
    if (s.home.size() < 4) s.home = QStringLiteral("Unknown");
    if (s.work.size() < 4) s.work = QStringLiteral("Unknown");
    std::array<Policy, 2> policies;
    const bool primary = !s.mnemonic[0].isEmpty();
    if (primary) {
      if (s.memberId[0].isEmpty()) s.memberId[0] = QStringLiteral("None");
      if (s.carrierPhone[0].size() < 4) s.carrierPhone[0] = QStringLiteral("Unknown");
      // The secondary policy's details are read only when there is a primary carrier.
      for (size_t i = 0; i < 2; ++i) {
        if (!policyRows[i]) continue;
        const Recordset& policy = *policyRows[i];
        Policy& p = policies[i];
        p.carrier = policy.integer(QStringLiteral("InsNum")).value_or(0);
        p.group = policy.text(QStringLiteral("InsGroup"));
        p.effective = Tools::shortDate(policy.date(QStringLiteral("Eff_Date")).value_or(QDate()));
        p.termination = Tools::shortDate(policy.date(QStringLiteral("Trm_Date")).value_or(QDate()));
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
    if (!s.mnemonic[1].isEmpty()) {
      if (s.memberId[1].isEmpty()) s.memberId[1] = QStringLiteral("None");
      if (s.carrierPhone[1].size() < 4) s.carrierPhone[1] = QStringLiteral("Unknown");
    } else {
      s.mnemonic[1] = QStringLiteral("None");
      s.assign[1] = QStringLiteral("N/A");
      s.memberId[1].clear();
      s.carrierPhone[1] = QStringLiteral("Unknown");
    }

    const Recordset billToOther =
        (lookups & BillToOtherLookup) ? q.run(q.billToOther, billToOtherSQL(s.account)) : Recordset();
    std::optional<Recordset> referral;
    if ((lookups & ReferralLookup) && !row.isNull(QStringLiteral("Refnum"))) {
      Recordset found = q.run(q.referral, referralSQL(row.integer(QStringLiteral("Refnum")).value_or(0)));
      if (!found.isEmpty()) referral = std::move(found);
    }
    Recordset appointments = (lookups & AppointmentLookup)
                                 ? q.run(q.appointments, appointmentsSQL(q.dialect, s.account, today_))
                                 : Recordset();
    std::array<QString, 4> starts;
    for (size_t i = 0; i < 4 && !appointments.atEnd(); ++i, appointments.moveNext())
      if (const auto when = appointments.dateTime(QStringLiteral("StartDate")))
        starts[i] =
            Tools::shortDate(when->date()) + QLatin1Char(' ') + when->time().toString(QStringLiteral("h:mm AP"));

    // The fields, in the order a template author reads them in.
    set("\\n", QString());
    set("Today", Tools::shortDate(today_));
    set("Time", QTime::currentTime().toString(QStringLiteral("h:mm AP")));
    set("Account", QString::number(s.account));
    set("FirstName", row.text(QStringLiteral("FirstNam")));
    set("MI", row.text(QStringLiteral("MidInit")));
    set("Title", row.text(QStringLiteral("Title1")));
    set("LastName", row.text(QStringLiteral("LastNam")));
    set("Address", row.text(QStringLiteral("Address1")));
    set("Address2", row.text(QStringLiteral("Address2")));
    set("City", row.text(QStringLiteral("City")));
    set("State", row.text(QStringLiteral("State")));
    set("Zip", Tools::formatZip(row.text(QStringLiteral("ZIP"))));
    set("HomePhone", s.home);
    set("WorkPhone", s.work);
    set("WorkExt", row.text(QStringLiteral("Phone_ext")));
    set("AutoBill", s.autoBill ? QStringLiteral("On") : QStringLiteral("Off"));
    set("Birthday", s.birthday);
    const auto birth = row.date(QStringLiteral("BirthDay"));
    // A birth date still to come is a slip in the record, not a negative age: the field is left blank.
    set("Age", birth && *birth > today_
                   ? QString()
                   : QString::number(s.birthday.isEmpty() || !birth ? 0 : ageInYears(*birth, today_)));
    set("SSN", Tools::formatSSN(row.text(QStringLiteral("SSN"))));
    set("Sex",
        row.text(QStringLiteral("Psex")) == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female"));
    const QString marital = row.text(QStringLiteral("Stat"));
    set("Marital", marital == QLatin1String("M")   ? QStringLiteral("Married")
                   : marital == QLatin1String("S") ? QStringLiteral("Single")
                                                   : QStringLiteral("Other"));
    const QString student = row.text(QStringLiteral("Student"));
    set("Student", student == QLatin1String("F")   ? QStringLiteral("Full Time")
                   : student == QLatin1String("P") ? QStringLiteral("Part Time")
                                                   : QStringLiteral("N/A"));
    set("Status", row.text(QStringLiteral("PtStatus")));
    auto afterZero = [&row](const char* column) {
      const auto d = row.date(QLatin1String(column));
      return d && d->year() > 1899 ? dayFirst(d) : QString();
    };
    set("LastPayDate", afterZero("LastPayDt"));
    set("LastChargeDate", afterZero("LastChgDt"));
    set("LastBillDate", afterZero("LastBillDt"));
    set("Spouse", row.text(QStringLiteral("SpousNam")));
    set("Note", row.text(QStringLiteral("Remark")));
    for (size_t i = 0; i < 2; ++i) {
      const QByteArray n = "Ins" + QByteArray::number(static_cast<int>(i) + 1);
      const Policy& p = policies[i];
      set(n + "Mnem", s.mnemonic[i]);
      set(n + "Name", s.carrierName[i]);
      set(n + "Assign", s.assign[i]);
      set("Pt" + n + "Id", s.memberId[i]);
      set(n + "Copay", money(p.copay));
      set(n + "Percent", money(p.percent));
      set(n + "Deductible", money(p.deductible));
      set(n + "Grp", p.group);
      set(n + "Eff", p.effective);
      set(n + "Trm", p.termination);
    }
    set("DocCode", s.doctorCode);
    if (doctor) {
      const Recordset& d = *doctor;
      set("DocGroup", d.text(QStringLiteral("Group_Name")));
      set("DocFirstName", d.text(QStringLiteral("FirstName")));
      set("DocMI", d.text(QStringLiteral("MidInit")));
      set("DocTitle", d.text(QStringLiteral("Title")));
      set("DocLastName", s.doctorName);
      set("DocCredentials", d.text(QStringLiteral("Creds")));
      set("DocAddress1", d.text(QStringLiteral("Address1")));
      set("DocAddress2", d.text(QStringLiteral("Address2")));
      set("DocCity", d.text(QStringLiteral("City")));
      set("DocState", d.text(QStringLiteral("State")));
      set("DocZip", Tools::formatZip(d.text(QStringLiteral("ZIP"))));
      set("DocPhone", Tools::formatPhone(Tools::cleanPhone(d.text(QStringLiteral("Phone")))));
      set("DocTaxId", d.text(QStringLiteral("num")));
      set("DocLicense", d.text(QStringLiteral("Num1")));
      set("DocUPIN", d.text(QStringLiteral("Upin")));
    }
    set("Age30", paddedMoney(b.aging[0]));
    set("Age60", paddedMoney(b.aging[1]));
    set("Age90", paddedMoney(b.aging[2]));
    set("Age120p", paddedMoney(b.aging[4]));
    set("Age120", paddedMoney(b.aging[3]));
    set("UnassignedPmts", paddedMoney(b.unassigned));
    set("TotalAging", paddedMoney(b.charges - b.payments));
    set("Ins1Due", money(b.dues[0]));
    set("Ins2Due", money(b.dues[1]));
    set("PatientDue", money(b.dues[2]));
    set("OtherDue", money(b.dues[3]));
    set("TotalCharges", paddedMoney(b.charges));
    set("TotalPayments", paddedMoney(b.payments));
    set("UnpostedCharges", paddedMoney(b.unposted[0]));
    set("UnpostedPayments", paddedMoney(b.unposted[1]));
    set("UnpostedCredits", paddedMoney(b.unposted[2]));
    set("UnpostedDebits", paddedMoney(b.unposted[3]));
    if (!billToOther.isEmpty()) {
      set("BOFirstName", billToOther.text(QStringLiteral("FirstNam")));
      set("BOMI", billToOther.text(QStringLiteral("MidInit")));
      set("BOTitle", billToOther.text(QStringLiteral("Title1")));
      set("BOLastName", billToOther.text(QStringLiteral("LastNam")));
      set("BOAddress", billToOther.text(QStringLiteral("Address1")));
      set("BOAddress2", billToOther.text(QStringLiteral("Address2")));
      set("BOCity", billToOther.text(QStringLiteral("City")));
      set("BOState", billToOther.text(QStringLiteral("State")));
      set("BOZip", Tools::formatZip(billToOther.text(QStringLiteral("ZIP"))));
      set("BOPatientName", billToOther.text(QStringLiteral("Forptnt")));
    }
    if (referral) fillReferralColumns(*referral, fields);

    // The latest charge's diagnoses.
    const Recordset charge =
        (lookups & LatestChargeLookup) ? q.run(q.latestCharge, latestChargeSQL(s.account)) : Recordset();
    if (!charge.isEmpty())
      for (int d = 1; d <= 4; ++d)
        if (const QString code = charge.text(QStringLiteral("ICD9_%1").arg(d)); !code.isEmpty())
          set(QByteArray("ICD9" + QByteArray::number(d)).constData(), code);

    // The carriers' own rows; a carrier type that is no whole number stops here.
    for (size_t i = 0; i < 2; ++i) {
      const qint64 number = policies[i].carrier;
      if (number == 0 || !carrierRows[i]) continue;
      const Recordset& carrier = *carrierRows[i];
      const QByteArray n = "Ins" + QByteArray::number(static_cast<int>(i) + 1);
      set(n + "Phone", s.carrierPhone[i]);
      set(n + "Address1", carrier.text(QStringLiteral("CorpAddr1")));
      set(n + "Address2", carrier.text(QStringLiteral("CorpAddr2")));
      set(n + "City", carrier.text(QStringLiteral("Corp_City")));
      set(n + "State", carrier.text(QStringLiteral("Corp_State")));
      set(n + "Zip", Tools::formatZip(carrier.text(QStringLiteral("Corp_Zip"))));
      set(n + "Contact", carrier.text(QStringLiteral("Contact")));
      // A carrier without a type shows none; a type that is no whole number is damaged data, which stops the job.
      const QString typeText = carrier.text(QStringLiteral("Ins_Type"));
      bool whole = false;
      const int type = typeText.toInt(&whole);
      if (!typeText.isEmpty() && !whole)
        throw DatabaseError(
            13, QStringLiteral("Type mismatch: carrier %1 has the insurance type \"%2\"").arg(number).arg(typeText));
      set(n + "Type", typeText.isEmpty() ? QString() : insuranceTypeName(type));
      set(n + "Num", QString::number(number));
    }
    set("RecallDate", dayFirst(row.date(QStringLiteral("Recall"))));
    for (size_t i = 0; i < 4; ++i)
      set(QByteArray("ApptStart" + QByteArray::number(static_cast<int>(i) + 1)).constData(), starts[i]);
  } catch (const DatabaseError& e) {
    Failure f;
    f.number = e.number();
    f.reason = QStringLiteral("The merge fields of patient %1 could not be filled: %2")
                   .arg(row.text(QStringLiteral("PtNum")), e.description());
    return f;
  }
  return std::nullopt;
}

void PatientFields::fillCarrier(const Recordset& c, FieldDictionary& fields) {
  const auto set = [&fields](const char* name, const QString& value) { setField(fields, name, value); };
  set("\\n", QStringLiteral("\r\n"));
  set("Ins1Mnem", c.text(QStringLiteral("Mnem")));
  set("Ins1Name", c.text(QStringLiteral("CorpName")));
  set("Ins1Address1", c.text(QStringLiteral("CorpAddr1")));
  set("Ins1Address2", c.text(QStringLiteral("CorpAddr2")));
  set("Ins1City", c.text(QStringLiteral("Corp_City")));
  set("Ins1State", c.text(QStringLiteral("Corp_State")));
  set("Ins1Zip", Tools::formatZip(c.text(QStringLiteral("Corp_Zip"))));
  set("Ins1Phone", Tools::formatPhone(Tools::cleanPhone(c.text(QStringLiteral("Phone")))));
}

void PatientFields::fillReferral(const Recordset& r, FieldDictionary& fields) {
  setField(fields, "\\n", QStringLiteral("\r\n"));
  fillReferralColumns(r, fields);
}

}  // namespace stelvan
