/*
 * Maps list-box indexes to list kinds, turns the ticked print options into what a label shows
 * under each kind's rules, and names the column that numbers each kind's records.
 */
#include "labels/LabelJob.h"

namespace stelvan {

std::optional<ListKind> listKindAt(int index) {
  // An index outside 0 to kListKindCount - 1 gives no kind, so an out-of-range settings value
  // never becomes an enum value outside the list.
  if (index < 0 || index >= kListKindCount) return std::nullopt;
  return static_cast<ListKind>(index);
}

LabelContent labelContentFor(const LabelJob& job) {
  LabelContent c;
  c.kind = job.kind;
  c.printDOB = job.kind == ListKind::Birthday && job.print.dateOfBirth;
  c.printPhone = job.print.phone;
  c.lastNameFirst = job.kind == ListKind::Carriers ? false : job.print.lastNameFirst;
  c.printAcctNum = job.kind == ListKind::Carriers    ? job.print.mnemonic
                   : job.kind == ListKind::Referrals ? false
                                                     : job.print.account;
  c.excludeAddress = job.print.noAddress;
  return c;
}

QString keyFieldOf(ListKind kind) {
  switch (kind) {
    case ListKind::Carriers:
      return QStringLiteral("InsNum");
    case ListKind::Referrals:
      return QStringLiteral("Refnum");
    default:
      return QStringLiteral("PtNum");
  }
}

}  // namespace stelvan
