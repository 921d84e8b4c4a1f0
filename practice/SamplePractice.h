#pragma once
// A realistic, repeatable sample practice: patients with insurance, doctors,
// referral sources, appointments and a ledger whose money reaches every
// aging window. The same seed always gives the same practice.

#include <QDate>
#include <QSqlDatabase>

#include <cstdint>
#include <functional>

namespace stelvan {

struct SamplePracticeOptions {
  int patients = 5000;
  std::uint64_t seed = 1;
  QDate today = QDate::currentDate();
  // Called now and then with the number of patients written so far.
  std::function<void(int)> progress;
};

struct SamplePracticeCounts {
  int patients = 0;
  int policies = 0;
  int appointments = 0;
  int postings = 0;
};

// Creates the schema (dropping what was there) and fills it. Throws DatabaseError.
SamplePracticeCounts createSamplePractice(const QSqlDatabase& db, const SamplePracticeOptions& options);

}  // namespace stelvan
