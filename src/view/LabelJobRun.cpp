#include "view/StelvanPrivate.h"

#include "grid/RecordGrid.h"
#include "labels/LabelLog.h"
#include "labels/LabelQueries.h"
#include "labels/LabelReport.h"
#include "output/PageWriter.h"
#include "output/PrinterMargins.h"
#include "preview/CalibrationDialog.h"
#include "preview/Dialogs.h"
#include "preview/PreviewWindow.h"
#include "report/Calibration.h"
#include "report/PageStore.h"
#include "settings/SettingsStore.h"
#include "view/GridLabelSource.h"
#include "view/LabelHistoryDialog.h"
#include "view/StartPositionBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScreen>

#include <cmath>

namespace stelvan {

using namespace view;

namespace {

// A count typed in a box: a whole number (a fraction is rounded), or why not, numbered as the error log
// numbers it.
Result<int> wholeNumber(const QLineEdit* box) {
  bool ok = false;
  const double value = box->text().trimmed().toDouble(&ok);
  auto failure = [](int number, const QString& reason) { return Failure{.reason = reason, .number = number}; };
  if (!ok) return failure(kTypeMismatch, QStringLiteral("Type mismatch"));
  if (!std::isfinite(value) || std::abs(value) > 1e9) return failure(kOverflow, QStringLiteral("Overflow"));
  return qRound(value);
}

}  // namespace

QString Stelvan::Impl::measureDefaultPrinter(PreparedJob& prepared) {
  trace(QStringLiteral("GetPrinterInfo"));
  QPrinter printer(QPrinter::HighResolution);
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) return {};
  useSheet(printer, prepared.paper.width, prepared.paper.height);
  const PrinterMargins margins = measurePrinterMargins(printer);
  // A lone column is kept within what the printer prints across; no label moves for it.
  if (margins.printableWidth > 0)
    prepared.job.printer = PrinterArea{margins.printableWidth * 1440, margins.left * 1440, margins.top * 1440,
                                       margins.right * 1440, margins.bottom * 1440};
  return outsidePrintableText(prepared.geometry, prepared.paper, margins, printer.printerName());
}

LabelJob Stelvan::Impl::labelJob(int startRow, int startColumn, int copies) const {
  const StelvanView& v = *view;
  LabelJob job;
  job.kind = shownKind();
  job.appPath = practice.appPath;
  job.stocksFile = stocks->userStocksFile();
  job.stock = v.labelSizeCombo->currentText();
  job.font = labelFont;
  job.print.phone = v.printPhoneCheck->isChecked();
  job.print.account = v.printAccountCheck->isChecked();
  job.print.mnemonic = v.printMnemonicCheck->isChecked();
  job.print.dateOfBirth = v.printBirthDateCheck->isChecked();
  job.print.lastNameFirst = v.lastNameFirstCheck->isChecked();
  job.print.noAddress = v.excludeAddressCheck->isChecked();
  constexpr BarcodeKind kBarcodes[] = {BarcodeKind::None, BarcodeKind::Code128, BarcodeKind::QrCode,
                                       BarcodeKind::DataMatrix};
  job.print.barcode = kBarcodes[std::clamp(v.barcodeCombo->currentIndex(), 0, 3)];
  job.startRow = startRow;
  job.startColumn = startColumn;
  job.copies = copies;
  job.birthdayMonth = v.birthdayMonthEdit->date();
  job.withinYears = v.withinYearsCheck->isChecked();
  job.firstYear = v.firstYearEdit->date();
  job.lastYear = v.lastYearEdit->date();
  job.recallMonth = v.recallMonthEdit->date();
  if (v.useTemplateCheck->isChecked()) job.templateFile = v.templateEdit->text().trimmed();
  return job;
}

TemplateSampler Stelvan::Impl::templateSampler(const QString& templateFile) {
  auto none = [](const QString& why) {
    return [why](const QString&) {
      TemplateSample sample;
      sample.whyNone = why;
      return sample;
    };
  };
  if (view->labelSizeCombo->currentIndex() <= 0)
    return none(tr("Please select a label size to see the label as it prints."));
  LabelJob job = labelJob(1, 1, 1);
  job.templateFile = templateFile;
  Result<PreparedJob> prepared = prepareStock(job);
  if (!prepared) return none(prepared.failure().reason);
  // The record picked in the list: the current row, else the first ticked, else the first of the list.
  static const char* const kPick[] = {QT_TR_NOOP("Pick a patient in the list to see their label."),
                                      QT_TR_NOOP("Pick a patient in the list to see their label."),
                                      QT_TR_NOOP("Pick a patient in the list to see their label."),
                                      QT_TR_NOOP("Pick a carrier in the list to see their label."),
                                      QT_TR_NOOP("Pick a referral source in the list to see their label.")};
  static const char* const kRecords[] = {QT_TR_NOOP("patient %1"), QT_TR_NOOP("patient %1"), QT_TR_NOOP("patient %1"),
                                         QT_TR_NOOP("carrier %1"), QT_TR_NOOP("referral source %1")};
  const auto kind = static_cast<size_t>(indexOf(job.kind));
  const RecordGrid* grid = grids->gridOf(job.kind);
  const std::optional<qint64> picked = grid ? grid->representativeKey() : std::nullopt;
  if (!picked) return none(tr(kPick[kind]));
  const qint64 key = *picked;
  const QString name = tr(kRecords[kind]).arg(key);
  const bool fullSsn = grid->showsFullSsn();
  return [this, one = std::move(*prepared), key, name, fullSsn](const QString& file) mutable {
    one.job.templateFile = file;
    TemplateSample sample;
    sample.record = name;
    sample.fullSsn = fullSsn;
    sample.label = layOutSample(one, practice.connection, key, reporter);
    if (!sample.label.failure.ok())
      sample.whyNone = tr("The record of %1 could not be read: %2").arg(name, sample.label.failure->reason);
    else if (!sample.label.found)
      sample.whyNone = tr("The practice database does not hold %1.").arg(name);
    return sample;
  };
}

void Stelvan::Impl::calibratePrinter() {
  StelvanView& v = *view;
  if (v.labelSizeCombo->currentIndex() <= 0) {
    showBalloon(QStringLiteral("  ") + tr("Please select a label size!"), v.labelSizeCombo);
    return;
  }
  const QString line = v.labelSizeCombo->currentText();
  const LabelGeometry stock =
      getLabelGeometry(practice.appPath, line, reporter, QStringLiteral("arLabels"), stocks->userStocksFile());
  if (const Outcome bad = checkStock(stock, line); !bad) {
    ui->message({bad->reason, QString(), MsgIcon::Exclamation, MsgButtons::Ok});
    return;
  }
  CalibrationDialog dialog(*ui, *settings, CalibrationSheet{stock, paperFor(stock, line), line, {}}, q);
  ui->execModal(dialog);
}

void Stelvan::Impl::reportJobFailure(int number, const QString& description) {
  QString text = errorText(number, description);
  if (description.contains(QLatin1String("disconnected")) || description.toLower().contains(QLatin1String("print")))
    text += QStringLiteral("\r\n") + tr("This is probably caused by the printer or printer server being turned off.");
  reporter.reportError(kObject, QStringLiteral("ProcessLabels"), text);
}

void Stelvan::Impl::tellDamaged(const QList<LabelReport::DamagedRecord>& damaged, JobDelivery delivery) {
  QStringList lines;
  for (const LabelReport::DamagedRecord& record : damaged) lines << damagedRecordLine(record);
  // The error log keeps every record, whatever the box shows.
  for (const QString& line : lines)
    reporter.reportError(kObject, QStringLiteral("ProcessLabels"), tr("Printed with fields left blank: %1").arg(line),
                         QVariant(false));
  constexpr qsizetype kShown = 5;
  QStringList shown;
  for (const LabelReport::DamagedRecord& record : damaged.mid(0, kShown)) shown << record.record;
  QString text =
      damagedRecordsHeading(damaged.size(), delivery) + QStringLiteral("\r\n\r\n") + shown.join(QStringLiteral("\r\n"));
  if (damaged.size() > kShown) text += QStringLiteral("\r\n") + tr("and %1 more.").arg(damaged.size() - kShown);
  text += QStringLiteral("\r\n\r\n") + tr("The details say which fields, and why.");
  ui->message(
      {text, tr("Labels"), MsgIcon::Information, MsgButtons::Ok, std::nullopt, lines.join(QStringLiteral("\r\n"))});
}

std::shared_ptr<LabelLog> Stelvan::Impl::labelLog() {
  return std::make_shared<LabelLog>(practice.connection, LogIdentity::ofThisProcess(hostUserName),
                                    printsWithoutLog(*settings) ? LabelLog::defaultFallbackFile() : QString());
}

void Stelvan::Impl::showLabelHistory() {
  trace(QStringLiteral("ShowLabelHistory"));
  qint64 patient = 0;
  if (const ListKind kind = shownKind(); isPatientList(kind))
    if (const RecordGrid* grid = grids->gridOf(kind)) {
      const int record = grid->currentRecord();
      patient = (record >= 0 ? grid->keyOf(record) : grid->tickedKey(0)).value_or(0);
    }
  LabelHistoryDialog dialog(*ui, *settings, practice.connection, patient, QDate::currentDate(), q);
  ui->execModal(dialog);
}

void Stelvan::Impl::processLabels(JobDelivery delivery) {
  trace(QStringLiteral("ProcessLabels"));
  showJobNote({});
  StelvanView& v = *view;
  try {
    templates->save(currentKind);
    if (v.labelSizeCombo->currentIndex() <= 0) {
      showBalloon(QStringLiteral("  ") + tr("Please select a label size!"), v.labelSizeCombo);
      return;
    }
    preview->appName = appName;
    preview->sectionName = kSection;
    if (auto* hostWindow = qobject_cast<QWidget*>(host.data());
        hostWindow && preview->windowState() == Qt::WindowNoState) {
      // Over the host's window, but within the screen, so the status line and buttons stay in sight.
      QRect placed = hostWindow->geometry();
      if (const QScreen* screen = hostWindow->screen()) placed = placed.intersected(screen->availableGeometry());
      preview->setGeometry(placed.isValid() ? placed : hostWindow->geometry());
    }
    if (host) preview->setProperty("HelpContextID", host->property("HelpContextID"));
    preview->setWindowTitle(tr("Labels"));

    stocks->readSheetCounts();
    StartPositionBox& start = *v.start;
    const Result<int> typed[] = {wholeNumber(start.rowEdit()), wholeNumber(start.columnEdit()),
                                 wholeNumber(start.copiesEdit())};
    for (const Result<int>& count : typed)
      if (!count) {
        reportJobFailure(count.failure().number, count.failure().reason);
        return;
      }
    const bool startPoint = start.startingPointCheck()->isChecked();
    // The stock and the start are checked as every job checks them: a stock the sheet cannot hold is named
    // as such, before its counts are used to check the start.
    Result<PreparedJob> prepared =
        prepareStock(labelJob(startPoint ? *typed[0] : 1, startPoint ? *typed[1] : 1, *typed[2]));
    if (!prepared) {
      ui->message({prepared.failure().reason, QString(), MsgIcon::Exclamation, MsgButtons::Ok});
      return;
    }
    if (const StartOutside outside = startOutside(prepared->geometry, *typed[0], *typed[1]);
        outside != StartOutside::No) {
      QLineEdit* field = outside == StartOutside::Row ? start.rowEdit() : start.columnEdit();
      field->setFocus();
      showBalloon(QStringLiteral("  ") + startOutsideText(outside), field);
      return;
    }
    const LabelJob& job = prepared->job;
    // A list the user ticks from prints what is ticked: with nothing ticked there is nothing to print.
    // A month without patients is said so by the job itself.
    if (RecordGrid* grid = grids->gridOf(job.kind);
        grid && grid->selectedCount() == 0 && !(isDateList(job.kind) && grid->recordCount() == 0)) {
      showBalloon(QStringLiteral("  ") + tr("No records are ticked!"), grid);
      return;
    }
    // A custom layout that is not there is said at once, not found out halfway through the job.
    if (v.useTemplateCheck->isChecked()) {
      const QString templ = v.templateEdit->text().trimmed();
      if (templ.isEmpty() || !QFileInfo(templ).isFile()) {
        showBalloon(QStringLiteral("  ") +
                        (templ.isEmpty() ? tr("Please choose the custom layout file, or clear \"Use Custom Layout\"!")
                                         : tr("The custom layout %1 does not exist!").arg(templ)),
                    v.templateEdit);
        return;
      }
    }
    // A misspelt field would print as typed on every label; a text in brackets may also be meant as it
    // stands, so the user decides.
    if (!prepared->unknownFields.isEmpty()) {
      const QStringList lines = unknownFieldsText(job.templateFile, prepared->unknownFields);
      const QString go =
          delivery == JobDelivery::Preview ? tr("Preview the labels anyway?") : tr("Print the labels anyway?");
      if (ui->message({lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n") + go, tr("Labels"),
                       MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No}) != MsgAnswer::Yes)
        return;
    }

    const QString defaultPrinterNote = measureDefaultPrinter(*prepared);

    // The picked rows stay with the job until the preview lets go of the report.
    jobSource.reset();
    if (RecordGrid* grid = grids->gridOf(job.kind)) jobSource = std::make_unique<GridLabelSource>(*grid);

    // Recall dates are cleared only for labels that were printed: a preview closed without printing, a print
    // job that printed nothing, or the pages a range left out, leave them alone, or a month of recalls never
    // mailed would be lost.
    JobOutcome outcome;
    QList<PrintedRecall> recallsPrinted;
    if (delivery == JobDelivery::Preview) {
      std::unique_ptr<LabelReport> report = prepared->makeReport(practice.connection, jobSource.get(), reporter);
      const LabelReport* made = report.get();
      QList<std::pair<int, int>> printedSheets;
      const QMetaObject::Connection watch =
          QObject::connect(preview.get(), &PreviewWindow::printed, q, [&printedSheets](int first, int last) {
            printedSheets.push_back({first, last});
          });
      preview->printTitle = printJobTitle(job);
      preview->setReportSource(std::move(report), prepared->runOptions(), defaultPrinterNote);
      // A preview on screen gives nothing out; what the preview prints or exports is logged as it goes.
      const int perSheet = prepared->geometry.across * prepared->geometry.down;
      preview->releaseGate = [this, made, perSheet, kind = job.kind, templ = job.templateFile](
                                 const PagesOut& out, const std::function<Outcome()>& release) {
        const PrintedKeys records =
            made->printedKeys().onSheets(perSheet, out.firstSheet, out.lastSheet).repeated(out.copies);
        const std::shared_ptr<LabelLog> log = labelLog();
        return releaseLogged(
            *log,
            {LogProgram::Preview, kind, records, int(records.labelCount()),
             (out.lastSheet - out.firstSheet + 1) * out.copies, templ, out.toPrinter, out.target, out.format},
            release);
      };
      ui->execModal(*preview);
      QObject::disconnect(watch);
      const auto shown = preview->pages();
      outcome = outcomeOf(*made, shown ? shown->layout() : ReportDocument(), practice.connection);
      if (outcome.failure.ok() && !printedSheets.isEmpty()) {
        grids->notePrinted(job.kind);
        nextFree->startAfresh();
      }
      if (outcome.failure.ok()) {
        QSet<int> taken;  // a sheet printed twice clears its recalls once
        for (const auto& [first, last] : printedSheets)
          for (const PrintedRecall& recall : recallsOnSheets(outcome.printedRecalls, outcome.layout, first, last))
            if (!taken.contains(recall.position)) {
              taken.insert(recall.position);
              recallsPrinted << recall;
            }
      }
    } else {
      // Who printed what is written before the labels leave: a log that cannot be written is said before
      // the job lays anything out.
      const std::shared_ptr<LabelLog> log = labelLog();
      if (const Outcome unlogged = log->prepare(); !unlogged) {
        ui->message({unlogged->reason, tr("Label History"), MsgIcon::Exclamation, MsgButtons::Ok});
        jobSource.reset();
        return;
      }
      PageStore pages;
      outcome = runJob(*prepared, practice.connection, jobSource.get(), reporter, pages);
      pages.finish(outcome.layout);
      const int count = pages.pageCount();
      QPrinter printer(QPrinter::HighResolution);
      if (const QString last = lastPrinter(*settings); !last.isEmpty()) printer.setPrinterName(last);
      useSheet(printer, prepared->paper.width, prepared->paper.height);
      PrintRange range;
      range.setMax(count);
      range.setMin(1);
      range.setToPage(count);
      range.setFromPage(1);
      if (outcome.failure.ok() && count > 0 && range.showPrinter(*ui, printer)) {
        const int first = range.fromPage() - 1, last = range.toPage() - 1;
        {
          BusyPointer busy(*ui);
          const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat;
          // A queue prints the whole job as many times as the print dialog said.
          const int copies = toQueue ? std::max(1, printer.copyCount()) : 1;
          const PrintedKeys records =
              outcome.printedKeys.onSheets(prepared->geometry.across * prepared->geometry.down, first, last)
                  .repeated(copies);
          const LoggedRelease sent = releaseLogged(
              *log,
              {LogProgram::View, job.kind, records, int(records.labelCount()), (last - first + 1) * copies,
               job.templateFile, toQueue, toQueue ? printer.printerName() : printer.outputFileName(),
               toQueue ? QStringLiteral("print") : QStringLiteral("pdf")},
              [&] {
                return printKeptPages(printer, pages, first, last, storedCalibration(*settings, printer.printerName()),
                                      {printJobTitle(job)});
              });
          if (!sent.note.isEmpty()) ui->message({sent.note, tr("Label History"), MsgIcon::Information, MsgButtons::Ok});
          if (sent.refusedByLog) {
            ui->message({sent.outcome->reason, tr("Label History"), MsgIcon::Exclamation, MsgButtons::Ok});
            jobSource.reset();
            return;
          }
          if (const Outcome& failed = sent.outcome; !failed) {
            reportJobFailure(kPrinterError, failed->reason);
            return;
          }
        }
        if (printer.outputFormat() == QPrinter::NativeFormat) {
          rememberPrinter(*settings, printer.printerName());
          int labels = 0;
          for (int page = first; page <= last; ++page) labels += pages.labelsOn(page);
          showJobNote(sentText(labels, last - first + 1, printer.printerName()));
        }
        recallsPrinted = recallsOnSheets(outcome.printedRecalls, outcome.layout, first, last);
        // The last sheet printed is the one left in the printer, only when the range ran to the end.
        if (last >= count - 1) nextFree->remember(pages.layout(), pages.pageAt(count - 1));
        grids->notePrinted(job.kind);
        nextFree->startAfresh();
        // Nothing moves for a printer's unprintable strips; the user hears once what they take off.
        if (printer.outputFormat() == QPrinter::NativeFormat)
          if (const QString note = outsidePrintableText(
                  prepared->geometry, prepared->paper,
                  queueMargins(printer.printerName(), prepared->paper.width, prepared->paper.height),
                  printer.printerName());
              !note.isEmpty())
            ui->message({note, tr("Labels"), MsgIcon::Information, MsgButtons::Ok});
      }
    }

    if (!outcome.damaged.isEmpty()) tellDamaged(outcome.damaged, delivery);
    // A record ticked but gone since (another workstation deleted it) got no label: said, not passed over.
    if (!outcome.missingKeys.isEmpty())
      ui->message(
          {missingRecordsText(job.kind, outcome.missingKeys), tr("Labels"), MsgIcon::Information, MsgButtons::Ok});
    // A barcode that would not scan is left off its label, and said once.
    if (outcome.layout.labelsWithoutBarcode > 0)
      ui->message({withoutBarcodeText(outcome.layout.labelsWithoutBarcode, outcome.layout.whyNoBarcode, delivery),
                   tr("Barcodes"), MsgIcon::Information, MsgButtons::Ok});
    if (job.kind == ListKind::Recall && v.clearRecallCheck->isChecked() && !recallsPrinted.isEmpty())
      recalls->offerClearing(job.recallMonth, recallsPrinted);
    preview->clearReportSource();
  } catch (const std::exception& e) {
    const auto* numbered = dynamic_cast<const NumberedError*>(&e);
    reportJobFailure(numbered ? numbered->number() : 0,
                     numbered ? numbered->description() : QString::fromLocal8Bit(e.what()));
    preview->clearReportSource();
  }
  jobSource.reset();
}

void Stelvan::Impl::showJobNote(const QString& text) {
  view->jobNote->setText(text);
  view->jobNote->setVisible(!text.isEmpty());
}

}  // namespace stelvan
