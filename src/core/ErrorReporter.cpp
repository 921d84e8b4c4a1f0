/*
 * Shows failures to the user in a box and records them in a log line, and builds the text for the
 * host's debug tracing. Errors pass through report, which reuses debugTrace with the log bit
 * forced on. Both paths catch exceptions, so a failing report or trace never reaches the caller.
 */
#include "core/ErrorReporter.h"

#include "core/Failure.h"

#include "core/UserInterface.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

namespace stelvan {

void ErrorReporter::reportError(const QString& object, const QString& procedure, const QString& message) {
  report(object, procedure, message, true);
}

void ErrorReporter::reportError(const QString& object, const QString& procedure, const QString& message,
                                const QVariant& show) {
  // Only a boolean-typed true shows the box: an integer 1 or the text "True" shows none, though
  // the report is still logged.
  const bool showBox = show.typeId() == QMetaType::Bool && show.toBool();
  report(object, procedure, message, showBox);
}

void ErrorReporter::report(const QString& object, const QString& procedure, const QString& message, bool show) {
  const QString text = object + QLatin1Char('/') + procedure + QStringLiteral(":  ") + message;
  try {
    if (show) ui_.message({text, boxTitle(), MsgIcon::Exclamation, MsgButtons::Ok});
    // An error always reaches the log file when one is named, even with tracing off.
    const int saved = debugFlag_;
    // The box bit is left as it was, so a host that traces into boxes also gets a debug box with
    // the same text; the flag is restored right after.
    debugFlag_ |= kLogToFile;
    debugTrace({}, {}, text);
    debugFlag_ = saved;
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "error report failed: %s", e.what());
    ui_.message({QStringLiteral("Unable to report error:  ") + text + QLatin1Char('.'), boxTitle(),
                 MsgIcon::Exclamation, MsgButtons::Ok});
  }
}

// Null parts drop out but empty ones count: ("Labels", "Print", "jam") gives "Labels/Print:  jam",
// ("Labels", null, "jam") gives "Labels/jam", and an empty non-null object before "Print" leaves
// "/Print".
QString ErrorReporter::traceText(const QString& object, const QString& procedure, const QString& message) {
  QString text;
  if (!object.isNull()) text = object;
  if (!procedure.isNull()) text += (object.isNull() ? QString() : QStringLiteral("/")) + procedure;
  if (!message.isNull()) {
    if (!procedure.isNull())
      text += QStringLiteral(":  ") + message;
    else if (!object.isNull())
      text += QLatin1Char('/') + message;
    else
      text = message;
  }
  return text;
}

void ErrorReporter::debugTrace(const QString& object, const QString& procedure, const QString& message) {
  try {
    const QString text = traceText(object, procedure, message);
    if (debugFlag_ == 0) return;
    if (debugFlag_ & kShowBox)
      ui_.message({text, QStringLiteral("Corvane Debug"), MsgIcon::Information, MsgButtons::Ok});
    if (debugFlag_ & kLogToFile) appendLogLine(text);
  } catch (const std::exception& e) {
    // A trace never disturbs the caller.
    qCWarning(lcStelvan, "debug trace failed: %s", e.what());
  }
}

void ErrorReporter::appendLogLine(const QString& text) const {
  if (debugLogFile_.isEmpty()) return;
  QFile log(debugLogFile_);
  // One open-write-close per line, so programs sharing the log interleave whole lines.
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  // The stamp is the system locale's short date and a 24-hour time, followed by a tab; the line
  // ends in CRLF and is written in the local 8-bit encoding. A log that cannot be opened loses the
  // line silently.
  const QLocale locale = QLocale::system();
  const QDateTime now = QDateTime::currentDateTime();
  const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                        now.time().toString(QStringLiteral("HH:mm:ss"));
  log.write((stamp + QLatin1Char('\t') + text + QStringLiteral("\r\n")).toLocal8Bit());
}

QString errorText(int number, const QString& description) {
  return QStringLiteral("Error #: ") + QString::number(number) + QStringLiteral(", Descr: ") + description;
}

}  // namespace stelvan
