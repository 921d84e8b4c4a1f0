/*
 * Fills a practice database with a made-up practice: carriers, doctors and referral sources, then
 * patients with their policies, other billing addresses, appointments and ledger postings.
 * Generator drops and recreates the schema, then writes the rows inside one transaction. Every
 * value is drawn from a 64-bit Mersenne Twister seeded from the options, so with one standard
 * library the same seed and day give the same practice. Rows pass through one BatchInsert per
 * table, whose destructor sends the last partial batch when each generating method returns. The
 * data mixes empty strings with NULLs, upper with lower case, and several phone and ZIP forms.
 */
#include "practice/SamplePractice.h"

#include "database/Recordset.h"
#include "database/SqlDialect.h"
#include "practice/PracticeSchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <random>

using namespace Qt::StringLiterals;

namespace stelvan {
namespace {

// Rows go in through one prepared statement per table. PostgreSQL takes a
// block of rows per statement (fewer round trips); SQLite, which checks
// every parameter's name on each bind, takes one row at a time.
class BatchInsert {
 public:
  // Each instance serves one table and column list for its whole life. full_ is tied to the
  // connection here but prepared only when the first full batch is ready.
  BatchInsert(const QSqlDatabase& db, const QString& table, const QStringList& columns)
      : db_(db),
        table_(table),
        columns_(columns),
        rowsPerStatement_(SqlDialect::of(db).engine() == SqlDialect::Engine::PostgreSQL ? 200 : 1),
        full_(db) {}
  // Sends the rows still waiting when the instance goes out of scope. In Generator that is the end
  // of each generating method, still inside run's transaction and before commit.
  ~BatchInsert() noexcept(false) { flush(); }

  // Each row must hold one value per column, in the columns' order. values_ is one flat list, so a
  // short row would shift every later value into the wrong column.
  void add(const QVariantList& row) {
    values_ << row;
    // On SQLite rowsPerStatement_ is 1, so every add runs its insert at once. On PostgreSQL the
    // 200th row sends the whole block.
    if (++pending_ == rowsPerStatement_) {
      // Every full batch has the same shape, so full_ is prepared once and reused for each later
      // batch.
      if (!prepared_) {
        if (!full_.prepare(text(pending_))) throw DatabaseError(0, full_.lastError().text());
        prepared_ = true;
      }
      run(full_);
    }
  }
  // A leftover of fewer than rowsPerStatement_ rows needs its own text with that many row groups.
  // 450 PostgreSQL rows go as two blocks of 200 and a tail of 50.
  void flush() {
    if (pending_ == 0) return;
    QSqlQuery tail(db_);
    if (!tail.prepare(text(pending_))) throw DatabaseError(0, tail.lastError().text());
    run(tail);
  }

 private:
  // For columns a, b, c and two rows this gives: INSERT INTO T (a,b,c) VALUES (?,?,?),(?,?,?)
  QString text(int rows) const {
    const QString one =
        QLatin1Char('(') + QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + columns_.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES ") + QStringList(rows, one).join(QLatin1Char(','));
  }
  void run(QSqlQuery& query) {
    // Binding is by position over the flat list. 200 Identfil rows of 28 columns bind indexes 0 to
    // 5599.
    for (qsizetype i = 0; i < values_.size(); ++i) query.bindValue(static_cast<int>(i), values_[i]);
    if (!query.exec())
      throw DatabaseError(0, query.lastError().text() + QStringLiteral(" [") + table_ + QLatin1Char(']'));
    // Cleared only after a successful exec. A failure throws with the table's name in brackets.
    values_.clear();
    pending_ = 0;
  }

  QSqlDatabase db_;
  QString table_;
  QStringList columns_;
  int rowsPerStatement_;
  // Used for full batches only; flush prepares a fresh query for the tail.
  QSqlQuery full_;
  bool prepared_ = false;
  QVariantList values_;
  int pending_ = 0;
};

// The _s literals are UTF-16, so accented names such as José reach the database as written.
// Apostrophes, spaces and hyphens also appear in kLast.
const QStringList kFirstMale = {
    u"James"_s,    u"John"_s,    u"Robert"_s,      u"Michael"_s, u"William"_s, u"David"_s,   u"Richard"_s, u"Joseph"_s,
    u"Thomas"_s,   u"Charles"_s, u"Christopher"_s, u"Daniel"_s,  u"Matthew"_s, u"Anthony"_s, u"Mark"_s,    u"Donald"_s,
    u"Steven"_s,   u"Paul"_s,    u"Andrew"_s,      u"Joshua"_s,  u"Kenneth"_s, u"Kevin"_s,   u"Brian"_s,   u"George"_s,
    u"Timothy"_s,  u"Ronald"_s,  u"Edward"_s,      u"Jason"_s,   u"Jeffrey"_s, u"Ryan"_s,    u"Jacob"_s,   u"Gary"_s,
    u"Nicholas"_s, u"Eric"_s,    u"Jonathan"_s,    u"Stephen"_s, u"Larry"_s,   u"Justin"_s,  u"Scott"_s,   u"Brandon"_s,
    u"José"_s,     u"Luis"_s,    u"Raúl"_s,        u"Seán"_s,    u"Björn"_s,   u"Tomás"_s,   u"Ahmed"_s,   u"Wei"_s,
    u"Hiroshi"_s,  u"Dmitri"_s};
const QStringList kFirstFemale = {
    u"Mary"_s,    u"Patricia"_s, u"Jennifer"_s, u"Linda"_s,   u"Elizabeth"_s, u"Barbara"_s,  u"Susan"_s,
    u"Jessica"_s, u"Sarah"_s,    u"Karen"_s,    u"Lisa"_s,    u"Nancy"_s,     u"Betty"_s,    u"Margaret"_s,
    u"Sandra"_s,  u"Ashley"_s,   u"Kimberly"_s, u"Emily"_s,   u"Donna"_s,     u"Michelle"_s, u"Carol"_s,
    u"Amanda"_s,  u"Dorothy"_s,  u"Melissa"_s,  u"Deborah"_s, u"Stephanie"_s, u"Rebecca"_s,  u"Sharon"_s,
    u"Laura"_s,   u"Cynthia"_s,  u"Kathleen"_s, u"Amy"_s,     u"Angela"_s,    u"Shirley"_s,  u"Anna"_s,
    u"Brenda"_s,  u"Pamela"_s,   u"Emma"_s,     u"Nicole"_s,  u"Helen"_s,     u"María"_s,    u"Zoë"_s,
    u"Renée"_s,   u"Chloé"_s,    u"Siobhán"_s,  u"Inés"_s,    u"Ngozi"_s,     u"Mei"_s,      u"Aiko"_s,
    u"Olga"_s};
const QStringList kLast = {
    u"Smith"_s,      u"Johnson"_s,   u"Williams"_s, u"Brown"_s,     u"Jones"_s,        u"Garcia"_s,   u"Miller"_s,
    u"Davis"_s,      u"Rodriguez"_s, u"Martinez"_s, u"Hernandez"_s, u"Lopez"_s,        u"Gonzalez"_s, u"Wilson"_s,
    u"Anderson"_s,   u"Thomas"_s,    u"Taylor"_s,   u"Moore"_s,     u"Jackson"_s,      u"Martin"_s,   u"Lee"_s,
    u"Perez"_s,      u"Thompson"_s,  u"White"_s,    u"Harris"_s,    u"Sanchez"_s,      u"Clark"_s,    u"Ramirez"_s,
    u"Lewis"_s,      u"Robinson"_s,  u"Walker"_s,   u"Young"_s,     u"Allen"_s,        u"King"_s,     u"Wright"_s,
    u"Scott"_s,      u"Torres"_s,    u"Nguyen"_s,   u"Hill"_s,      u"Flores"_s,       u"Green"_s,    u"Adams"_s,
    u"Nelson"_s,     u"Baker"_s,     u"Hall"_s,     u"Rivera"_s,    u"Campbell"_s,     u"Mitchell"_s, u"Carter"_s,
    u"Roberts"_s,    u"O'Brien"_s,   u"O'Connor"_s, u"D'Angelo"_s,  u"McDonald"_s,     u"MacLeod"_s,  u"Van der Berg"_s,
    u"De la Cruz"_s, u"Müller"_s,    u"Muñoz"_s,    u"Peña"_s,      u"Núñez"_s,        u"Ångström"_s, u"Kowalski"_s,
    u"Schmidt"_s,    u"Johansson"_s, u"Dubois"_s,   u"Rossi"_s,     u"Papadopoulos"_s, u"Yamamoto"_s, u"Kim"_s,
    u"Chen"_s,       u"Patel"_s,     u"Singh"_s,    u"Okafor"_s,    u"Fitzgerald"_s,   u"St. John"_s, u"Smith-Jones"_s,
    u"Bell"_s,       u"Cooper"_s,    u"Reed"_s};
const QStringList kStreets = {u"Main St"_s,   u"Oak Ave"_s,       u"Maple Dr"_s,  u"Cedar Ln"_s,     u"Elm St"_s,
                              u"Park Blvd"_s, u"Washington St"_s, u"Lake Rd"_s,   u"Hillcrest Dr"_s, u"Sunset Blvd"_s,
                              u"River Rd"_s,  u"Church St"_s,     u"Mill Rd"_s,   u"Highland Ave"_s, u"Birch Ct"_s,
                              u"Pine St"_s,   u"Walnut St"_s,     u"Spring St"_s, u"Forest Ave"_s,   u"Ridge Rd"_s};
struct Place {
  const char* city;
  const char* state;
  const char* zip;
};
// ZIPs are kept as text, so leading zeros as in 05401 stay.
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
// Doc codes are what Identfil.Doc and Appointment.Provider draw from; JMS also gets a second,
// billing row.
const Doctor kDoctors[] = {{"JMS", "Julia", "M", "Stevens", "MD"},   {"RKP", "Rajesh", "K", "Patel", "MD"},
                           {"AOB", "Aoife", "", "O'Brien", "DO"},    {"LWN", "Lucas", "W", "Nguyen", "MD, PhD"},
                           {"MGR", "María", "G", "Rodríguez", "MD"}, {"TBK", "Thomas", "B", "Keller", "DPM"}};
// Drawn by index 0 to 9 below, so the list must keep ten entries.
const char* const kIcd[] = {"250.00", "401.9",  "272.4",  "786.50", "530.81",
                            "493.90", "780.79", "719.41", "V70.0",  "465.9"};

// Every value comes from rng_ in a fixed order. Adding, removing or reordering any draw changes
// every row after it for a given seed.
class Generator {
 public:
  Generator(const QSqlDatabase& db, const SamplePracticeOptions& o)
      : db_(db), d_(SqlDialect::of(db)), o_(o), rng_(o.seed) {}

  // The schema is made before the transaction opens, so a failed run leaves the new tables empty
  // rather than absent. carriers must run before patients: policies draw InsNum from 1 to
  // carrierCount_, which carriers sets.
  SamplePracticeCounts run() {
    createPracticeSchema(db_);
    if (!db_.transaction()) throw DatabaseError(0, db_.lastError().text());
    try {
      carriers();
      doctors();
      referrals();
      patients();
    } catch (...) {
      // Undoes every row written so far, then passes the same error on.
      db_.rollback();
      throw;
    }
    // By now each inserter has flushed its tail, having been destroyed when its method returned.
    if (!db_.commit()) throw DatabaseError(0, db_.lastError().text());
    return counts_;
  }

 private:
  // Both ends are inclusive: uniform(0, 3) gives 0, 1, 2 or 3.
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <typename T>
  const T& pick(const QList<T>& list) {
    // The list must not be empty; each element has an equal chance.
    return list[uniform(0, static_cast<int>(list.size()) - 1)];
  }
  // Returns n random decimal digits as text with leading zeros kept: digits(4) may give 0071.
  QString digits(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + uniform(0, 9));
    return s;
  }
  // A NULL that still carries the string type, so the driver binds a text NULL.
  QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
  QVariant date(const QDate& d) { return d_.dateValue(d); }
  // A missing date is handed to the dialect as an invalid QDate.
  QVariant nullDate() { return d_.dateValue(QDate()); }
  // Amounts go in as text with two decimals: 37.5 becomes 37.50, and 35 × 0.8 becomes 28.00.
  QVariant money(double v) { return QString::number(v, 'f', 2); }

  // Phones as front desks type them: every punctuation, some empty.
  QVariant phone() {
    // All three parts are drawn before the form is chosen, so every phone costs the same draws
    // whatever its form.
    const QString a = QString::number(uniform(201, 989)), b = digits(3), c = digits(4);
    // Eight equal cases. With 312, 555 and 0147 they give (312) 555-0147, 312.555.0147,
    // 3125550147, 555-0147, (312)555-0147, an empty string, NULL, or 312-555-0147.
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

  // Three in ten get four more digits with no hyphen, so 62701 may become 627014321.
  QString zip(const Place& p) { return chance(0.3) ? QLatin1String(p.zip) + digits(4) : QString::fromLatin1(p.zip); }

  void carriers() {
    BatchInsert ins(db_, QStringLiteral("InsIdent"),
                    {u"InsNum"_s, u"CorpName"_s, u"CorpAddr1"_s, u"CorpAddr2"_s, u"Corp_City"_s, u"Corp_State"_s,
                     u"Corp_Zip"_s, u"Mnem"_s, u"Phone"_s, u"Contact"_s, u"Ins_Type"_s});
    int n = 0;
    for (const Carrier& c : kCarriers) {
      const Place& p = kPlaces[uniform(0, std::size(kPlaces) - 1)];
      // InsNum is the carrier's position in kCarriers, counted from 1. The twelfth, Workers' Comp
      // Fund, is written with a NULL Ins_Type instead of its 7.
      ins.add({++n, QString::fromUtf8(c.name), QStringLiteral("PO Box %1").arg(uniform(100, 99999)),
               chance(0.3) ? QVariant(QStringLiteral("Claims Dept.")) : nullText(), QLatin1String(p.city),
               QLatin1String(p.state), zip(p), QLatin1String(c.mnem), phone(),
               chance(0.7) ? QVariant(pick(kFirstFemale) + QLatin1Char(' ') + pick(kLast)) : nullText(),
               n == 12 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(c.type)});
    }
    // Read by patients as the upper bound of InsNum; 24 with the list as it stands.
    carrierCount_ = n;
  }

  void doctors() {
    BatchInsert ins(
        db_, QStringLiteral("DocIdent"),
        {u"Doc"_s, u"Typ"_s, u"Name"_s, u"Group_Name"_s, u"FirstName"_s, u"MidInit"_s, u"Title"_s, u"Creds"_s,
         u"Address1"_s, u"Address2"_s, u"City"_s, u"State"_s, u"ZIP"_s, u"Phone"_s, u"num"_s, u"Num1"_s, u"Upin"_s});
    // Each attending doctor (Typ A) gets the address at kPlaces[0] and one fixed nine-digit ZIP.
    // Names go through fromUtf8 because the literals hold UTF-8 bytes; read as Latin-1, the í in
    // María would become two characters.
    for (const Doctor& d : kDoctors) {
      const Place& p = kPlaces[0];
      ins.add({QLatin1String(d.doc), QStringLiteral("A"), QString::fromUtf8(d.last),
               QStringLiteral("Riverside Family Practice"), QString::fromUtf8(d.first), QLatin1String(d.mi),
               QStringLiteral("Dr."), QLatin1String(d.creds), QStringLiteral("400 Medical Pkwy"),
               QStringLiteral("Suite %1").arg(uniform(100, 420)), QLatin1String(p.city), QLatin1String(p.state),
               QStringLiteral("627011234"), QStringLiteral("217-555-%1").arg(digits(4)),
               digits(2) + QLatin1Char('-') + digits(7), QStringLiteral("IL") + digits(6),
               QLatin1Char('U') + digits(5)});
    }
    // A billing-only provider row: not an attending doctor.
    ins.add({u"JMS"_s, u"B"_s, u"Stevens Billing"_s, nullText(), nullText(), nullText(), nullText(), nullText(),
             nullText(), nullText(), nullText(), nullText(), nullText(), nullText(), nullText(), nullText(),
             nullText()});
  }

  void referrals() {
    BatchInsert ins(db_, QStringLiteral("Ref"),
                    {u"RefNum"_s, u"Id"_s, u"Ref_Last"_s, u"Ref_First"_s, u"Ref_Int"_s, u"Address"_s, u"City"_s,
                     u"State"_s, u"Zip"_s});
    // Sixty sources numbered 1 to 60, the same range patients draw Refnum from. Id pads the number
    // to three digits, so 7 gives R007.
    for (int n = 1; n <= 60; ++n) {
      const Place& p = kPlaces[uniform(0, std::size(kPlaces) - 1)];
      const bool female = chance(0.5);
      ins.add({n, QStringLiteral("R%1").arg(n, 3, 10, QLatin1Char('0')), pick(kLast),
               female ? pick(kFirstFemale) : pick(kFirstMale),
               chance(0.6) ? QVariant(QString(QChar(u'A' + uniform(0, 25)))) : nullText(),
               QStringLiteral("%1 %2").arg(uniform(1, 9999)).arg(pick(kStreets)), QLatin1String(p.city),
               QLatin1String(p.state), zip(p)});
    }
  }

  // Five inserters share the transaction. When the method returns each flushes its tail, post
  // first and pat last, since locals are destroyed in reverse order.
  void patients() {
    BatchInsert pat(
        db_, QStringLiteral("Identfil"),
        {u"PtNum"_s,     u"LastNam"_s,  u"FirstNam"_s,  u"MidInit"_s,   u"Title1"_s,     u"Address1"_s, u"Address2"_s,
         u"City"_s,      u"State"_s,    u"ZIP"_s,       u"Remark"_s,    u"BirthDay"_s,   u"HomPhone"_s, u"BusPhone"_s,
         u"Phone_ext"_s, u"Doc"_s,      u"Autobill"_s,  u"Refnum"_s,    u"SSN"_s,        u"Psex"_s,     u"Stat"_s,
         u"Student"_s,   u"PtStatus"_s, u"LastPayDt"_s, u"LastChgDt"_s, u"LastBillDt"_s, u"SpousNam"_s, u"Recall"_s});
    BatchInsert pol(db_, QStringLiteral("PatIns"),
                    {u"PtNum"_s, u"InsOrder"_s, u"InsNum"_s, u"InsId"_s, u"ASSGN"_s, u"InsGroup"_s, u"Eff_Date"_s,
                     u"Trm_Date"_s, u"COPAY"_s, u"Percent"_s, u"DEDUCT"_s});
    BatchInsert bill(db_, QStringLiteral("BillOthe"),
                     {u"PtNum"_s, u"FirstNam"_s, u"MidInit"_s, u"Title1"_s, u"LastNam"_s, u"Address1"_s, u"Address2"_s,
                      u"City"_s, u"State"_s, u"ZIP"_s, u"Forptnt"_s});
    BatchInsert appt(db_, QStringLiteral("Appointment"),
                     {u"ApptId"_s, u"Pid"_s, u"StartDate"_s, u"EndDate"_s, u"Status"_s, u"Procedure_Code"_s,
                      u"Description"_s, u"Provider"_s});
    BatchInsert post(
        db_, QStringLiteral("PostFile"),
        {u"TrNum"_s, u"PtNum"_s, u"Typ"_s, u"Amount"_s, u"Applied"_s, u"Dte"_s, u"Posted"_s, u"Explan"_s, u"Ins1"_s,
         u"Ins2"_s, u"PtNt"_s, u"Other"_s, u"CaseNum"_s, u"ICD9_1"_s, u"ICD9_2"_s, u"ICD9_3"_s, u"ICD9_4"_s});
    const QDate today = o_.today;
    int apptId = 0;
    int trNum = 0;
    // PtNum runs from 1 to o_.patients. ApptId and TrNum keep counting across patients, so each
    // stays unique in its table.
    for (int pt = 1; pt <= o_.patients; ++pt) {
      const bool female = chance(0.52);
      const QString first = female ? pick(kFirstFemale) : pick(kFirstMale);
      const QString last = pick(kLast);
      const Place& place = kPlaces[uniform(0, std::size(kPlaces) - 1)];
      // Birthdays spread over 34001 days from the start of 1930, about 93 years.
      const QDate birthday = QDate(1930, 1, 1).addDays(uniform(0, 34000));
      const bool hasRecall = chance(0.6);
      // Drawn for every patient, but used only when hasRecall is true.
      const QDate recall = today.addDays(uniform(-120, 240));
      QStringList titles = female ? QStringList{u"Ms."_s, u"Mrs."_s, u"Miss"_s, u"Dr."_s, u""_s}
                                  : QStringList{u"Mr."_s, u"Dr."_s, u"Rev."_s, u""_s};
      // Patients born after 2008 get no title. An empty pick from the list is handled the same
      // way: stored as NULL or as an empty string, half the time each.
      const QString title = birthday.year() > 2008 ? QString() : pick(titles);
      // Values follow the column list above one for one. A braced list is evaluated left to right,
      // which fixes the order of draws within a row.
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
           QLatin1String(place.city),
           QLatin1String(place.state),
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
      // A secondary policy comes only with a primary, about 30% of patients overall (0.85 × 0.35).
      // The loop runs twice, once or not at all, with InsOrder 1 then 2, so PatIns's key stays
      // unique.
      const bool secondary = primary && chance(0.35);
      for (int order = 1; order <= (secondary ? 2 : primary ? 1 : 0); ++order) {
        // Copay is 0 half the time, otherwise 5 to 40 in steps of 5.
        const double copay = chance(0.5) ? uniform(1, 8) * 5.0 : 0.0;
        // Percent is 0 for half the policies with a copay, otherwise 0 to 40 in tens; that extra
        // toss is drawn only when copay is above 0. Deductible runs 0 to 1000 in hundreds.
        pol.add(
            {pt, order, uniform(1, carrierCount_), chance(0.95) ? QVariant(QLatin1Char('W') + digits(8)) : nullText(),
             chance(0.12) ? QVariant(chance(0.5) ? QStringLiteral("N") : QStringLiteral("n"))
                          : QVariant(QStringLiteral("Y")),
             chance(0.6) ? QVariant(QStringLiteral("GRP-") + digits(5)) : nullText(),
             date(today.addDays(-uniform(30, 2000))), chance(0.2) ? date(today.addDays(uniform(1, 700))) : nullDate(),
             money(copay), money(copay > 0 && chance(0.5) ? 0 : uniform(0, 4) * 10.0), money(uniform(0, 10) * 100.0)});
        ++counts_.policies;
      }
      // One patient in twenty is billed to someone else; Forptnt holds the patient's own name.
      if (chance(0.05)) {
        const Place& p = kPlaces[uniform(0, std::size(kPlaces) - 1)];
        bill.add({pt, pick(kFirstFemale), QStringLiteral("L"), QStringLiteral("Mrs."), pick(kLast),
                  QStringLiteral("%1 %2").arg(uniform(1, 9999)).arg(pick(kStreets)), nullText(), QLatin1String(p.city),
                  QLatin1String(p.state), zip(p), first + QLatin1Char(' ') + last});
      }
      const int appointments = uniform(0, 3);
      for (int a = 0; a < appointments; ++a) {
        // Appointments start on a quarter hour between 8:00 and 16:45, from 200 days back to 120
        // days ahead, and last 30 minutes.
        const QDateTime start(today.addDays(uniform(-200, 120)), QTime(uniform(8, 16), uniform(0, 3) * 15));
        appt.add({++apptId, pt, d_.dateTimeValue(start), d_.dateTimeValue(start.addSecs(1800)),
                  pick(QStringList{u"Scheduled"_s, u"Confirmed"_s, u"Completed"_s, u"No Show"_s}),
                  QStringLiteral("99213"), QStringLiteral("Follow-up visit"),
                  QString::fromLatin1(kDoctors[uniform(0, std::size(kDoctors) - 1)].doc)});
        ++counts_.appointments;
      }

      // The ledger: charges spread over the last 200 days, so every aging window holds money.
      if (chance(0.85)) {
        const int charges = uniform(1, 5);
        for (int c = 0; c < charges; ++c) {
          const QDate dte = today.addDays(-uniform(0, 200));
          // Charges run from 20 to 300 in steps of 5. With both policies, 120 splits into 96 from
          // the first insurer, 12 from the second and 12 for the patient.
          const double amount = uniform(4, 60) * 5.0;
          const double ins1 = primary ? amount * 0.8 : 0.0;
          const double ins2 = secondary ? amount * 0.1 : 0.0;
          const double patientShare = amount - ins1 - ins2;
          // Applied is the whole amount half the time, half of it a quarter of the time, and 0
          // otherwise.
          const double applied = chance(0.5) ? amount : (chance(0.5) ? amount / 2 : 0.0);
          const bool posted = chance(0.9);
          // CaseNum is the charge's position for the patient, c + 1; a payment after it carries
          // the same number.
          post.add({++trNum, pt, QStringLiteral("C"), money(amount), money(applied), date(dte), d_.boolValue(posted),
                    QStringLiteral("Office visit"), money(ins1), money(ins2), money(patientShare), money(0), c + 1,
                    QLatin1String(kIcd[uniform(0, 9)]),
                    chance(0.5) ? QVariant(QLatin1String(kIcd[uniform(0, 9)])) : nullText(), nullText(), nullText()});
          ++counts_.postings;
          if (chance(0.6)) {
            // With a primary policy the payer is Ins.1 70% of the time, otherwise Ins.2 when there
            // is a secondary and Patnt when there is not. Without a primary it is Patnt 90% of the
            // time, otherwise Other.
            const char* who =
                primary ? (chance(0.7) ? "Ins.1" : (secondary ? "Ins.2" : "Patnt")) : (chance(0.9) ? "Patnt" : "Other");
            // A payment is 80% or 50% of its charge. Only 70% of payments are marked as applied in
            // full.
            const double paid = amount * (chance(0.5) ? 0.8 : 0.5);
            post.add({++trNum, pt, QStringLiteral("P"), money(paid), money(chance(0.7) ? paid : 0.0),
                      date(dte.addDays(uniform(5, 40)) > today ? today : dte.addDays(uniform(5, 40))),
                      d_.boolValue(chance(0.9)), QLatin1String(who), money(0), money(0), money(0), money(0), c + 1,
                      nullText(), nullText(), nullText(), nullText()});
            ++counts_.postings;
          }
        }
        if (chance(0.1)) {
          // One patient in ten with charges also gets an adjustment, typed X or D and tied to case
          // 1.
          post.add({++trNum, pt, chance(0.5) ? QStringLiteral("X") : QStringLiteral("D"), money(uniform(1, 10) * 5.0),
                    money(0), date(today.addDays(-uniform(0, 150))), d_.boolValue(chance(0.5)),
                    QStringLiteral("Adjustment"), money(0), money(0), money(uniform(1, 10) * 5.0), money(0), 1,
                    nullText(), nullText(), nullText(), nullText()});
          ++counts_.postings;
        }
      }
      ++counts_.patients;
      // When progress is set, it is called at every thousandth patient: a run of 2500 reports 1000
      // and 2000 but not the last 500.
      if (o_.progress && pt % 1000 == 0) o_.progress(pt);
    }
  }

  QSqlDatabase db_;
  SqlDialect d_;
  SamplePracticeOptions o_;
  std::mt19937_64 rng_;
  // Set by carriers and read by patients.
  int carrierCount_ = 0;
  // Only patients, policies, appointments and postings are counted; carrier, doctor and referral
  // rows are not.
  SamplePracticeCounts counts_;
};

}  // namespace

// Any practice tables already in the database are dropped, and their rows lost, before the new
// practice is written.
SamplePracticeCounts createSamplePractice(const QSqlDatabase& db, const SamplePracticeOptions& options) {
  return Generator(db, options).run();
}

}  // namespace stelvan
