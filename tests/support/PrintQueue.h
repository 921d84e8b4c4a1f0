#pragma once
// The print queue the tests print on (a CUPS-PDF printer that ./run.sh test sets up) and what to compare
// the sheets it printed by: the box around everything inked on a rendered page.

#include <QString>
#include <QStringList>

namespace stelvan::testing {

// The queue and the folder its PDFs land in; empty when the tests have none.
struct TestQueue {
  QString name;
  QString spool;
  static TestQueue fromEnvironment();
  bool available() const { return !name.isEmpty() && !spool.isEmpty(); }
  QStringList printed() const;  // the PDFs there now
  // The PDF the queue wrote after `before` was taken, once it is whole; empty when none came.
  QString next(const QStringList& before) const;
};

// The box around everything inked on the first page of a PDF rendered at dpi, in pixels.
struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;
};
Ink inkOf(const QString& pdf, int dpi);

}  // namespace stelvan::testing
