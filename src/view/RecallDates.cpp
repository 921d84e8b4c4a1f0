#include "view/RecallDates.h"

#include "core/Failure.h"
#include "core/UserInterface.h"
#include "labels/LabelQueries.h"
#include "labels/RecallJournal.h"
#include "settings/SettingsStore.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace stelvan {

RecallDates::RecallDates(UserInterface& ui, const SettingsStore& settings, const HostPractice& practice,
                         QWidget* parent, std::function<void()> changed,
                         std::function<void(int, const QString&)> failed)
    : ui_(ui),
      settings_(settings),
      practice_(practice),
      parent_(parent),
      changed_(std::move(changed)),
      failed_(std::move(failed)) {}

void RecallDates::offerClearing(const QDate& month, const QList<PrintedRecall>& printed) {
  QSet<qint64> patients;
  for (const PrintedRecall& recall : printed) patients.insert(recall.patient);
  const qsizetype count = patients.size();
  if (count == 0) return;
  const QString monthName = QLocale(QLocale::English).toString(month, QStringLiteral("MMMM yyyy"));
  // Clearing cannot be undone: the question says what it clears, and Enter answers No. Only the dates the
  // labels were printed for are cleared; one set anew since, here or at another workstation, stays.
  MessageRequest question{
      QStringLiteral("Clear Recall Dates?\r\n\r\n") +
          QStringLiteral("This clears the recall dates of the %1 %2 in %3 whose labels were printed.")
              .arg(count)
              .arg(count == 1 ? QStringLiteral("patient") : QStringLiteral("patients"))
              .arg(monthName),
      QStringLiteral("Recall Dates"), MsgIcon::Question, MsgButtons::YesNo};
  question.defaultAnswer = MsgAnswer::No;
  if (ui_.message(question) != MsgAnswer::Yes) return;
  const Result<RecallsCleared> cleared =
      clearPrintedRecalls(practice_.connection, printed, month, RecallJournal::in(settings_.appPath()));
  if (!cleared) {
    failed_(cleared.failure().number, cleared.failure().reason);
    return;
  }
  // The list shows the practice as it now is: the cleared patients are no longer due this month.
  changed_();
  if (cleared->leftAlone == 0)
    ui_.message({QStringLiteral("%1 recall %2 cleared. Restore Recall Dates puts %3 back.")
                     .arg(cleared->cleared)
                     .arg(cleared->cleared == 1 ? QStringLiteral("date was") : QStringLiteral("dates were"))
                     .arg(cleared->cleared == 1 ? QStringLiteral("it") : QStringLiteral("them")),
                 QStringLiteral("Recall Dates"), MsgIcon::Information, MsgButtons::Ok});
  else
    ui_.message({QStringLiteral("%1 recall %2 cleared. %3 %4 left as %5: another workstation changed %6 after the "
                                "labels were printed.")
                     .arg(cleared->cleared)
                     .arg(cleared->cleared == 1 ? QStringLiteral("date was") : QStringLiteral("dates were"))
                     .arg(cleared->leftAlone)
                     .arg(cleared->leftAlone == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                     .arg(cleared->leftAlone == 1 ? QStringLiteral("it was") : QStringLiteral("they were"))
                     .arg(cleared->leftAlone == 1 ? QStringLiteral("it") : QStringLiteral("them")),
                 QStringLiteral("Recall Dates"), MsgIcon::Information, MsgButtons::Ok});
}

void RecallDates::restore() {
  const RecallJournal journal = RecallJournal::in(settings_.appPath());
  const Result<QList<RecallClearing>> clearings = journal.read();
  if (!clearings) {
    failed_(clearings.failure().number, clearings.failure().reason);
    return;
  }
  if (clearings->isEmpty()) {
    ui_.message({QStringLiteral("No recall dates were cleared here, so there are none to put back."),
                 QStringLiteral("Recall Dates"), MsgIcon::Information, MsgButtons::Ok});
    return;
  }
  const QLocale english(QLocale::English);
  QDialog choose(parent_);
  choose.setObjectName(QStringLiteral("frmRestoreRecalls"));
  choose.setWindowTitle(QStringLiteral("Restore Recall Dates"));
  auto* layout = new QVBoxLayout(&choose);
  auto* list = new QListWidget(&choose);
  list->setObjectName(QStringLiteral("lstClearings"));
  list->setAccessibleName(QStringLiteral("Recall clearings"));
  for (const RecallClearing& c : *clearings)
    list->addItem(QStringLiteral("%1: %2 %3, cleared %4")
                      .arg(english.toString(c.month, QStringLiteral("MMMM yyyy")))
                      .arg(c.cleared.size())
                      .arg(c.cleared.size() == 1 ? QStringLiteral("patient") : QStringLiteral("patients"))
                      .arg(english.toString(c.when, QStringLiteral("d MMM yyyy h:mm AP"))));
  list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &choose);
  buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("cmdRestore"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &choose, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &choose, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &choose, &QDialog::accept);
  layout->addWidget(new QLabel(QStringLiteral("Put back the recall dates of a clearing. A patient whose recall date "
                                              "was set again since keeps the new date."),
                               &choose));
  layout->addWidget(list);
  layout->addWidget(buttons);
  if (ui_.execModal(choose) != QDialog::Accepted || list->currentRow() < 0) return;

  const RecallClearing& chosen = (*clearings)[list->currentRow()];
  const Result<RecallsRestored> restored =
      restoreRecalls(practice_.connection, chosen, patientsClearedAfter(*clearings, chosen.when));
  if (!restored) {
    failed_(restored.failure().number, restored.failure().reason);
    return;
  }
  // Put back once: the clearing leaves the journal, so it is not offered again.
  if (const Outcome kept = journal.remove(chosen.when); !kept)
    qCWarning(lcStelvan) << "The restored clearing stays in the journal:" << kept->reason;
  changed_();
  QString text = QStringLiteral("%1 recall %2 put back for %3.")
                     .arg(restored->restored)
                     .arg(restored->restored == 1 ? QStringLiteral("date was") : QStringLiteral("dates were"))
                     .arg(english.toString(chosen.month, QStringLiteral("MMMM yyyy")));
  if (restored->leftAlone > 0)
    text += QStringLiteral(" %1 %2 a recall date set since, which %3 kept.")
                .arg(restored->leftAlone)
                .arg(restored->leftAlone == 1 ? QStringLiteral("patient has") : QStringLiteral("patients have"))
                .arg(restored->leftAlone == 1 ? QStringLiteral("is") : QStringLiteral("are"));
  if (restored->clearedAgain > 0)
    text += QStringLiteral(
                " %1 %2 a newer recall date that a later clearing took; restore that clearing to put %3 "
                "back.")
                .arg(restored->clearedAgain)
                .arg(restored->clearedAgain == 1 ? QStringLiteral("patient had") : QStringLiteral("patients had"))
                .arg(restored->clearedAgain == 1 ? QStringLiteral("it") : QStringLiteral("them"));
  if (restored->gone > 0)
    text += QStringLiteral(" %1 %2 no longer in the practice.")
                .arg(restored->gone)
                .arg(restored->gone == 1 ? QStringLiteral("patient is") : QStringLiteral("patients are"));
  ui_.message({text, QStringLiteral("Recall Dates"), MsgIcon::Information, MsgButtons::Ok});
}

}  // namespace stelvan
