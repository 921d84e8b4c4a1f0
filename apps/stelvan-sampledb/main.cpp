// Creates the practice schema and fills it with a realistic sample practice.

#include "../ProgramStart.h"
#include "database/Recordset.h"
#include "practice/PracticeDatabase.h"
#include "practice/PracticeSchema.h"
#include "practice/SamplePractice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <unistd.h>
#include <cstdio>

// Only a core application is built, since nothing here draws or measures text.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  stelvan::program::describe(parser, QStringLiteral("stelvan-sampledb"),
                             QStringLiteral("Creates the practice schema and fills it with a sample practice. "
                                            "TARGET is a file path (SQLite), a postgresql://user@host:port/database "
                                            "URL (its password from ~/.pgpass or PGPASSFILE) or service=NAME (from "
                                            "pg_service.conf)."));
  const QCommandLineOption outOption(QStringLiteral("out"),
                                     QStringLiteral("A file path (SQLite), a postgresql:// URL or service=NAME."),
                                     QStringLiteral("TARGET"));
  const QCommandLineOption patientsOption(QStringLiteral("patients"), QStringLiteral("How many patients."),
                                          QStringLiteral("N"));
  const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("The same seed gives the same practice."),
                                      QStringLiteral("S"));
  const QCommandLineOption todayOption(QStringLiteral("today"), QStringLiteral("The day the practice is made on."),
                                       QStringLiteral("YYYY-MM-DD"));
  const QCommandLineOption replaceOption(
      QStringLiteral("replace"), QStringLiteral("Replace the practice that TARGET already holds (its data is lost)."));
  parser.addOptions({outOption, replaceOption, patientsOption, seedOption, todayOption});
  // parse is used instead of process, so an unknown option goes through usage with exit code 2.
  if (!parser.parse(app.arguments())) return stelvan::program::usage(parser, parser.errorText());
  // Both print and end the program with exit code 0.
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  // No positional argument is accepted, and the first one is named in the error.
  if (!parser.positionalArguments().isEmpty())
    return stelvan::program::usage(parser,
                                   QStringLiteral("unknown argument ") + parser.positionalArguments().constFirst());
  // For example, "--patients abc" gives "bad value for --patients: abc" with exit code 2.
  auto bad = [&parser](const QCommandLineOption& o) {
    return stelvan::program::usage(
        parser, QStringLiteral("bad value for --") + o.names().constFirst() + QStringLiteral(": ") + parser.value(o));
  };
  const QString out = parser.value(outOption);
  stelvan::SamplePracticeOptions options;
  bool ok = true;
  if (parser.isSet(patientsOption)) {
    // Text that is not a number, or a negative count, is refused. Zero patients is allowed.
    options.patients = parser.value(patientsOption).toInt(&ok);
    if (!ok || options.patients < 0) return bad(patientsOption);
  }
  if (parser.isSet(seedOption)) {
    // The same `ok` is reused, since the patient count's check has already returned.
    options.seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok) return bad(seedOption);
  }
  if (parser.isSet(todayOption)) {
    // Only an ISO date is accepted, and a day that does not exist gives an invalid date.
    options.today = QDate::fromString(parser.value(todayOption), Qt::ISODate);
    if (!options.today.isValid()) return bad(todayOption);
  }
  // --out is checked after the values, so a bad value is reported even when --out is missing.
  if (out.isEmpty()) return stelvan::program::usage(parser, QStringLiteral("--out is required"));
  if (stelvan::targetHoldsPassword(out))
    std::fprintf(stderr, "%s\n", qPrintable(stelvan::passwordWarning(QStringLiteral("stelvan-sampledb"))));

  const bool terminal = isatty(STDERR_FILENO);
  if (terminal)
    options.progress = [&](int done) {
      std::fprintf(stderr, "\r%d of %d patients", done, options.patients);
      std::fflush(stderr);
    };
  // The timer starts before opening, so the time reported includes the connection.
  QElapsedTimer timer;
  timer.start();
  const stelvan::Result<QSqlDatabase> opened =
      stelvan::openPracticeDatabase(out, QStringLiteral("sample"), stelvan::Opening::CreateFile);
  if (!opened) {
    std::fprintf(stderr, "stelvan-sampledb: %s\n", qPrintable(opened.failure().reason));
    return 1;
  }
  try {
    const QSqlDatabase db = *opened;
    // An existing practice is refused unless --replace is given. This exits 1, not 2, and writes
    // nothing.
    if (stelvan::holdsPracticeTables(db) && !parser.isSet(replaceOption)) {
      std::fprintf(stderr,
                   "stelvan-sampledb: %s already holds a practice database; nothing was changed. Give --replace to "
                   "overwrite it with the sample practice.\n",
                   qPrintable(stelvan::displayTarget(out)));
      return 1;
    }
    const stelvan::SamplePracticeCounts c = stelvan::createSamplePractice(db, options);
    // A newline ends the progress line before the summary is printed.
    if (terminal) std::fprintf(stderr, "\n");
    std::fprintf(stderr, "%d patients, %d policies, %d appointments, %d postings in %.1f s\n", c.patients, c.policies,
                 c.appointments, c.postings, timer.elapsed() / 1000.0);
  } catch (const stelvan::DatabaseError& e) {
    // The leading newline keeps the error off a half-written progress line.
    std::fprintf(stderr, "\nstelvan-sampledb: %s\n", qPrintable(e.description()));
    return 1;
  }
  return 0;
}
