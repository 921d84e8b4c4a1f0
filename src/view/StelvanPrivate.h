#pragma once
// The label view's coordinator: the host's settings and the concerns the view is made of, each a class
// with its own state in its own file (the record lists, the stock chooser, the saved options, the next
// free label, the recall dates, the template choice), and the label job that draws on them all.

#include <stelvan/Stelvan.h>

#include "core/ErrorReporter.h"
#include "core/Failure.h"
#include "core/UserInterface.h"
#include "labels/LabelJob.h"
#include "labels/LabelJobRunner.h"
#include "labels/LabelReport.h"
#include "view/GridSlots.h"
#include "view/NextFreeLabels.h"
#include "view/RecallDates.h"
#include "view/SavedOptions.h"
#include "view/StelvanView.h"
#include "view/StockChooser.h"
#include "view/TemplateChoice.h"
#include "view/ViewNames.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QPointer>
#include <QVariant>

#include <array>
#include <optional>

class QDateEdit;

namespace stelvan {

class FindBar;
class LabelLog;
class LabelSource;
class PreviewWindow;
class RecordGrid;
class SettingsStore;

// What a test host brings in place of the real dialogs, launcher and settings folder.
struct Stelvan::Services {
  std::unique_ptr<UserInterface> ui;
  std::unique_ptr<Launcher> launcher;
  QString settingsFolder;  // empty: the user's configuration folder
  QString dataFolder;      // the user's own files (changed templates, layouts); empty: the desktop's data folder
};

namespace view {

inline const std::array<QString, kListKindCount> kTemplateFiles = {
    QStringLiteral("PatientLabels.rtf"), QStringLiteral("BirthdayLabels.rtf"), QStringLiteral("RecallLabels.rtf"),
    QStringLiteral("InsuranceLabels.rtf"), QStringLiteral("ReferralLabels.rtf")};
inline constexpr std::array<int, kListKindCount> kHelpContext = {520, 530, 540, 550, 560};

// The three grids by slot: 0 patients, 1 carriers, 2 referral sources.
inline constexpr int kGridSlots = GridSlots::kSlots;

// Saved values as the settings file holds them; empty when they do not parse.
std::optional<int> toInt(const QVariant& v);
std::optional<bool> toBool(const QVariant& v);
std::optional<QDate> toDate(const QVariant& v);
inline QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace view

// Hidden even though it is nested in the exported widget: nothing outside the library may reach it.
struct STELVAN_NO_EXPORT Stelvan::Impl {
  Q_DECLARE_TR_FUNCTIONS(LabelView)

 public:
  Stelvan* q;
  std::unique_ptr<UserInterface> ui;
  std::unique_ptr<Launcher> launcher;
  ErrorReporter reporter;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<PreviewWindow> preview;
  std::unique_ptr<StelvanView> view;

  HostPractice practice;
  QString hostUserName;  // the host's UserName, for the label log
  bool everConnected = false;
  QPointer<QObject> host;
  QString appName;
  ListKind currentKind = ListKind::Patients;
  // The barcode each patient list was last given: a QR code chosen for patients does not carry over to
  // the birthday list.
  std::array<int, 5> barcodeOfKind{};
  bool displayed = false;
  bool firstDisplayDone = false;
  bool initialised = false;
  bool hiding = false;
  short reasonForUpdate = 0;
  int balloonTop = 0;
  FontSpec labelFont;
  std::unique_ptr<LabelSource> jobSource;  // the picked rows of the job running now

  Impl(Stelvan* owner, std::unique_ptr<UserInterface> u, std::unique_ptr<Launcher> l);
  ~Impl();

  void trace(const QString& procedure) { reporter.debugTrace(view::kObject, procedure); }
  ListKind shownKind() const { return listKindAt(view->labelTypeCombo->currentIndex()).value_or(ListKind::Patients); }
  void wire();
  void initializeControl();
  // Asks the host to close the module; with ticked records, only when the user says so.
  void askToClose();
  // True when nothing unprinted would be let go, or the user says it may be.
  bool mayClose();
  // The ticks of each grid when its labels were last printed: they are not asked about on closing.

  // Beside the job's buttons: what the last print did, until the next job.
  void showJobNote(const QString& text);

  // List kinds and the custom template (ListKinds.cpp).
  void listKindChanged();
  void arrangePrintOptions(ListKind kind);

  // The lists of records, their layouts and finding (GridSlots.cpp); the layout shown follows the kind.
  std::unique_ptr<GridSlots> grids;
  // The label stock, its finder and the user's own stocks (StockChooser.cpp).
  std::unique_ptr<StockChooser> stocks;
  // The choices kept between sessions (SavedOptions.cpp).
  std::unique_ptr<SavedOptions> options;
  // The rest of a partly used sheet, per stock (NextFreeLabels.cpp).
  std::unique_ptr<NextFreeLabels> nextFree;
  // Clearing and putting back recall dates (RecallDates.cpp).
  std::unique_ptr<RecallDates> recalls;
  // The template a kind's labels may come from (TemplateChoice.cpp).
  std::unique_ptr<TemplateChoice> templates;
  void loadSelectedLayout();

  void showBalloon(const QString& text, QWidget* about);

  // The label log of the practice database, as the user's options have it.
  std::shared_ptr<LabelLog> labelLog();
  // "Label History...", on the patient picked in a patient list.
  void showLabelHistory();
  // The label job (LabelJobRun.cpp), previewed or printed.
  void processLabels(JobDelivery delivery);
  // Once after a job: the records printed with fields left blank, and why; the whole list in the details
  // and the error log.
  void tellDamaged(const QList<LabelReport::DamagedRecord>& damaged, JobDelivery delivery);
  // The job stopped: the error log and the user hear the number and what went wrong.
  void reportJobFailure(int number, const QString& description);
  // The chosen stock's calibration sheet, and the correction kept for a printer.
  void calibratePrinter();
  // What the default printer cannot print of the job's sheet, measured on that sheet; empty when it prints
  // every label whole. Its printable width goes to the job.
  QString measureDefaultPrinter(PreparedJob& job);
  // The job the view's choices describe.
  LabelJob labelJob(int startRow, int startColumn, int copies) const;
  // Lays out one label of the view's job, for the record picked in the grid, from whatever file the template
  // editor gives it: the stock is checked and the record picked once, when the editor opens on templateFile.
  TemplateSampler templateSampler(const QString& templateFile);
};

}  // namespace stelvan
