// Creates the practice schema and fills it with a realistic sample practice.

#include "components/Database.h"
#include "components/Recordset.h"
#include "components/SamplePractice.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <unistd.h>

namespace {
int usage(const char* why) {
  std::fprintf(stderr,
               "stelvan-sampledb: %s\n"
               "usage: stelvan-sampledb --out TARGET [--patients N] [--seed S] [--today YYYY-MM-DD]\n"
               "       TARGET is a file path (SQLite) or a postgresql://user@host:port/database URL\n",
               why);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString out;
  stelvan::SamplePracticeOptions options;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (i + 1 >= args.size()) return usage(qPrintable(a + QStringLiteral(" needs a value")));
    const QString v = args[++i];
    bool ok = true;
    if (a == QLatin1String("--out")) {
      out = v;
    } else if (a == QLatin1String("--patients")) {
      options.patients = v.toInt(&ok);
      ok = ok && options.patients >= 0;
    } else if (a == QLatin1String("--seed")) {
      options.seed = v.toULongLong(&ok);
    } else if (a == QLatin1String("--today")) {
      options.today = QDate::fromString(v, Qt::ISODate);
      ok = options.today.isValid();
    } else {
      return usage(qPrintable(QStringLiteral("unknown argument ") + a));
    }
    if (!ok) return usage(qPrintable(QStringLiteral("bad value for ") + a + QStringLiteral(": ") + v));
  }
  if (out.isEmpty()) return usage("--out is required");

  const bool terminal = isatty(STDERR_FILENO);
  if (terminal)
    options.progress = [&](int done) {
      std::fprintf(stderr, "\r%d of %d patients", done, options.patients);
      std::fflush(stderr);
    };
  QElapsedTimer timer;
  timer.start();
  try {
    const QSqlDatabase db = stelvan::openPracticeDatabase(out, QStringLiteral("sample"));
    const stelvan::SamplePracticeCounts c = stelvan::createSamplePractice(db, options);
    if (terminal) std::fprintf(stderr, "\n");
    std::fprintf(stderr, "%d patients, %d policies, %d appointments, %d postings in %.1f s\n", c.patients, c.policies,
                 c.appointments, c.postings, timer.elapsed() / 1000.0);
  } catch (const stelvan::DatabaseError& e) {
    std::fprintf(stderr, "\nstelvan-sampledb: %s\n", qPrintable(e.description()));
    return 1;
  }
  return 0;
}
