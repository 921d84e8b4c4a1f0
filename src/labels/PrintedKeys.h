#pragma once
// The records a run put on its labels, by number, in print order, with their copies and where on the run's
// sheets they went: what the label log says was printed. A list printed in its numbers' order is a few runs,
// so a job of any size is held in a few bytes per record at most.

#include "core/Failure.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace stelvan {

class PrintedKeys {
 public:
  // A record whose first label went at `position` (from 0, counting the positions passed over), its copies
  // following it.
  void add(qint64 key, int position, int copies);
  // Those of the labels that fell on sheets first to last (from 0, inclusive), each with the copies that did.
  PrintedKeys onSheets(int labelsPerSheet, int first, int last) const;
  // The same labels printed `times` times over, one whole pass after another (a print job's copies).
  PrintedKeys repeated(int times) const;

  bool isEmpty() const { return runs_.empty(); }
  // The records, in print order; a record printed twice is there twice.
  qsizetype recordCount() const;
  qsizetype labelCount() const;
  // Each record with its copies, in print order.
  QList<std::pair<qint64, int>> records() const;

  // "12,15*2,20..24,30..31*3": a record alone, one with its copies, and runs of consecutive numbers.
  QString text() const;
  // Whether that text names the record, without reading out its runs.
  static bool mentions(const QString& text, qint64 key);
  // Records read back from that text; or why the text is none.
  static Result<QList<std::pair<qint64, int>>> parse(const QString& text);

 private:
  struct Run {
    qint64 firstKey = 0;
    int firstPosition = 0;
    int count = 0;
    int copies = 1;
  };
  std::vector<Run> runs_;
};

}  // namespace stelvan
