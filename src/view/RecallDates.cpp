/*
 * Clears and restores patients' recall dates after recall labels print, asking through the
 * UserInterface and recording each clearing in a RecallJournal kept under the settings'
 * application path. offerClearing counts distinct patients, asks with No as the default, clears,
 * and reports how many were cleared and left alone; restore lists the journal's clearings in a
 * dialog, puts the chosen one back and takes it out of the journal. Both call changed after the
 * database changed and hand a failure's number and reason to failed instead of showing it
 * themselves.
 */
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
  // A set, so a patient with several printed labels counts once: five labels for four patients ask
  // about four.
  QSet<qint64> patients;
  for (const PrintedRecall& recall : printed) patients.insert(recall.patient);
  const qsizetype count = patients.size();
  // With nothing printed there is no question to ask.
  if (count == 0) return;
  const QString monthName = QLocale().toString(month, QStringLiteral("MMMM yyyy"));
  // Clearing cannot be undone: the question says what it clears, and Enter answers No. Only the dates the
  // labels were printed for are cleared; one set anew since, here or at another workstation, stays.
  MessageRequest question{
      tr("Clear Recall Dates?") + QStringLiteral("\r\n\r\n") +
          tr("This clears the recall dates of the %n patient(s) in %1 whose labels were printed.", nullptr, int(count))
              .arg(monthName),
      tr("Recall Dates"), MsgIcon::Question, MsgButtons::YesNo};
  question.defaultAnswer = MsgAnswer::No;
  // Any answer but Yes, including closing the box, leaves every date as it was.
  if (ui_.message(question) != MsgAnswer::Yes) return;
  // The journal goes with the clearing so it can be put back later by restore.
  const Result<RecallsCleared> cleared =
      clearPrintedRecalls(practice_.connection, printed, month, RecallJournal::in(settings_.appPath()));
  if (!cleared) {
    failed_(cleared.failure().number, cleared.failure().reason);
    return;
  }
  // The list shows the practice as it now is: the cleared patients are no longer due this month.
  changed_();
  // When nothing was left alone the message points to Restore Recall Dates; otherwise it explains
  // the dates another workstation changed.
  if (cleared->leftAlone == 0)
    ui_.message({tr("%n recall date(s) cleared. Restore Recall Dates puts them back.", nullptr, cleared->cleared),
                 tr("Recall Dates"), MsgIcon::Information, MsgButtons::Ok});
  else
    ui_.message({tr("%n recall date(s) cleared.", nullptr, cleared->cleared) + QLatin1Char(' ') +
                     tr("%n left as they were: another workstation changed them after the labels were printed.",
                        nullptr, cleared->leftAlone),
                 tr("Recall Dates"), MsgIcon::Information, MsgButtons::Ok});
}

void RecallDates::restore() {
  // The same journal location clearing writes to, found from the settings' application path.
  const RecallJournal journal = RecallJournal::in(settings_.appPath());
  const Result<QList<RecallClearing>> clearings = journal.read();
  if (!clearings) {
    failed_(clearings.failure().number, clearings.failure().reason);
    return;
  }
  // An empty journal is told to the user rather than opening an empty dialog.
  if (clearings->isEmpty()) {
    ui_.message({tr("No recall dates were cleared here, so there are none to put back."), tr("Recall Dates"),
                 MsgIcon::Information, MsgButtons::Ok});
    return;
  }
  const QLocale locale;
  QDialog choose(parent_);
  choose.setObjectName(QStringLiteral("frmRestoreRecalls"));
  choose.setWindowTitle(tr("Restore Recall Dates"));
  auto* layout = new QVBoxLayout(&choose);
  auto* list = new QListWidget(&choose);
  list->setObjectName(QStringLiteral("lstClearings"));
  list->setAccessibleName(tr("Recall clearings"));
  // Each row shows the month, the patient count and when it was cleared, in journal order, so a
  // row's index is its index in clearings.
  for (const RecallClearing& c : *clearings)
    list->addItem(tr("%1: %n patient(s), cleared %2", nullptr, int(c.cleared.size()))
                      .arg(locale.toString(c.month, QStringLiteral("MMMM yyyy")),
                           locale.toString(c.when.date(), QStringLiteral("d MMM yyyy")) + QLatin1Char(' ') +
                               locale.toString(c.when.time(), QLocale::ShortFormat)));
  // The first clearing is preselected, so Restore works without a click.
  list->setCurrentRow(0);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &choose);
  buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("cmdRestore"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &choose, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &choose, &QDialog::reject);
  // A double-click accepts the dialog just as Restore does.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &choose, &QDialog::accept);
  layout->addWidget(new QLabel(tr("Put back the recall dates of a clearing. A patient whose recall date "
                                  "was set again since keeps the new date."),
                               &choose));
  layout->addWidget(list);
  layout->addWidget(buttons);
  // Cancel, or no row chosen, changes nothing.
  if (ui_.execModal(choose) != QDialog::Accepted || list->currentRow() < 0) return;

  const RecallClearing& chosen = (*clearings)[list->currentRow()];
  // The patients cleared after the chosen clearing's time go with it, which is what lets
  // restoreRecalls count those a later clearing took.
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
  // The summary starts with how many were put back, and each nonzero count below adds one
  // sentence.
  QString text = tr("%n recall date(s) put back for %1.", nullptr, restored->restored)
                     .arg(locale.toString(chosen.month, QStringLiteral("MMMM yyyy")));
  if (restored->leftAlone > 0)
    text += QLatin1Char(' ') +
            tr("%n patient(s) have a recall date set since, which is kept.", nullptr, restored->leftAlone);
  if (restored->clearedAgain > 0)
    text += QLatin1Char(' ') + tr("%n patient(s) had a newer recall date that a later clearing took; restore that "
                                  "clearing to put them back.",
                                  nullptr, restored->clearedAgain);
  if (restored->gone > 0)
    text += QLatin1Char(' ') + tr("%n patient(s) are no longer in the practice.", nullptr, restored->gone);
  ui_.message({text, tr("Recall Dates"), MsgIcon::Information, MsgButtons::Ok});
}

}  // namespace stelvan
