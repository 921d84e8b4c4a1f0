// The floor a label job is measured against: the same records, read from a file, drawn as the same lines at
// the same places into a PDF with QPdfWriter, and nothing else: no database, no layout, no checks.
// usage: bare-label-loop RECORDS OUT.pdf ACROSS DOWN LEFT TOP HPITCH VPITCH FONT POINTS
//   RECORDS: a label a line, its lines joined by '|' (stelvan-labels --out FILE.txt --field-delimiter '|');
//   the sheet in inches, on US letter paper.

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 11) {
    std::fprintf(stderr, "usage: bare-label-loop RECORDS OUT.pdf ACROSS DOWN LEFT TOP HPITCH VPITCH FONT POINTS\n");
    return 2;
  }
  QFile in(args[1]);
  if (!in.open(QIODevice::ReadOnly)) return 1;
  const QList<QByteArray> records = in.readAll().split('\n');
  const int across = args[3].toInt(), down = args[4].toInt();
  const double left = args[5].toDouble(), top = args[6].toDouble();
  const double hpitch = args[7].toDouble(), vpitch = args[8].toDouble();

  QPdfWriter pdf(args[2]);
  pdf.setResolution(1200);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
  QPainter painter(&pdf);
  painter.setFont(QFont(args[9], args[10].toInt()));
  const QFontMetricsF metrics(painter.font(), &pdf);
  const double dpi = pdf.logicalDpiX();
  int label = 0;
  for (const QByteArray& record : records) {
    const QString text = QString::fromUtf8(record).trimmed();
    if (text.isEmpty()) continue;
    const int place = label % (across * down);
    if (place == 0 && label > 0) pdf.newPage();
    ++label;
    const double x = (left + (place % across) * hpitch) * dpi + metrics.averageCharWidth();
    double baseline = (top + (place / across) * vpitch) * dpi + metrics.ascent();
    for (const QString& line : text.split(QLatin1Char('|'))) {
      if (!line.isEmpty()) painter.drawText(QPointF(x, baseline), line);
      baseline += metrics.lineSpacing();
    }
  }
  return painter.end() ? 0 : 1;
}
