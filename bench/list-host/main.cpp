// A host of the label view as the suite is one, measuring what the front desk waits for on a practice
// of any size: Display to the first screen of patients, Select All, Find, a header sort, scrolling to the
// end, and the most memory the process held. Usage:
//   list-host --app-path DATA (--database FILE | --database postgresql://...) [--runs N]
// Prints one line per step: its name, the median of its runs in milliseconds, and the peak memory after it.

#include "practice/PracticeDatabase.h"

#include <stelvan/Stelvan.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

double peakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

template <typename T>
T* child(QWidget& in, const char* name) {
  T* found = in.findChild<T*>(QString::fromLatin1(name));
  if (!found) {
    std::fprintf(stderr, "no %s in the view\n", name);
    std::exit(1);
  }
  return found;
}

// Runs a step until its effect is on screen (everything posted is handled and the window painted).
double timed(QWidget& window, const std::function<void()>& step) {
  QElapsedTimer clock;
  clock.start();
  step();
  QCoreApplication::processEvents();
  window.grab();
  return clock.nsecsElapsed() / 1e6;
}

void report(const char* what, std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  std::printf("%-28s %9.1f ms   peak %7.1f MiB\n", what, runs[runs.size() / 2], peakMiB());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser options;
  options.addOptions(
      {{QStringLiteral("app-path"), QStringLiteral("The suite's data folder."), QStringLiteral("dir")},
       {QStringLiteral("database"), QStringLiteral("The practice."), QStringLiteral("file or url")},
       {QStringLiteral("runs"), QStringLiteral("Runs of each step."), QStringLiteral("n"), QStringLiteral("5")}});
  options.process(app);
  const stelvan::Result<QSqlDatabase> opened =
      stelvan::openPracticeDatabase(options.value(QStringLiteral("database")), QStringLiteral("host"));
  if (!opened) {
    std::fprintf(stderr, "%s\n", qPrintable(opened.failure().reason));
    return 1;
  }
  const int runs = std::max(1, options.value(QStringLiteral("runs")).toInt());
  std::printf("%-28s %9.1f ms   peak %7.1f MiB\n", "started", 0.0, peakMiB());

  QWidget window;
  // The suite's main window says whether it traces, and where.
  window.setProperty("DebugFlag", 0);
  window.setProperty("DebugLogFile", QString());
  window.resize(1100, 720);
  auto* labels = new stelvan::Stelvan(&window);
  labels->resize(window.size());
  labels->setAppPath(options.value(QStringLiteral("app-path")));
  window.show();
  report("Display", {timed(window, [&] { labels->Display(*opened, QStringLiteral("Host"), &window); })});

  // Each step timed `runs` times (with what undoes it, untimed, between), reported by its median.
  const auto measure = [&](const QByteArray& name, const std::function<void(int)>& step,
                           const std::function<void()>& undo = {}) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
      times.push_back(timed(window, [&] { step(i); }));
      if (undo) timed(window, undo);
    }
    report(name.constData(), times);
  };
  auto* grid = child<QWidget>(*labels, "grdPatient");
  QTableView* view = grid->findChild<QTableView*>();
  measure(
      "Select All", [&](int) { child<QAbstractButton>(*labels, "cmdSelectAllPatients")->click(); },
      [&] { child<QAbstractButton>(*labels, "cmdDeselectAllPatients")->click(); });

  child<QComboBox>(*labels, "cboFindMethod")->setCurrentIndex(1);  // Name
  auto* findText = child<QLineEdit>(*labels, "txtFindBy");
  auto* findNow = child<QAbstractButton>(*labels, "cmdPatLabFindNow");
  const auto find = [&](const QString& text) {
    return [&, text](int) {
      findText->setText(text);
      findNow->click();
    };
  };
  measure("Find (smith, jo)", find(QStringLiteral("smith, jo")));
  measure("Find Next", [&](int) { findNow->click(); });
  measure("Find (no match)", find(QStringLiteral("nobody, none")));

  QHeaderView* header = view->horizontalHeader();
  for (int section = 0; section < std::min(header->count(), 4); ++section)
    measure("Sort by " + view->model()->headerData(section, Qt::Horizontal).toString().toUtf8(),
            [&](int) { emit header->sectionClicked(section); });
  measure(
      "Scroll to the end", [&](int) { view->scrollToBottom(); }, [&] { view->scrollToTop(); });
  measure("Scroll to the middle", [&](int i) {
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2 + i);
  });
  return 0;
}
