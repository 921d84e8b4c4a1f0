#include "practice/SamplePractice.h"

#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "practice/PracticeSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <random>

namespace stelvan {
namespace {

// Rows go in through one prepared statement per table. PostgreSQL takes a
// block of rows per statement (fewer round trips); SQLite, which checks
// every parameter's name on each bind, takes one row at a time.
class BatchInsert {
 public:
  BatchInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns)
      : db_(db),
        table_(table),
        columns_(columns),
        rowsPerStatement_(SqlDialect::of(db).engine() == SqlDialect::Engine::PostgreSQL ? 200 : 1),
        full_(db) {}
  ~BatchInsert() noexcept(false) { flush(); }

  void add(const QVariantList& row) {
    values_ << row;
    if (++pending_ == rowsPerStatement_) {
      if (!prepared_) {
        if (!full_.prepare(text(pending_))) throw DatabaseError(0, full_.lastError().text());
        prepared_ = true;
      }
      run(full_);
    }
  }
  void flush() {
    if (pending_ == 0) return;
    QSqlQuery tail(db_);
    if (!tail.prepare(text(pending_))) throw DatabaseError(0, tail.lastError().text());
    run(tail);
  }

 private:
  QString text(int rows) const {
    const QString one =
        QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + columns_.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES ") + QStringList(rows, one).join(QLatin1Char(','));
  }
  void run(QSqlQuery& query) {
    for (qsizetype i = 0; i < values_.size(); ++i) query.bindValue(static_cast<int>(i), values_[i]);
    if (!query.exec())
      throw DatabaseError(0, query.lastError().text() + QStringLiteral(" [") + table_ + QLatin1Char(']'));
    values_.clear();
    pending_ = 0;
  }

  QSqlDatabase db_;
  QString table_;
  QStringList columns_;
  int rowsPerStatement_;
  QSqlQuery full_;
  bool prepared_ = false;
  QVariantList values_;
  int pending_ = 0;
};

const QStringList kFirstMale = {
    "James",       "John",   "Robert",   "Michael", "William",  "David",   "Richard", "Joseph", "Thomas",  "Charles",
    "Christopher", "Daniel", "Matthew",  "Anthony", "Mark",     "Donald",  "Steven",  "Paul",   "Andrew",  "Joshua",
    "Kenneth",     "Kevin",  "Brian",    "George",  "Timothy",  "Ronald",  "Edward",  "Jason",  "Jeffrey", "Ryan",
    "Jacob",       "Gary",   "Nicholas", "Eric",    "Jonathan", "Stephen", "Larry",   "Justin", "Scott",   "Brandon",
    "José",        "Luis",   "Raúl",     "Seán",    "Björn",    "Tomás",   "Ahmed",   "Wei",    "Hiroshi", "Dmitri"};
const QStringList kFirstFemale = {
    "Mary",   "Patricia", "Jennifer", "Linda",    "Elizabeth", "Barbara", "Susan",   "Jessica",   "Sarah",
    "Karen",  "Lisa",     "Nancy",    "Betty",    "Margaret",  "Sandra",  "Ashley",  "Kimberly",  "Emily",
    "Donna",  "Michelle", "Carol",    "Amanda",   "Dorothy",   "Melissa", "Deborah", "Stephanie", "Rebecca",
    "Sharon", "Laura",    "Cynthia",  "Kathleen", "Amy",       "Angela",  "Shirley", "Anna",      "Brenda",
    "Pamela", "Emma",     "Nicole",   "Helen",    "María",     "Zoë",     "Renée",   "Chloé",     "Siobhán",
    "Inés",   "Ngozi",    "Mei",      "Aiko",     "Olga"};
const QStringList kLast = {
    "Smith",      "Johnson",  "Williams",   "Brown",        "Jones",       "Garcia",   "Miller",   "Davis",
    "Rodriguez",  "Martinez", "Hernandez",  "Lopez",        "Gonzalez",    "Wilson",   "Anderson", "Thomas",
    "Taylor",     "Moore",    "Jackson",    "Martin",       "Lee",         "Perez",    "Thompson", "White",
    "Harris",     "Sanchez",  "Clark",      "Ramirez",      "Lewis",       "Robinson", "Walker",   "Young",
    "Allen",      "King",     "Wright",     "Scott",        "Torres",      "Nguyen",   "Hill",     "Flores",
    "Green",      "Adams",    "Nelson",     "Baker",        "Hall",        "Rivera",   "Campbell", "Mitchell",
    "Carter",     "Roberts",  "O'Brien",    "O'Connor",     "D'Angelo",    "McDonald", "MacLeod",  "Van der Berg",
    "De la Cruz", "Müller",   "Muñoz",      "Peña",         "Núñez",       "Ångström", "Kowalski", "Schmidt",
    "Johansson",  "Dubois",   "Rossi",      "Papadopoulos", "Yamamoto",    "Kim",      "Chen",     "Patel",
    "Singh",      "Okafor",   "Fitzgerald", "St. John",     "Smith-Jones", "Bell",     "Cooper",   "Reed"};
const QStringList kStreets = {"Main St",   "Oak Ave",       "Maple Dr",  "Cedar Ln",     "Elm St",
                              "Park Blvd", "Washington St", "Lake Rd",   "Hillcrest Dr", "Sunset Blvd",
                              "River Rd",  "Church St",     "Mill Rd",   "Highland Ave", "Birch Ct",
                              "Pine St",   "Walnut St",     "Spring St", "Forest Ave",   "Ridge Rd"};
struct Place {
  const char* city;
  const char* state;
  const char* zip;
};
const Place kPlaces[] = {
    {"Springfield", "IL", "62701"},   {"Madison", "WI", "53703"},     {"Columbus", "OH", "43215"},
    {"Austin", "TX", "78701"},        {"Portland", "OR", "97205"},    {"Boulder", "CO", "80302"},
    {"Burlington", "VT", "05401"},    {"Asheville", "NC", "28801"},   {"Boise", "ID", "83702"},
    {"Santa Fe", "NM", "87501"},      {"Ann Arbor", "MI", "48104"},   {"Savannah", "GA", "31401"},
    {"Tucson", "AZ", "85701"},        {"Providence", "RI", "02903"},  {"Des Moines", "IA", "50309"},
    {"Fargo", "ND", "58102"},         {"Reno", "NV", "89501"},        {"Bangor", "ME", "04401"},
    {"Coeur d'Alene", "ID", "83814"}, {"St. Paul", "MN", "55102"},    {"Lafayette", "LA", "70501"},
    {"Eugene", "OR", "97401"},        {"Tallahassee", "FL", "32301"}, {"Albany", "NY", "12207"}};
struct Carrier {
  const char* name;
  const char* mnem;
  int type;
};
const Carrier kCarriers[] = {{"Medicare Part B", "MCARE", 1},
                             {"State Medicaid", "MCAID", 2},
                             {"TRICARE (Champus)", "CHAMP", 3},
                             {"CHAMPVA", "CHMPVA", 4},
                             {"Blue Cross Blue Shield", "BCBS", 5},
                             {"Aetna", "AETNA", 5},
                             {"Cigna HealthCare", "CIGNA", 5},
                             {"UnitedHealthcare", "UHC", 5},
                             {"Humana", "HUMANA", 5},
                             {"Kaiser Permanente", "KAISER", 5},
                             {"Federal Employees (FECA)", "FECA", 6},
                             {"Workers' Comp Fund", "WCOMP", 7},
                             {"Medicare Advantage Plus", "MCADV", 8},
                             {"Anthem", "ANTHEM", 5},
                             {"Oscar Health", "OSCAR", 5},
                             {"Molina Healthcare", "MOLINA", 2},
                             {"Harvard Pilgrim", "HPHC", 5},
                             {"Tufts Health Plan", "TUFTS", 5},
                             {"AARP Supplemental", "AARP", 8},
                             {"Guardian Dental", "GUARD", 7},
                             {"MetLife", "METLIF", 7},
                             {"Highmark", "HIGHMK", 5},
                             {"Geisinger", "GEIS", 5},
                             {"Ambetter", "AMBET", 5}};
struct Doctor {
  const char* doc;
  const char* first;
  const char* mi;
  const char* last;
  const char* creds;
};
const Doctor kDoctors[] = {{"JMS", "Julia", "M", "Stevens", "MD"},   {"RKP", "Rajesh", "K", "Patel", "MD"},
                           {"AOB", "Aoife", "", "O'Brien", "DO"},    {"LWN", "Lucas", "W", "Nguyen", "MD, PhD"},
                           {"MGR", "María", "G", "Rodríguez", "MD"}, {"TBK", "Thomas", "B", "Keller", "DPM"}};
const char* const kIcd[] = {"250.00", "401.9",  "272.4",  "786.50", "530.81",
                            "493.90", "780.79", "719.41", "V70.0",  "465.9"};

class Generator {
 public:
  Generator(const QSqlDatabase& db, const SamplePracticeOptions& o)
      : db_(db), d_(SqlDialect::of(db)), o_(o), rng_(o.seed) {}

  SamplePracticeCounts run() {
    createPracticeSchema(db_);
    if (!db_.transaction()) throw DatabaseError(0, db_.lastError().text());
    try {
      carriers();
      doctors();
      referrals();
      patients();
    } catch (...) {
      db_.rollback();
      throw;
    }
    if (!db_.commit()) throw DatabaseError(0, db_.lastError().text());
    return counts_;
  }

 private:
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <typename T>
  const T& pick(const QList<T>& list) {
    return list[uniform(0, static_cast<int>(list.size()) - 1)];
  }
  QString digits(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + uniform(0, 9));
    return s;
  }
  QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
  QVariant date(const QDate& d) { return d_.dateValue(d); }
  QVariant nullDate() { return d_.dateValue(QDate()); }
  QVariant money(double v) { return QString::number(v, 'f', 2); }

  // Phones as front desks type them: every punctuation, some empty.
  QVariant phone() {
    const QString a = QString::number(uniform(201, 989)), b = digits(3), c = digits(4);
    switch (uniform(0, 7)) {
      case 0:
        return QStringLiteral("(%1) %2-%3").arg(a, b, c);
      case 1:
        return QStringLiteral("%1.%2.%3").arg(a, b, c);
      case 2:
        return a + b + c;
      case 3:
        return QStringLiteral("%1-%2").arg(b, c);
      case 4:
        return QStringLiteral("(%1)%2-%3").arg(a, b, c);
      case 5:
        return QStringLiteral("");
      case 6:
        return nullText();
      default:
        return QStringLiteral("%1-%2-%3").arg(a, b, c);
    }
  }

  QString zip(const Place& p) { return chance(0.3) ? QLatin1String(p.zip) + digits(4) : QString::fromLatin1(p.zip); }

  void carriers() {
    BatchInsert ins(db_, QStringLiteral("InsIdent"),
                    {"InsNum", "CorpName", "CorpAddr1", "CorpAddr2", "Corp_City", "Corp_State", "Corp_Zip", "Mnem",
                     "Phone", "Contact", "Ins_Type"});
    int n = 0;
    for (const Carrier& c : kCarriers) {
      const Place& p = kPlaces[uniform(0, std::size(kPlaces) - 1)];
      ins.add({++n, QString::fromUtf8(c.name), QStringLiteral("PO Box %1").arg(uniform(100, 99999)),
               chance(0.3) ? QVariant(QStringLiteral("Claims Dept.")) : nullText(), p.city, p.state, zip(p), c.mnem,
               phone(), chance(0.7) ? QVariant(pick(kFirstFemale) + QLatin1Char(' ') + pick(kLast)) : nullText(),
               n == 12 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(c.type)});
    }
    carrierCount_ = n;
  }

  void doctors() {
    BatchInsert ins(db_, QStringLiteral("DocIdent"),
                    {"Doc", "Typ", "Name", "Group_Name", "FirstName", "MidInit", "Title", "Creds", "Address1",
                     "Address2", "City", "State", "ZIP", "Phone", "num", "Num1", "Upin"});
    for (const Doctor& d : kDoctors) {
      const Place& p = kPlaces[0];
      ins.add({d.doc, QStringLiteral("A"), QString::fromUtf8(d.last), QStringLiteral("Riverside Family Practice"),
               QString::fromUtf8(d.first), d.mi, QStringLiteral("Dr."), d.creds, QStringLiteral("400 Medical Pkwy"),
               QStringLiteral("Suite %1").arg(uniform(100, 420)), p.city, p.state, QStringLiteral("627011234"),
               QStringLiteral("217-555-%1").arg(digits(4)), digits(2) + QLatin1Char('-') + digits(7),
               QStringLiteral("IL") + digits(6), QLatin1Char('U') + digits(5)});
    }
    // A billing-only provider row: not an attending doctor.
    ins.add({"JMS", "B", "Stevens Billing", nullText(), nullText(), nullText(), nullText(), nullText(), nullText(),
             nullText(), nullText(), nullText(), nullText(), nullText(), nullText(), nullText(), nullText()});
  }

  void referrals() {
    BatchInsert ins(db_, QStringLiteral("Ref"),
                    {"RefNum", "Id", "Ref_Last", "Ref_First", "Ref_Int", "Address", "City", "State", "Zip"});
    for (int n = 1; n <= 60; ++n) {
      const Place& p = kPlaces[uniform(0, std::size(kPlaces) - 1)];
      const bool female = chance(0.5);
      ins.add({n, QStringLiteral("R%1").arg(n, 3, 10, QLatin1Char('0')), pick(kLast),
               female ? pick(kFirstFemale) : pick(kFirstMale),
               chance(0.6) ? QVariant(QString(QChar(u'A' + uniform(0, 25)))) : nullText(),
               QStringLiteral("%1 %2").arg(uniform(1, 9999)).arg(pick(kStreets)), p.city, p.state, zip(p)});
    }
  }

  void patients() {
    BatchInsert pat(db_, QStringLiteral("Identfil"),
                    {"PtNum",     "LastNam",  "FirstNam",  "MidInit",   "Title1",     "Address1", "Address2",
                     "City",      "State",    "ZIP",       "Remark",    "BirthDay",   "HomPhone", "BusPhone",
                     "Phone_ext", "Doc",      "Autobill",  "Refnum",    "SSN",        "Psex",     "Stat",
                     "Student",   "PtStatus", "LastPayDt", "LastChgDt", "LastBillDt", "SpousNam", "Recall"});
    BatchInsert pol(db_, QStringLiteral("PatIns"),
                    {"PtNum", "InsOrder", "InsNum", "InsId", "ASSGN", "InsGroup", "Eff_Date", "Trm_Date", "COPAY",
                     "Percent", "DEDUCT"});
    BatchInsert bill(db_, QStringLiteral("BillOthe"),
                     {"PtNum", "FirstNam", "MidInit", "Title1", "LastNam", "Address1", "Address2", "City", "State",
                      "ZIP", "Forptnt"});
    BatchInsert appt(db_, QStringLiteral("Appointment"),
                     {"ApptId", "Pid", "StartDate", "EndDate", "Status", "Procedure_Code", "Description", "Provider"});
    BatchInsert post(db_, QStringLiteral("PostFile"),
                     {"TrNum", "PtNum", "Typ", "Amount", "Applied", "Dte", "Posted", "Explan", "Ins1", "Ins2", "PtNt",
                      "Other", "CaseNum", "ICD9_1", "ICD9_2", "ICD9_3", "ICD9_4"});
    const QDate today = o_.today;
    int apptId = 0;
    int trNum = 0;
    for (int pt = 1; pt <= o_.patients; ++pt) {
      const bool female = chance(0.52);
      const QString first = female ? pick(kFirstFemale) : pick(kFirstMale);
      const QString last = pick(kLast);
      const Place& place = kPlaces[uniform(0, std::size(kPlaces) - 1)];
      const QDate birthday = QDate(1930, 1, 1).addDays(uniform(0, 34000));
      const bool hasRecall = chance(0.6);
      const QDate recall = today.addDays(uniform(-120, 240));
      QStringList titles =
          female ? QStringList{"Ms.", "Mrs.", "Miss", "Dr.", ""} : QStringList{"Mr.", "Dr.", "Rev.", ""};
      const QString title = birthday.year() > 2008 ? QString() : pick(titles);
      pat.add(
          {pt,
           last,
           first,
           chance(0.7) ? QVariant(QString(QChar(u'A' + uniform(0, 25))))
                       : (chance(0.5) ? QVariant(QStringLiteral("")) : nullText()),
           title.isEmpty() ? (chance(0.5) ? nullText() : QVariant(QStringLiteral(""))) : QVariant(title),
           QStringLiteral("%1 %2").arg(uniform(1, 9999)).arg(pick(kStreets)),
           chance(0.25) ? QVariant(QStringLiteral("Apt %1%2").arg(uniform(1, 40)).arg(QChar(u'A' + uniform(0, 5))))
                        : nullText(),
           place.city,
           place.state,
           zip(place),
           chance(0.1) ? QVariant(QStringLiteral("Prefers morning appointments")) : nullText(),
           chance(0.01) ? nullDate() : date(birthday),
           phone(),
           phone(),
           chance(0.15) ? QVariant(digits(3)) : nullText(),
           chance(0.05) ? nullText() : QVariant(QString::fromLatin1(kDoctors[uniform(0, std::size(kDoctors) - 1)].doc)),
           d_.boolValue(chance(0.8)),
           chance(0.4) ? QVariant(uniform(1, 60)) : QVariant(QMetaType(QMetaType::Int)),
           chance(0.9) ? QVariant(digits(9)) : nullText(),
           female ? QStringLiteral("F") : (chance(0.02) ? QStringLiteral("m") : QStringLiteral("M")),
           QString(QLatin1Char("MSDW"[uniform(0, 3)])),
           QString(QLatin1Char("FPN"[uniform(0, 2)])),
           chance(0.9) ? QStringLiteral("Active") : QStringLiteral("Inactive"),
           chance(0.7) ? date(today.addDays(-uniform(1, 200))) : nullDate(),
           chance(0.8) ? date(today.addDays(-uniform(1, 200))) : nullDate(),
           chance(0.6) ? date(today.addDays(-uniform(1, 60))) : nullDate(),
           chance(0.4) ? QVariant(pick(female ? kFirstMale : kFirstFemale) + QLatin1Char(' ') + last) : nullText(),
           hasRecall ? date(recall) : nullDate()});

      // Insurance: most have a primary policy, some a secondary, some none.
      const bool primary = chance(0.85);
      const bool secondary = primary && chance(0.35);
      for (int order = 1; order <= (secondary ? 2 : primary ? 1 : 0); ++order) {
        const double copay = chance(0.5) ? uniform(1, 8) * 5.0 : 0.0;
        pol.add(
            {pt, order, uniform(1, carrierCount_), chance(0.95) ? QVariant(QLatin1Char('W') + digits(8)) : nullText(),
             chance(0.12) ? QVariant(chance(0.5) ? QStringLiteral("N") : QStringLiteral("n"))
                          : QVariant(QStringLiteral("Y")),
             chance(0.6) ? QVariant(QStringLiteral("GRP-") + digits(5)) : nullText(),
             date(today.addDays(-uniform(30, 2000))), chance(0.2) ? date(today.addDays(uniform(1, 700))) : nullDate(),
             money(copay), money(copay > 0 && chance(0.5) ? 0 : uniform(0, 4) * 10.0), money(uniform(0, 10) * 100.0)});
        ++counts_.policies;
      }
      if (chance(0.05)) {
        const Place& p = kPlaces[uniform(0, std::size(kPlaces) - 1)];
        bill.add({pt, pick(kFirstFemale), QStringLiteral("L"), QStringLiteral("Mrs."), pick(kLast),
                  QStringLiteral("%1 %2").arg(uniform(1, 9999)).arg(pick(kStreets)), nullText(), p.city, p.state,
                  zip(p), first + QLatin1Char(' ') + last});
      }
      const int appointments = uniform(0, 3);
      for (int a = 0; a < appointments; ++a) {
        const QDateTime start(today.addDays(uniform(-200, 120)), QTime(uniform(8, 16), uniform(0, 3) * 15));
        appt.add({++apptId, pt, d_.dateTimeValue(start), d_.dateTimeValue(start.addSecs(1800)),
                  pick(QStringList{"Scheduled", "Confirmed", "Completed", "No Show"}), QStringLiteral("99213"),
                  QStringLiteral("Follow-up visit"),
                  QString::fromLatin1(kDoctors[uniform(0, std::size(kDoctors) - 1)].doc)});
        ++counts_.appointments;
      }

      // The ledger: charges spread over the last 200 days, so every aging window holds money.
      if (chance(0.85)) {
        const int charges = uniform(1, 5);
        for (int c = 0; c < charges; ++c) {
          const QDate dte = today.addDays(-uniform(0, 200));
          const double amount = uniform(4, 60) * 5.0;
          const double ins1 = primary ? amount * 0.8 : 0.0;
          const double ins2 = secondary ? amount * 0.1 : 0.0;
          const double patientShare = amount - ins1 - ins2;
          const double applied = chance(0.5) ? amount : (chance(0.5) ? amount / 2 : 0.0);
          const bool posted = chance(0.9);
          post.add({++trNum, pt, QStringLiteral("C"), money(amount), money(applied), date(dte), d_.boolValue(posted),
                    QStringLiteral("Office visit"), money(ins1), money(ins2), money(patientShare), money(0), c + 1,
                    kIcd[uniform(0, 9)], chance(0.5) ? QVariant(kIcd[uniform(0, 9)]) : nullText(), nullText(),
                    nullText()});
          ++counts_.postings;
          if (chance(0.6)) {
            const char* who =
                primary ? (chance(0.7) ? "Ins.1" : (secondary ? "Ins.2" : "Patnt")) : (chance(0.9) ? "Patnt" : "Other");
            const double paid = amount * (chance(0.5) ? 0.8 : 0.5);
            post.add({++trNum, pt, QStringLiteral("P"), money(paid), money(chance(0.7) ? paid : 0.0),
                      date(dte.addDays(uniform(5, 40)) > today ? today : dte.addDays(uniform(5, 40))),
                      d_.boolValue(chance(0.9)), who, money(0), money(0), money(0), money(0), c + 1, nullText(),
                      nullText(), nullText(), nullText()});
            ++counts_.postings;
          }
        }
        if (chance(0.1)) {
          post.add({++trNum, pt, chance(0.5) ? QStringLiteral("X") : QStringLiteral("D"), money(uniform(1, 10) * 5.0),
                    money(0), date(today.addDays(-uniform(0, 150))), d_.boolValue(chance(0.5)),
                    QStringLiteral("Adjustment"), money(0), money(0), money(uniform(1, 10) * 5.0), money(0), 1,
                    nullText(), nullText(), nullText(), nullText()});
          ++counts_.postings;
        }
      }
      ++counts_.patients;
      if (o_.progress && pt % 1000 == 0) o_.progress(pt);
    }
  }

  QSqlDatabase db_;
  SqlDialect d_;
  SamplePracticeOptions o_;
  std::mt19937_64 rng_;
  int carrierCount_ = 0;
  SamplePracticeCounts counts_;
};

}  // namespace

SamplePracticeCounts createSamplePractice(const QSqlDatabase& db, const SamplePracticeOptions& options) {
  return Generator(db, options).run();
}

}  // namespace stelvan
