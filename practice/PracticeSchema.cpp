/*
 * Builds the practice database's tables and indexes for whichever engine the connection uses,
 * tells whether any of them already exist, and replaces them. Column types come from SqlDialect,
 * so one statement text serves SQLite and PostgreSQL. createPracticeSchema drops the tables named
 * in kPracticeTables, then runs each statement from practiceSchemaStatements in turn, tables
 * before their indexes.
 */
#include "practice/PracticeSchema.h"

#include "database/Recordset.h"
#include "database/SqlDialect.h"

namespace stelvan {

// A table added here must also be named in kPracticeTables, or createPracticeSchema will not drop
// it and a second run fails on its CREATE TABLE.
QStringList practiceSchemaStatements(const QSqlDatabase& db) {
  // The dialect also supplies the month expression of BirthDay, indexed below as an expression in
  // its own parentheses.
  const SqlDialect d = SqlDialect::of(db);
  const QString date = d.dateType();
  const QString stamp = d.timestampType();
  const QString logical = d.boolType();
  const QString money = d.moneyType();
  const QString text = QStringLiteral("VARCHAR(%1)");
  auto t = [&](int n) { return text.arg(n); };

  // QString::arg with several values fills the lowest-numbered markers first, so Identfil's first
  // call fills %1 to %9 and the second fills %10 to %18. BirthDay gets the date type as %10, and
  // Psex, Stat and Student share %16, VARCHAR(1).
  return {
      QStringLiteral(
          "CREATE TABLE Identfil (PtNum INTEGER PRIMARY KEY, LastNam %1, FirstNam %2, MidInit %3, Title1 %4, "
          "Address1 %5, Address2 %5, City %6, State %7, ZIP %8, Remark %9, BirthDay %10, HomPhone %11, BusPhone %11, "
          "Phone_ext %12, Doc %13, Autobill %14, Refnum INTEGER, SSN %15, Psex %16, Stat %16, Student %16, "
          "PtStatus %17, LastPayDt %10, LastChgDt %10, LastBillDt %10, SpousNam %18, Recall %10)")
          .arg(t(30), t(20), t(1), t(10), t(40), t(30), t(2), t(10), t(60))
          .arg(date, t(20), t(6), t(6), logical, t(11), t(1), t(10), t(40)),
      QStringLiteral("CREATE TABLE InsIdent (InsNum INTEGER PRIMARY KEY, CorpName %1, CorpAddr1 %2, CorpAddr2 %2, "
                     "Corp_City %3, Corp_State %4, Corp_Zip %5, Mnem %6, Phone %7, Contact %8, Ins_Type INTEGER)")
          .arg(t(40), t(40), t(30), t(2), t(10), t(8), t(20), t(30)),
      QStringLiteral(
          "CREATE TABLE PatIns (PtNum INTEGER NOT NULL, InsOrder INTEGER NOT NULL, InsNum INTEGER, InsId %1, "
          "ASSGN %2, InsGroup %3, Eff_Date %4, Trm_Date %4, COPAY %5, Percent %5, DEDUCT %5, "
          "PRIMARY KEY (PtNum, InsOrder))")
          .arg(t(20), t(1), t(20), date, money),
      QStringLiteral("CREATE TABLE DocIdent (Doc %1 NOT NULL, Typ %2 NOT NULL, Name %3, Group_Name %4, FirstName %5, "
                     "MidInit %2, Title %6, Creds %6, Address1 %4, Address2 %4, City %7, State %8, ZIP %9, Phone %5, "
                     "num %5, Num1 %5, Upin %6, PRIMARY KEY (Doc, Typ))")
          .arg(t(6), t(1), t(30), t(40), t(20), t(10), t(30), t(2), t(10)),
      QStringLiteral("CREATE TABLE Ref (RefNum INTEGER PRIMARY KEY, Id %1, Ref_Last %2, Ref_First %3, Ref_Int %4, "
                     "Address %5, City %6, State %7, Zip %8)")
          .arg(t(6), t(30), t(20), t(1), t(40), t(30), t(2), t(10)),
      QStringLiteral("CREATE TABLE BillOthe (PtNum INTEGER NOT NULL, FirstNam %1, MidInit %2, Title1 %3, LastNam %4, "
                     "Address1 %5, Address2 %5, City %6, State %7, ZIP %3, Forptnt %8)")
          .arg(t(20), t(1), t(10), t(30), t(40), t(30), t(2), t(40)),
      QStringLiteral(
          "CREATE TABLE Appointment (ApptId INTEGER PRIMARY KEY, Pid INTEGER NOT NULL, StartDate %1, EndDate %1, "
          "Status %2, Procedure_Code %3, Description %4, Provider %5)")
          .arg(stamp, t(12), t(10), t(60), t(6)),
      QStringLiteral("CREATE TABLE PostFile (TrNum INTEGER PRIMARY KEY, PtNum INTEGER NOT NULL, Typ %1 NOT NULL, "
                     "Amount %2, Applied %2, Dte %3, Posted %4, Explan %5, Ins1 %2, Ins2 %2, PtNt %2, Other %2, "
                     "CaseNum INTEGER, ICD9_1 %6, ICD9_2 %6, ICD9_3 %6, ICD9_4 %6)")
          .arg(t(1), money, date, logical, t(20), t(8)),
      QStringLiteral("CREATE INDEX Identfil_LastNam ON Identfil (LastNam)"),
      QStringLiteral("CREATE INDEX Identfil_Recall ON Identfil (Recall)"),
      QStringLiteral("CREATE INDEX Identfil_BirthMonth ON Identfil ((%1))").arg(d.monthOf(QStringLiteral("BirthDay"))),
      QStringLiteral("CREATE INDEX InsIdent_CorpName ON InsIdent (CorpName)"),
      QStringLiteral("CREATE INDEX Ref_Last ON Ref (Ref_Last)"),
      QStringLiteral("CREATE INDEX BillOthe_PtNum ON BillOthe (PtNum)"),
      QStringLiteral("CREATE INDEX Appointment_Pid ON Appointment (Pid, StartDate)"),
      QStringLiteral("CREATE INDEX PostFile_PtNum ON PostFile (PtNum, Typ, Dte)"),
  };
}

namespace {
// Both holdsPracticeTables and createPracticeSchema go by this list alone.
const char* const kPracticeTables[] = {"PostFile", "Appointment", "BillOthe", "Ref",
                                       "DocIdent", "PatIns",      "InsIdent", "Identfil"};
}  // namespace

// True as soon as one table is found, so a partial set counts. Case is ignored because PostgreSQL
// reports unquoted names in lower case: identfil for Identfil.
bool holdsPracticeTables(const QSqlDatabase& db) {
  const QStringList present = db.tables();
  for (const char* table : kPracticeTables)
    if (present.contains(QLatin1String(table), Qt::CaseInsensitive)) return true;
  return false;
}

// Every row in these tables is lost. Statements run one at a time and each throws on failure, so a
// failure partway leaves the earlier drops done.
void createPracticeSchema(const QSqlDatabase& db) {
  for (const char* table : kPracticeTables)
    Recordset::execute(db, {QStringLiteral("DROP TABLE IF EXISTS ") + QLatin1String(table), {}});
  for (const QString& statement : practiceSchemaStatements(db)) Recordset::execute(db, {statement, {}});
}

}  // namespace stelvan
