#pragma once
// "Label History...": the label log's entries, filtered by a patient and a range of days, with the records of
// the entry picked, and the list as CSV for a patient who asks who their data went to. The practice's choice
// to print when the log cannot be written is made here too.

#include "labels/LabelLog.h"

#include <QDialog>
#include <QSqlDatabase>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace stelvan {

class SettingsStore;
class UserInterface;

class LabelHistoryDialog : public QDialog {
  Q_OBJECT

 public:
  // patient: the one the patient list has picked, the filter's first value; 0 for none.
  LabelHistoryDialog(UserInterface& ui, SettingsStore& settings, QSqlDatabase db, qint64 patient, const QDate& today,
                     QWidget* parent = nullptr);

  // Reads the entries the filter lets through; false (and said) when the log could not be read.
  bool refresh();
  const std::vector<LabelLogEntry>& entries() const { return entries_; }
  // Asks for a file and writes the entries shown to it as CSV.
  void exportCsv();

  QLineEdit* patientEdit;
  QDateEdit* sinceEdit;
  QDateEdit* untilEdit;
  QTableWidget* table;
  QListWidget* records;
  QCheckBox* withoutLogCheck;
  QPushButton* exportButton;

 private:
  void showRecords(int row);

  UserInterface& ui_;
  SettingsStore& settings_;
  QSqlDatabase db_;
  QLabel* status_;
  std::vector<LabelLogEntry> entries_;
};

}  // namespace stelvan
