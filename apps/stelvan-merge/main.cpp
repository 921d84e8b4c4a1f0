// Checks a label template before it is printed with: merges the given field
// values into it and writes the result.

#include "../ProgramStart.h"
#include "batch/ConsoleUserInterface.h"
#include "core/AtomicFile.h"
#include "core/ErrorReporter.h"
#include "core/Translations.h"
#include "merge/FieldDictionary.h"
#include "richtext/RichTextDocument.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLocale>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  stelvan::program::withoutScreenUnlessChosen();
  QGuiApplication app(argc, argv);
  // The tools speak English, for the scripts that read them; "1 label" still reads as one.
  stelvan::Translations::install(QLocale::c());
  QCommandLineParser parser;
  stelvan::program::describe(parser, QStringLiteral("stelvan-merge"),
                             QStringLiteral("Merges field values into a label template. NAME is a merge field, such "
                                            "as LastName or Ins1Name."));
  const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The merged document."),
                                     QStringLiteral("FILE"));
  const QCommandLineOption textOption(QStringLiteral("text"), QStringLiteral("Write plain text instead of RTF."));
  parser.addOptions({outOption, textOption});
  parser.addPositionalArgument(QStringLiteral("TEMPLATE"), QStringLiteral("The RTF label template."));
  parser.addPositionalArgument(QStringLiteral("NAME=VALUE"), QStringLiteral("A merge field's value."),
                               QStringLiteral("[NAME=VALUE ...]"));
  if (!parser.parse(app.arguments())) return stelvan::program::usage(parser, parser.errorText());
  // Both print and end the program with exit code 0.
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp(0);
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  const QString out = parser.value(outOption);
  const bool text = parser.isSet(textOption);
  QString templ;
  QList<std::pair<QString, QString>> values;
  for (const QString& a : parser.positionalArguments()) {
    if (a.contains(QLatin1Char('=')) && !templ.isEmpty()) {
      values.append({a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1)});
    } else if (templ.isEmpty()) {
      templ = a;
    } else {
      return stelvan::program::usage(parser, QStringLiteral("unexpected argument ") + a);
    }
  }
  if (templ.isEmpty()) return stelvan::program::usage(parser, QStringLiteral("no template given"));
  if (out.isEmpty()) return stelvan::program::usage(parser, QStringLiteral("--out is required"));

  stelvan::FieldDictionary dictionary;
  dictionary.buildDictionary();
  for (const auto& [name, value] : values) {
    const auto entry = dictionary.find(name);
    if (!entry) return stelvan::program::usage(parser, QStringLiteral("no merge field named ") + name);
    entry->data = value;
  }
  stelvan::RichTextDocument document;
  if (const auto error = document.loadFile(templ); !error) {
    std::fprintf(stderr, "stelvan-merge: %s\n", qPrintable(error->reason));
    return 1;
  }
  stelvan::ConsoleUserInterface ui;
  stelvan::ErrorReporter reporter(ui);
  // A bad width is worth telling the template's author about.
  reporter.setDebugLogFile(QString());
  // The template's author is told of every keyword the merge could not apply.
  for (const QString& keyword : dictionary.processDictionary(document, reporter))
    std::fprintf(stderr, "stelvan-merge: %s left as typed: its width is no whole number from 0 to 32767\n",
                 qPrintable(keyword));
  // The text as a reader sees it: a table's cells a tab apart and its rows on lines of their own.
  const QByteArray result = text ? document.readableText().toUtf8() + '\n' : document.textRTF();
  if (!stelvan::writeFileAtomically(out, result)) {
    std::fprintf(stderr, "stelvan-merge: cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}
