// Labels at scale. 30,000 composed labels to PDF, streamed page by page,
// against the floor: a bare Qt loop drawing the same texts at the same places
// into a QPdfWriter (target: at most 1.3x); the same to every other format
// (none above 2x the PDF); the batch tool with 30,000 and 300,000 labels (the
// larger within 1.15x of ten times the smaller, peak memory below 150 MB);
// the preview of 300,000 labels (first sheet on screen under 0.5 s, the last
// sheet under 0.1 s).

#include "BenchPractice.h"
#include "batch/ConsoleUserInterface.h"
#include "core/ErrorReporter.h"
#include "labels/LabelLog.h"
#include "labels/LabelQueries.h"
#include "labels/LabelReport.h"
#include "labels/LabelSource.h"
#include "merge/FieldDictionary.h"
#include "merge/PatientFields.h"
#include "output/PageWriter.h"
#include "practice/PracticeDatabase.h"
#include "practice/SamplePractice.h"
#include "preview/PreviewWindow.h"
#include "report/ReportRenderer.h"
#include "report/ReportViewer.h"
#include "richtext/RichTextDocument.h"
#include "settings/SettingsStore.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLabels = 30000;

QTemporaryDir& scratch() {
  static QTemporaryDir dir;
  return dir;
}

// The sample practice of 30,000 patients: a file, or (engine 1) the server STELVAN_TEST_PG_URL names.
QSqlDatabase practice(int engine = 0) {
  static bool made[2] = {false, false};
  const QString name = QStringLiteral("labels-bench-%1").arg(engine);
  if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
  const QString target =
      engine == 0 ? scratch().filePath(QStringLiteral("p.sqlite")) : qEnvironmentVariable("STELVAN_TEST_PG_URL");
  QSqlDatabase db = stelvan::bench::openedPractice(target, name, stelvan::Opening::CreateFile);
  if (!made[engine]) {
    stelvan::SamplePracticeOptions o;
    o.patients = kLabels;
    o.seed = 9;
    stelvan::createSamplePractice(db, o);
    made[engine] = true;
  }
  return db;
}

bool available(benchmark::State& state, int engine) {
  if (engine == 1 && qEnvironmentVariable("STELVAN_TEST_PG_URL").isEmpty()) {
    state.SkipWithError("STELVAN_TEST_PG_URL not set");
    return false;
  }
  return true;
}

stelvan::LabelJob thirtyThousand(int copies = 1) {
  stelvan::LabelJob job;
  job.appPath = QStringLiteral(STELVAN_APP_DATA);
  job.stock = QStringLiteral("1   Avery 5160");
  job.printer.printableWidth = 8.5 * 1440;
  job.print.phone = true;
  job.copies = copies;
  return job;
}

stelvan::ReportDocument layOut(stelvan::ErrorReporter& reporter) {
  stelvan::KeyListSource all = stelvan::KeyListSource::wholeTable();
  stelvan::LabelReport report(thirtyThousand(), practice(), &all, reporter);
  return stelvan::runReport(report);
}

// The whole job, from the database to the finished file, one page at a time.
void streamTo(const QString& file, stelvan::ErrorReporter& reporter, benchmark::State& state) {
  stelvan::KeyListSource all = stelvan::KeyListSource::wholeTable();
  stelvan::LabelReport report(thirtyThousand(), practice(), &all, reporter);
  const auto writer = stelvan::writerByExtension(file, {});
  const stelvan::Outcome failed = stelvan::writePages(**writer, [&](stelvan::PageSink& pages) {
    stelvan::runReport(report, {}, pages);
    return true;
  });
  if (!failed) state.SkipWithError(qPrintable(failed->reason));
}

void BM_ThirtyThousandLabelsTo(benchmark::State& state) {
  static const char* const kFormats[] = {"pdf", "html", "rtf", "xlsx", "txt"};
  const char* format = kFormats[state.range(0)];
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  practice();
  const QString file = scratch().filePath(QStringLiteral("labels.") + QLatin1String(format));
  for (auto _ : state) streamTo(file, reporter, state);
  state.SetLabel(format);
}
BENCHMARK(BM_ThirtyThousandLabelsTo)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloorBareQtPdfLoop(benchmark::State& state) {
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  // The same texts at the same places, composed beforehand: only the drawing is timed.
  const stelvan::ReportDocument doc = layOut(reporter);
  const QString file = scratch().filePath(QStringLiteral("floor.pdf"));
  for (auto _ : state) {
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    const double dpi = writer.logicalDpiX();
    bool first = true;
    for (const stelvan::ReportPage& page : doc.pages) {
      if (!first) writer.newPage();
      first = false;
      for (const stelvan::ReportItem& item : page.items)
        painter.drawText(QRectF(item.textX.toInches() * dpi, item.textY.toInches() * dpi,
                                item.textWidth.toInches() * dpi, item.textHeight.toInches() * dpi),
                         Qt::AlignLeft | Qt::AlignTop, item.text);
    }
  }
}
BENCHMARK(BM_FloorBareQtPdfLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

// Template labels against composed ones, 10,000 of each from the same practice, on each engine. Kinds:
// 0 composed, 1 the shipped patient template, 2 a template naming every merge field (insurance, doctor,
// appointments, balances and the rest all looked up for each patient). Targets: the shipped template at
// most 4x the composed labels on SQLite and 6x on PostgreSQL. The lookups alone are measured as well, for
// the share of the time spent in SQL.
constexpr int kTemplateLabels = 10000;

QString templateOf(int kind) {
  if (kind == 1) return QStringLiteral(STELVAN_APP_DATA "/Template/PatientLabels.rtf");
  if (kind == 0) return {};
  const QString file = scratch().filePath(QStringLiteral("every-field.rtf"));
  if (!QFileInfo::exists(file)) {
    // Each field on a line of its own, as a template author writes them.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs12 ";
    for (const QString& field : stelvan::FieldDictionary::fieldNames())
      if (field != QLatin1String("\\n")) rtf += field.toLatin1() + ": [" + field.toLatin1() + "]\\par ";
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write(rtf + "\\par}");
  }
  return file;
}

const char* kindName(int kind) {
  static const char* const names[] = {"composed", "shipped patient template", "every merge field"};
  return names[kind];
}

void BM_TenThousandLabels(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int engine = static_cast<int>(state.range(1));
  if (!available(state, engine)) return;
  stelvan::ConsoleUserInterface ui(true);
  stelvan::ErrorReporter reporter(ui);
  const QSqlDatabase db = practice(engine);
  stelvan::LabelJob job;
  job.appPath = QStringLiteral(STELVAN_APP_DATA);
  job.stock = QStringLiteral("1   Avery 5160");
  job.printer.printableWidth = 8.5 * 1440;
  job.templateFile = templateOf(kind);
  QList<qint64> keys;
  for (int k = 1; k <= kTemplateLabels; ++k) keys << k;
  const QString file = scratch().filePath(QStringLiteral("ten-thousand.pdf"));
  for (auto _ : state) {
    stelvan::KeyListSource picked(keys);
    stelvan::LabelReport report(job, db, &picked, reporter);
    const auto writer = stelvan::pdfWriter(file);
    const stelvan::Outcome failed = stelvan::writePages(*writer, [&](stelvan::PageSink& pages) {
      stelvan::runReport(report, {}, pages);
      return report.failure().ok();
    });
    if (!failed || !report.failure()) state.SkipWithError("the job failed");
  }
  state.counters["us_per_label"] =
      benchmark::Counter(kTemplateLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(
      QStringLiteral("%1, %2")
          .arg(QLatin1String(kindName(kind)), engine == 0 ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
          .toStdString());
}
BENCHMARK(BM_TenThousandLabels)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The SQL of the same labels: each patient's row, and the lookups its template's fields need.
void BM_TenThousandLabelLookups(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const int engine = static_cast<int>(state.range(1));
  if (!available(state, engine)) return;
  const QSqlDatabase db = practice(engine);
  stelvan::RichTextDocument tpl;
  const QString file = templateOf(kind);
  if (!file.isEmpty() && !tpl.loadFile(file)) {
    state.SkipWithError("the template could not be read");
    return;
  }
  const unsigned lookups = stelvan::PatientFields::lookupsFor(tpl.plainText());
  stelvan::PreparedStatement byKey(db, stelvan::buildLabelSQL(stelvan::ListKind::Patients, {1}).text);
  stelvan::PatientFields fields(db, QDate::currentDate());
  stelvan::FieldDictionary dictionary;
  dictionary.buildDictionary();
  for (auto _ : state)
    for (qint64 k = 1; k <= kTemplateLabels; ++k) {
      const stelvan::Recordset row = byKey.open({k});
      if (kind != 0 && !fields.fill(row, dictionary, lookups)) state.SkipWithError("a lookup failed");
    }
  state.counters["us_per_label"] =
      benchmark::Counter(kTemplateLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(
      QStringLiteral("%1, %2")
          .arg(QLatin1String(kindName(kind)), engine == 0 ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"))
          .toStdString());
}
BENCHMARK(BM_TenThousandLabelLookups)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The batch tool as a user runs it, in its own process, so its peak memory is its own. The larger run is
// the sample practice ten times over (ten copies of each label).
void BM_BatchToolToPdf(benchmark::State& state) {
  const int labels = static_cast<int>(state.range(0));
  practice();
  const QString file = scratch().filePath(QStringLiteral("batch.pdf"));
  const QStringList args{QStringLiteral("--app-path"), QStringLiteral(STELVAN_APP_DATA),
                         QStringLiteral("--database"), scratch().filePath(QStringLiteral("p.sqlite")),
                         QStringLiteral("--kind"),     QStringLiteral("patients"),
                         QStringLiteral("--all"),      QStringLiteral("--stock"),
                         QStringLiteral("1"),          QStringLiteral("--phone"),
                         QStringLiteral("--copies"),   QString::number(labels / kLabels),
                         QStringLiteral("--out"),      file};
  for (auto _ : state) {
    QProcess tool;
    tool.start(QStringLiteral(STELVAN_LABELS_TOOL), args);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0) state.SkipWithError("stelvan-labels failed");
  }
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["peak_MiB"] = children.ru_maxrss / 1024.0;
  state.counters["us_per_label"] =
      benchmark::Counter(labels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchToolToPdf)->Arg(30000)->Arg(300000)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// What the label log adds to a 30,000-label job: the numbers gathered as the labels are laid out, the entry
// written before they leave and its outcome after, on the practice's own database. The records go in the list's
// order (0), which is a few runs, or in an order of their own (1), each record a number of its own: the
// entry's size follows the records' count and order, never what their labels say.
void BM_LabelLogOfThirtyThousandLabels(benchmark::State& state) {
  const bool scattered = state.range(0) == 1;
  stelvan::LabelLog log(practice(), stelvan::LogIdentity::ofThisProcess());
  if (const stelvan::Outcome ready = log.prepare(); !ready) state.SkipWithError(qPrintable(ready->reason));
  qint64 entryBytes = 0;
  for (auto _ : state) {
    stelvan::PrintedKeys keys;
    for (int i = 0; i < kLabels; ++i) keys.add(scattered ? (i * 7919) % kLabels + 1 : i + 1, i, 1);
    const stelvan::Result<stelvan::LogReceipt> entry = log.record({stelvan::LogProgram::BatchTool,
                                                                   stelvan::ListKind::Patients,
                                                                   keys,
                                                                   kLabels,
                                                                   kLabels / 30,
                                                                   {},
                                                                   false,
                                                                   scratch().filePath(QStringLiteral("log.pdf")),
                                                                   QStringLiteral("pdf")});
    if (!entry || !log.complete(*entry, stelvan::LogOutcome::Written).ok()) state.SkipWithError("not logged");
    entryBytes = keys.text().toUtf8().size();
  }
  state.counters["records_bytes"] = double(entryBytes);
}
BENCHMARK(BM_LabelLogOfThirtyThousandLabels)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Notes the first time the preview's page is painted with a sheet on it.
class FirstSheetPainted final : public QObject {
 public:
  FirstSheetPainted(stelvan::PreviewWindow& preview, QElapsedTimer& clock) : preview_(preview), clock_(clock) {}
  qint64 at = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at < 0 && preview_.viewer()->pageCount() > 0) {
      at = clock_.nsecsElapsed();
      preview_.stopReport();  // the rest of the run is not what is measured here
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  stelvan::PreviewWindow& preview_;
  QElapsedTimer& clock_;
};

struct PreviewBench {
  QTemporaryDir app;
  stelvan::ConsoleUserInterface ui{true};
  stelvan::ErrorReporter reporter{ui};
  stelvan::SettingsStore settings{reporter};
  stelvan::KeyListSource all = stelvan::KeyListSource::wholeTable();
  stelvan::PreviewWindow preview{ui, settings};

  PreviewBench() {
    settings.setAppPath(app.path());
    preview.resize(900, 1000);
    preview.setReportSource(std::make_unique<stelvan::LabelReport>(thirtyThousand(10), practice(), &all, reporter));
    preview.show();
  }
};

void BM_PreviewFirstSheetOf300000(benchmark::State& state) {
  practice();
  for (auto _ : state) {
    PreviewBench bench;
    QElapsedTimer clock;
    FirstSheetPainted watch(bench.preview, clock);
    bench.preview.viewer()->widget()->installEventFilter(&watch);
    clock.start();
    bench.preview.generate();
    if (watch.at < 0) state.SkipWithError("the first sheet was never painted");
    state.SetIterationTime(watch.at / 1e9);
  }
}
BENCHMARK(BM_PreviewFirstSheetOf300000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PreviewPagingToTheLastOf10000Sheets(benchmark::State& state) {
  practice();
  PreviewBench bench;
  bench.preview.generate();
  stelvan::ReportViewer& viewer = *bench.preview.viewer();
  if (viewer.pageCount() != 10000) state.SkipWithError("not 10,000 sheets");
  for (auto _ : state) {
    viewer.showPage(0);
    viewer.widget()->repaint();
    QElapsedTimer clock;
    clock.start();
    viewer.showPage(viewer.pageCount() - 1);
    viewer.widget()->repaint();
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  state.counters["peak_MiB"] = self.ru_maxrss / 1024.0;
}
BENCHMARK(BM_PreviewPagingToTheLastOf10000Sheets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
