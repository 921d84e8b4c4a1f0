#pragma once
// What each merge field is, for a person choosing one: its group (the patient, each insurance, the doctor,
// the bill-to party, the referral source, balances, appointments, the barcode) and one line saying what it
// holds. In the dictionary's order.

#include <QString>
#include <QStringList>

#include <span>

namespace stelvan {

struct FieldGuideEntry {
  const char* name;
  const char* group;
  const char* description;
};

std::span<const FieldGuideEntry> fieldGuide();
// The groups, in the order their first field comes in the dictionary.
QStringList fieldGroups();

}  // namespace stelvan
