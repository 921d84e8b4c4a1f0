/*
 * Stores printed records as runs: consecutive keys with equal copies, laid back to back in
 * position order. add grows the last run when the new record continues it and starts a run
 * otherwise. onSheets clips each record's copies to a window of positions, and repeated lays whole
 * passes end to end; both rebuild through add. text writes each run as first..last*copies, which
 * mentions searches and parse expands back into records.
 */
#include "labels/PrintedKeys.h"

#include <QCoreApplication>

#include <algorithm>

namespace stelvan {

namespace {
struct PrintedKeysText {
  Q_DECLARE_TR_FUNCTIONS(PrintedKeys)
};
}  // namespace

void PrintedKeys::add(qint64 key, int position, int copies) {
  // Zero or negative copies count as one, so a run never advances by zero positions.
  copies = std::max(1, copies);
  if (!runs_.empty()) {
    Run& last = runs_.back();
    // For example, key 10 at position 0 with 2 copies is followed by key 11 at position 2 with 2
    // copies, and the run grows to count 2.
    if (last.copies == copies && key == last.firstKey + last.count &&
        position == last.firstPosition + last.count * copies) {
      ++last.count;
      return;
    }
  }
  runs_.push_back({key, position, 1, copies});
}

PrintedKeys PrintedKeys::onSheets(int labelsPerSheet, int first, int last) const {
  const qint64 perSheet = std::max(1, labelsPerSheet);
  // With 30 labels a sheet, sheets 1 to 1 give positions 30 up to 60; 64-bit arithmetic keeps a
  // large sheet range from overflowing.
  const qint64 from = qint64(first) * perSheet, to = (qint64(last) + 1) * perSheet;  // positions [from, to)
  PrintedKeys on;
  for (const Run& run : runs_)
    for (int i = 0; i < run.count; ++i) {
      const qint64 start = run.firstPosition + qint64(i) * run.copies;
      // The overlap of the record's positions with the window: a record at 28 with 4 copies gives
      // min(32, 60) - max(28, 30) = 2 copies, added at 30.
      const qint64 copies = std::min<qint64>(start + run.copies, to) - std::max<qint64>(start, from);
      if (copies > 0) on.add(run.firstKey + i, int(std::max<qint64>(start, from)), int(copies));
    }
  return on;
}

PrintedKeys PrintedKeys::repeated(int times) const {
  PrintedKeys all;
  if (runs_.empty()) return all;
  const Run& last = runs_.back();
  // A pass ends after the last run's last copy, so any positions passed over before the first run
  // recur in every pass.
  const int pass = last.firstPosition + last.count * last.copies;
  for (int n = 0; n < std::max(1, times); ++n)
    for (const Run& run : runs_)
      for (int i = 0; i < run.count; ++i)
        all.add(run.firstKey + i, n * pass + run.firstPosition + i * run.copies, run.copies);
  return all;
}

qsizetype PrintedKeys::recordCount() const {
  qsizetype n = 0;
  for (const Run& run : runs_) n += run.count;
  return n;
}

qsizetype PrintedKeys::labelCount() const {
  qsizetype n = 0;
  for (const Run& run : runs_) n += qsizetype(run.count) * run.copies;
  return n;
}

QList<std::pair<qint64, int>> PrintedKeys::records() const {
  QList<std::pair<qint64, int>> all;
  for (const Run& run : runs_)
    for (int i = 0; i < run.count; ++i) all.push_back({run.firstKey + i, run.copies});
  return all;
}

QString PrintedKeys::text() const {
  QString out;
  for (const Run& run : runs_) {
    if (!out.isEmpty()) out += QLatin1Char(',');
    out += QString::number(run.firstKey);
    if (run.count > 1) out += QStringLiteral("..") + QString::number(run.firstKey + run.count - 1);
    if (run.copies > 1) out += QLatin1Char('*') + QString::number(run.copies);
  }
  return out;
}

bool PrintedKeys::mentions(const QString& text, qint64 key) {
  for (const QStringView item : QStringView(text).split(QLatin1Char(','))) {
    // With no '*', indexOf gives -1 and left keeps the whole item.
    const QStringView keys = item.left(item.indexOf(QLatin1Char('*')));
    const qsizetype dots = keys.indexOf(QStringLiteral(".."));
    bool firstOk = false, lastOk = false;
    const qint64 first = (dots < 0 ? keys : keys.left(dots)).toLongLong(&firstOk);
    const qint64 last = dots < 0 ? first : keys.mid(dots + 2).toLongLong(&lastOk);
    // An item whose numbers do not read is passed over, not reported.
    if (firstOk && (dots < 0 || lastOk) && first <= key && key <= last) return true;
  }
  return false;
}

Result<QList<std::pair<qint64, int>>> PrintedKeys::parse(const QString& text) {
  QList<std::pair<qint64, int>> all;
  // Splitting empty text would give one empty item, which would fail below.
  if (text.isEmpty()) return all;
  for (const QString& item : text.split(QLatin1Char(','))) {
    const QStringList timesCopies = item.split(QLatin1Char('*'));
    const QStringList range = timesCopies.constFirst().split(QStringLiteral(".."));
    // More than one '*' or '..' in an item makes it unreadable.
    bool ok = timesCopies.size() <= 2 && range.size() <= 2;
    int copies = 1;
    if (ok && timesCopies.size() == 2) copies = timesCopies.constLast().toInt(&ok);
    qint64 firstKey = 0, lastKey = 0;
    bool firstOk = false, lastOk = false;
    if (ok) {
      firstKey = range.constFirst().toLongLong(&firstOk);
      // For a lone key, the first and last entries are the same one, so the run covers just that
      // key.
      lastKey = range.constLast().toLongLong(&lastOk);
    }
    // A run of more than a million records is no run a job prints.
    if (!ok || !firstOk || !lastOk || copies < 1 || lastKey < firstKey || lastKey - firstKey > 1000000)
      return Failure::because(PrintedKeysText::tr("\"%1\" is no list of record numbers").arg(item));
    // "20..22*3" adds (20, 3), (21, 3) and (22, 3).
    for (qint64 key = firstKey; key <= lastKey; ++key) all.push_back({key, copies});
  }
  return all;
}

}  // namespace stelvan
