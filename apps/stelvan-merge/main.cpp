// Checks a label template before it is printed with: merges the given field
// values into it and writes the result.

#include "components/RichTextDocument.h"
#include "merge/Dictionary.h"
#include "util/AtomicFile.h"
#include "util/ConsoleUserInterface.h"
#include "util/ErrorReporter.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {
int usage(const QString& why) {
  std::fprintf(stderr,
               "stelvan-merge: %s\n"
               "usage: stelvan-merge TEMPLATE --out FILE [--text] [NAME=VALUE ...]\n"
               "       NAME is a merge field, such as LastName or Ins1Name\n",
               qPrintable(why));
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QString templ, out;
  bool text = false;
  QList<std::pair<QString, QString>> values;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--out")) {
      if (i + 1 >= args.size()) return usage(QStringLiteral("--out needs a file"));
      out = args[++i];
    } else if (a == QLatin1String("--text")) {
      text = true;
    } else if (a.startsWith(QLatin1String("--"))) {
      return usage(QStringLiteral("unknown option ") + a);
    } else if (a.contains(QLatin1Char('=')) && !templ.isEmpty()) {
      values.append({a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1)});
    } else if (templ.isEmpty()) {
      templ = a;
    } else {
      return usage(QStringLiteral("unexpected argument ") + a);
    }
  }
  if (templ.isEmpty()) return usage(QStringLiteral("no template given"));
  if (out.isEmpty()) return usage(QStringLiteral("--out is required"));

  stelvan::CDictItems dictionary;
  dictionary.BuildDictionary();
  for (const auto& [name, value] : values) {
    const auto entry = dictionary.Find(name);
    if (!entry) return usage(QStringLiteral("no merge field named ") + name);
    entry->Data = value;
  }
  stelvan::RichTextDocument document;
  if (const auto error = document.LoadFile(templ)) {
    std::fprintf(stderr, "stelvan-merge: %s\n", qPrintable(*error));
    return 1;
  }
  stelvan::ConsoleUserInterface ui;
  stelvan::ErrorReporter reporter(ui);
  // A bad width is worth telling the template's author about.
  reporter.setDebugLogFile(QString());
  dictionary.ProcessDictionary(document, reporter);
  const QByteArray result = text ? document.plainText().toUtf8() + '\n' : document.TextRTF();
  if (!stelvan::writeFileAtomically(out, result)) {
    std::fprintf(stderr, "stelvan-merge: cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}
