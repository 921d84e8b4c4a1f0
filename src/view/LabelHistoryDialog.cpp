/*
 * Shows the label log as a dialog: a filter row of patient number and a day range, a table of
 * entries, the records of the picked entry, a status line, the print-without-log choice and a CSV
 * export. refresh reads the entries the filter passes into entries_ and lays them out one table
 * row each. Picking a row calls showRecords, which parses that entry's record keys and looks their
 * names up in the table matching the entry's kind. exportCsv writes the same entries_, so it
 * always exports what the last successful refresh showed.
 */
#include "view/LabelHistoryDialog.h"

#include "core/AtomicFile.h"
#include "core/Tools.h"
#include "core/UserInterface.h"
#include "database/Recordset.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace stelvan {

namespace {

// The records an entry names, looked up for the reader: the log itself holds numbers only.
struct RecordTable {
  const char* kind;
  const char* select;
};
// Every select names its columns k, a and b so one loop reads any of them; %1 takes one "?" per
// key. Carriers select an empty b, so their lines get no comma.
const RecordTable kRecordTables[] = {
    {"patients", "SELECT PtNum AS k, LastNam AS a, FirstNam AS b FROM Identfil WHERE PtNum IN (%1)"},
    {"birthdays", "SELECT PtNum AS k, LastNam AS a, FirstNam AS b FROM Identfil WHERE PtNum IN (%1)"},
    {"recalls", "SELECT PtNum AS k, LastNam AS a, FirstNam AS b FROM Identfil WHERE PtNum IN (%1)"},
    {"carriers", "SELECT InsNum AS k, CorpName AS a, '' AS b FROM InsIdent WHERE InsNum IN (%1)"},
    {"referrals", "SELECT RefNum AS k, Ref_Last AS a, Ref_First AS b FROM Ref WHERE RefNum IN (%1)"},
};
// More than a screen can show; the rest are counted.
constexpr qsizetype kMostRecordsShown = 500;

}  // namespace

// The patient field starts empty (every patient) unless a positive number is given; the days run
// from a year before today to today.
LabelHistoryDialog::LabelHistoryDialog(UserInterface& ui, SettingsStore& settings, QSqlDatabase db, qint64 patient,
                                       const QDate& today, QWidget* parent)
    : QDialog(parent), ui_(ui), settings_(settings), db_(std::move(db)) {
  setObjectName(QStringLiteral("frmLabelHistory"));
  setWindowTitle(tr("Label History"));
  auto* root = new QVBoxLayout(this);

  auto* filters = new QHBoxLayout;
  patientEdit = new QLineEdit(this);
  patientEdit->setObjectName(QStringLiteral("txtHistoryPatient"));
  patientEdit->setPlaceholderText(tr("every patient"));
  if (patient > 0) patientEdit->setText(QString::number(patient));
  sinceEdit = new QDateEdit(today.addYears(-1), this);
  untilEdit = new QDateEdit(today, this);
  for (QDateEdit* day : {sinceEdit, untilEdit}) {
    day->setDisplayFormat(Tools::shortDateFormat());
    day->setCalendarPopup(true);
  }
  auto* show = new QPushButton(tr("&Show"), this);
  show->setObjectName(QStringLiteral("cmdHistoryShow"));
  // Each caption's label has its field as buddy, so the caption's mnemonic moves focus to that
  // field.
  const std::pair<QString, QWidget*> fields[] = {
      {tr("P&atient number:"), patientEdit}, {tr("&From:"), sinceEdit}, {tr("&To:"), untilEdit}};
  for (const auto& [caption, field] : fields) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(field);
    filters->addWidget(label);
    filters->addWidget(field);
  }
  filters->addWidget(show);
  filters->addStretch(1);
  root->addLayout(filters);

  // Ten columns, one for each of the ten cells refresh builds per entry; adding a column here
  // means adding a cell there.
  table = new QTableWidget(0, 10, this);
  table->setObjectName(QStringLiteral("grdLabelHistory"));
  table->setHorizontalHeaderLabels({tr("Entry"), tr("Time"), tr("User"), tr("Workstation"), tr("Program"), tr("List"),
                                    tr("Labels"), tr("Sheets"), tr("Outcome"), tr("Went to")});
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setStretchLastSection(true);
  table->setAccessibleName(tr("Label log entries"));
  root->addWidget(table, 3);

  auto* recordsLabel = new QLabel(tr("&Records of the entry:"), this);
  records = new QListWidget(this);
  records->setObjectName(QStringLiteral("lstHistoryRecords"));
  recordsLabel->setBuddy(records);
  root->addWidget(recordsLabel);
  root->addWidget(records, 2);
  status_ = new QLabel(this);
  root->addWidget(status_);

  withoutLogCheck = new QCheckBox(tr("Print even when the &log cannot be written"), this);
  withoutLogCheck->setObjectName(QStringLiteral("chkPrintWithoutLog"));
  withoutLogCheck->setToolTip(tr("The entry then goes to a private file in your data folder, and you are told"));
  // The box starts from the stored choice, and the toggled handler below writes each change at
  // once, not when the dialog closes.
  withoutLogCheck->setChecked(printsWithoutLog(settings_));
  root->addWidget(withoutLogCheck);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  exportButton = buttons->addButton(tr("&Export CSV..."), QDialogButtonBox::ActionRole);
  exportButton->setObjectName(QStringLiteral("cmdHistoryExport"));
  root->addWidget(buttons);

  connect(show, &QPushButton::clicked, this, &LabelHistoryDialog::refresh);
  connect(patientEdit, &QLineEdit::returnPressed, this, &LabelHistoryDialog::refresh);
  connect(exportButton, &QPushButton::clicked, this, &LabelHistoryDialog::exportCsv);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Only the new row is used; a row of -1, as when the table empties, leaves the records list
  // cleared.
  connect(table, &QTableWidget::currentCellChanged, this, [this](int row) { showRecords(row); });
  connect(withoutLogCheck, &QCheckBox::toggled, this,
          [this](bool allowed) { setPrintsWithoutLog(settings_, allowed); });
  resize(900, 560);
  // The dialog opens already filled; when the log cannot be read, the user is told and the table
  // stays empty.
  refresh();
}

bool LabelHistoryDialog::refresh() {
  // The days as the user's calendar has them; the log keeps UTC.
  LogFilter filter = LogFilter::days(sinceEdit->date(), untilEdit->date(), QTimeZone::systemTimeZone());
  // An empty field sets no patient, so every patient's entries pass. Text that is not a whole
  // number is refused with a message before the log is read, leaving the table and entries_ as
  // they were.
  if (const QString typed = patientEdit->text().trimmed(); !typed.isEmpty()) {
    bool ok = false;
    filter.patient = typed.toLongLong(&ok);
    if (!ok) {
      ui_.message(
          {tr("\"%1\" is no patient number.").arg(typed), tr("Label History"), MsgIcon::Exclamation, MsgButtons::Ok});
      patientEdit->setFocus();
      return false;
    }
  }
  Result<std::vector<LabelLogEntry>> read = labelLogEntries(db_, filter);
  if (!read) {
    ui_.message({read.failure().reason, tr("Label History"), MsgIcon::Exclamation, MsgButtons::Ok});
    return false;
  }
  entries_ = std::move(*read);
  // Setting the count to zero first drops the old rows' items before the new rows are filled.
  table->setRowCount(0);
  table->setRowCount(int(entries_.size()));
  for (int row = 0; row < int(entries_.size()); ++row) {
    const LabelLogEntry& e = entries_[size_t(row)];
    // With a host user known the column reads "hostUser (account)"; otherwise the account alone.
    const QString user = e.hostUser.isEmpty() ? e.account : QStringLiteral("%1 (%2)").arg(e.hostUser, e.account);
    const QString to =
        e.destination == QLatin1String("printer") ? e.target : QStringLiteral("%1 (%2)").arg(e.target, e.format);
    // Shown in the user's time; the CSV keeps the stored UTC.
    const QDateTime at = QDateTime::fromString(e.atUtc, Qt::ISODateWithMs).toLocalTime();
    // A stored time that does not parse is shown as the raw stored text rather than as an empty
    // cell.
    const QString when = at.isValid() ? Tools::shortDate(at.date()) + QLatin1Char(' ') +
                                            QLocale().toString(at.time(), QLocale::ShortFormat)
                                      : e.atUtc;
    const QStringList cells = {QString::number(e.id),
                               when,
                               user,
                               e.workstation,
                               e.program,
                               e.kind,
                               QLocale().toString(e.labels),
                               QLocale().toString(e.pages),
                               e.outcome.isEmpty() ? tr("not known") : e.outcome,
                               to};
    for (int column = 0; column < int(cells.size()); ++column)
      table->setItem(row, column, new QTableWidgetItem(cells[column]));
  }
  table->resizeColumnsToContents();
  status_->setText(tr("%n entry(ies)", nullptr, int(entries_.size())));
  exportButton->setEnabled(!entries_.empty());
  // Cleared here so an empty result shows no records left over from the previous entry.
  records->clear();
  // Picking the last row fires currentCellChanged, which fills the records list for that entry.
  if (!entries_.empty()) table->setCurrentCell(int(entries_.size()) - 1, 0);
  return true;
}

void LabelHistoryDialog::showRecords(int row) {
  records->clear();
  // A row outside entries_ leaves the list empty.
  if (row < 0 || row >= int(entries_.size())) return;
  const LabelLogEntry& e = entries_[size_t(row)];
  const auto parsed = PrintedKeys::parse(e.records);
  // Keys that cannot be parsed are shown as the reason in place of the records.
  if (!parsed) {
    records->addItem(parsed.failure().reason);
    return;
  }
  // Only the first 500 keys are named and listed: with 620 keys, 500 lines appear and then "and
  // 120 more".
  const auto shown = parsed->mid(0, kMostRecordsShown);
  QHash<qint64, QString> names;
  // Only the table whose kind matches the entry's is read; an entry of another kind lists bare
  // numbers.
  for (const RecordTable& t : kRecordTables)
    if (e.kind == QLatin1String(t.kind) && !shown.isEmpty()) {
      QStringList places;
      QVariantList keys;
      // One placeholder per key, bound in the same order: three keys give "IN (?,?,?)".
      for (const auto& [key, copies] : shown) {
        places << QStringLiteral("?");
        keys << key;
      }
      // A record deleted since, or a database that cannot be read now, leaves the numbers alone.
      ignoringFailure("labelHistoryNames", [&] {
        Recordset found =
            Recordset::open(db_, {QString::fromLatin1(t.select).arg(places.join(QLatin1Char(','))), keys});
        for (; !found.atEnd(); found.moveNext()) {
          const QString first = found.text(QStringLiteral("b"));
          // A row with no readable key is filed under 0. The name reads "a, b", or just a when b
          // is empty.
          names.insert(found.integer(QStringLiteral("k")).value_or(0),
                       found.text(QStringLiteral("a")) + (first.isEmpty() ? QString() : QStringLiteral(", ") + first));
        }
      });
    }
  for (const auto& [key, copies] : shown) {
    QString line = QString::number(key);
    if (const QString name = names.value(key); !name.isEmpty()) line += QStringLiteral("  ") + name;
    // A key printed more than once shows how many copies.
    if (copies > 1) line += QStringLiteral("  ") + tr("(%n copies)", nullptr, copies);
    records->addItem(line);
  }
  if (parsed->size() > shown.size()) records->addItem(tr("and %n more", nullptr, int(parsed->size() - shown.size())));
}

void LabelHistoryDialog::exportCsv() {
  // With nothing shown there is nothing to export; the button is disabled in that case too.
  if (entries_.empty()) return;
  FileDialogRequest request;
  request.title = tr("Export the label history");
  request.filter = tr("Comma-separated values (*.csv)|*.csv");
  request.defaultExtension = QStringLiteral("csv");
  const auto chosen = ui_.saveFile(request);
  if (!chosen) return;
  AtomicFileWriter out(chosen->path);
  const QByteArray bytes = labelLogCsv(entries_).toUtf8();
  // A failed open, a short write or a failed commit is reported with the writer's error text, and
  // the status line is left unchanged.
  if (!out.isOpen() || out.device().write(bytes) != bytes.size() || !out.commit()) {
    ui_.message({tr("Cannot write %1: %2").arg(chosen->path, out.errorString()), tr("Label History"),
                 MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  // The saved path, in the platform's separators, replaces the entry count in the status line.
  status_->setText(tr("Saved to %1").arg(QDir::toNativeSeparators(chosen->path)));
}

}  // namespace stelvan
