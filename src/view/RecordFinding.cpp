#include "view/StelvanPrivate.h"

#include "grid/GridTools.h"
#include "grid/RecordGrid.h"
#include "view/FindRecords.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

namespace stelvan {

using namespace view;

namespace {

const std::array<QString, 5> kFindTemplates = {
    QStringLiteral("ptnum = integer"), QStringLiteral("firstnam like string and lastnam like string"),
    QStringLiteral("ssn like string"), QStringLiteral("birthday like string"),
    QStringLiteral("homphone like string Or busphone like string")};

}  // namespace

void Stelvan::Impl::findNow(int slot) {
  QLineEdit* box = findBoxes()[static_cast<size_t>(slot)];
  if (box->text().isEmpty()) return;
  const QString templ = slot == 0
                            ? kFindTemplates[static_cast<size_t>(std::clamp(view->cboFindMethod->currentIndex(), 0, 4))]
                        : slot == 1 ? QStringLiteral("corpname like string")
                                    : QStringLiteral("ref_first like string and ref_last like string");
  int found = 0;
  {
    BusyPointer busy(*ui);
    ignoringFailure("findNow", [&] {
      found = findInGrid(*gridInSlot(slot), templ, box->text(), lastFound[static_cast<size_t>(slot)],
                         newSearch[static_cast<size_t>(slot)]);
    });
  }
  static const std::array<QString, 3> kNothing = {QStringLiteral("No patient matches"),
                                                  QStringLiteral("No carrier matches"),
                                                  QStringLiteral("No referral source matches")};
  findResults()[static_cast<size_t>(slot)]->setText(found ? QString() : kNothing[static_cast<size_t>(slot)]);
  if (!found) gridInSlot(slot)->clearFound();
  findButtons()[static_cast<size_t>(slot)]->setText(QStringLiteral("Find Next"));
}

void Stelvan::Impl::selectAll(RecordGrid* grid) {
  BusyPointer busy(*ui);
  selectAllRows(*grid);
}

void Stelvan::Impl::clearSelection(RecordGrid* grid) {
  BusyPointer busy(*ui);
  clearRowSelection(*grid);
}

}  // namespace stelvan
