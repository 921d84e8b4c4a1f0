#include "support/PrintQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace stelvan::testing {

TestQueue TestQueue::fromEnvironment() {
  return {qEnvironmentVariable("STELVAN_TEST_CUPS_QUEUE"), qEnvironmentVariable("STELVAN_TEST_CUPS_OUTPUT")};
}

QStringList TestQueue::printed() const { return QDir(spool).entryList({QStringLiteral("*.pdf")}, QDir::Files); }

QString TestQueue::next(const QStringList& before) const {
  // CUPS-PDF names each file after its job ("<title>-job_<N>.pdf"): of the files that came, the one with
  // the highest job number is the last job sent, whatever the clock says of the files' times.
  static const QRegularExpression jobNumber(QStringLiteral("job_(\\d+)\\.pdf$"));
  auto numberOf = [](const QString& file) {
    const QRegularExpressionMatch m = jobNumber.match(file);
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
  };
  for (int tries = 0; tries < 300; ++tries) {
    QString newest;
    for (const QString& file : QDir(spool).entryList({QStringLiteral("*.pdf")}, QDir::Files))
      if (!before.contains(file) && (newest.isEmpty() || numberOf(file) > numberOf(newest))) newest = file;
    if (!newest.isEmpty()) {
      // Whole once it has content and its size stops changing.
      const QString path = QDir(spool).filePath(newest);
      qint64 size = -1;
      for (int settle = 0; settle < 50 && (size <= 0 || QFileInfo(path).size() != size); ++settle) {
        size = QFileInfo(path).size();
        QTest::qWait(200);
      }
      return path;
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
