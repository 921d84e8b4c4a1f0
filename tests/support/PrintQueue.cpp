#include "support/PrintQueue.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <algorithm>

namespace stelvan::testing {

TestQueue TestQueue::fromEnvironment() {
  return {qEnvironmentVariable("STELVAN_TEST_CUPS_QUEUE"), qEnvironmentVariable("STELVAN_TEST_CUPS_OUTPUT")};
}

QStringList TestQueue::printed() const { return QDir(spool).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

QString TestQueue::next(const QStringList& before) const {
  for (int tries = 0; tries < 300; ++tries) {
    const QFileInfoList now = QDir(spool).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
    if (!now.isEmpty() && !before.contains(now.first().fileName())) {
      QTest::qWait(300);  // the printer finishes writing it
      return now.first().filePath();
    }
    QTest::qWait(100);
  }
  return {};
}

Ink inkOf(const QString& pdf, int dpi) {
  QProcess p;
  p.start(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf});
  p.waitForFinished(60000);
  const QByteArray pgm = p.readAllStandardOutput();
  // "P5\n<w> <h>\n255\n" then one byte a pixel.
  const QList<QByteArray> head = pgm.left(64).split('\n');
  const int width = head.value(1).split(' ').value(0).toInt();
  const int height = head.value(1).split(' ').value(1).toInt();
  const qsizetype start = head.value(0).size() + head.value(1).size() + head.value(2).size() + 3;
  Ink ink;
  if (pgm.size() < start + static_cast<qsizetype>(width) * height) return ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (static_cast<unsigned char>(pgm.at(start + static_cast<qsizetype>(y) * width + x)) < 128) {
        if (ink.left < 0 || x < ink.left) ink.left = x;
        if (ink.top < 0) ink.top = y;
        ink.right = std::max(ink.right, x);
        ink.bottom = y;
      }
  return ink;
}

}  // namespace stelvan::testing
