#pragma once
// One label job, whoever asks for it (the view or the batch tool): the list
// kind, the stock, the font, what each label shows, where on the first
// sheet it starts and how many copies of each record it prints.

#include "core/FontSpec.h"
#include "report/Barcode.h"

#include <QDate>
#include <QString>

#include <optional>

namespace stelvan {

// The list kinds, in the order of the list-kind box; the index is what the
// host, the settings file and the LabelTypeChanged signal see.
enum class ListKind : short { Patients = 0, Birthday = 1, Recall = 2, Carriers = 3, Referrals = 4 };
inline constexpr int kListKindCount = 5;

constexpr int indexOf(ListKind kind) { return static_cast<int>(kind); }
std::optional<ListKind> listKindAt(int index);
// Birthday and recall lists come from a date query, not from a grid.
constexpr bool isDateList(ListKind kind) { return kind == ListKind::Birthday || kind == ListKind::Recall; }
constexpr bool isPatientList(ListKind kind) { return kind <= ListKind::Recall; }

// The column that numbers a kind's records: "PtNum", "InsNum" or "Refnum".
QString keyFieldOf(ListKind kind);

// The print options as the user ticked them.
struct PrintOptions {
  bool phone = false;
  bool account = false;
  bool mnemonic = false;
  bool dateOfBirth = false;
  bool lastNameFirst = false;
  bool noAddress = false;
  // The account number as a barcode beside or below a patient's composed label.
  BarcodeKind barcode = BarcodeKind::None;
};

// The printer's printable width and unprintable strips, in twips.
struct PrinterArea {
  double printableWidth = 0;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct LabelJob {
  ListKind kind = ListKind::Patients;
  QString appPath;     // the application folder that holds the catalogue
  QString stocksFile;  // the user's own stocks, when there are any
  QString stock;       // the stock's whole line in the label-size list
  FontSpec font;
  PrintOptions print;
  int startRow = 1;
  int startColumn = 1;
  int copies = 1;
  // Birthday lists: the month, and optionally the range of birth years.
  QDate birthdayMonth;
  bool withinYears = false;
  QDate firstYear;
  QDate lastYear;
  // Recall lists: the month whose recall dates are due.
  QDate recallMonth;
  PrinterArea printer;
  // A rich-text template whose merged copy is each label ("Use Custom Layout"); empty: labels are composed.
  QString templateFile;
};

// What each label shows once the list kind's rules are applied.
struct LabelContent {
  ListKind kind = ListKind::Patients;
  bool lastNameFirst = false;
  bool excludeAddress = false;
  bool printDOB = false;
  bool printAcctNum = false;
  bool printPhone = false;
  bool blankFirstLine = false;  // labels taller than half an inch start one line down
};

// The one place the list kind decides what a label shows: only birthday
// labels print the date of birth; carriers never put a last name first and
// print their mnemonic where patients print their account; referral sources
// print no account.
LabelContent labelContentFor(const LabelJob& job);

}  // namespace stelvan
