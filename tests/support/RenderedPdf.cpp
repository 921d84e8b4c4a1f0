/*
 * Renders one PDF page through poppler's pdftoppm into a grey PNG beside stem and loads it, and
 * counts the dots where two renderings of a page truly differ rather than only in edge smoothing.
 */
#include "support/RenderedPdf.h"

#include <QProcess>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace stelvan::testing {

QImage renderedPdfPage(const QString& pdf, int page, const QString& stem) {
  QProcess render;
  const QString number = QString::number(page);
  // -f and -l both set to the page render just that page, and -singlefile leaves the page number
  // out of the name, so the file is stem + ".png".
  render.start(u"pdftoppm"_s, {u"-r"_s, u"150"_s, u"-gray"_s, u"-f"_s, number, u"-l"_s, number, u"-singlefile"_s,
                               u"-png"_s, pdf, stem});
  // A timeout after 60 s or a nonzero exit gives a null image.
  if (!render.waitForFinished(60000) || render.exitCode() != 0) return {};
  return QImage(stem + u".png"_s).convertToFormat(QImage::Format_Grayscale8);
}

// b is read at a's coordinates, so it must be at least as large; a's outer rows and columns are
// skipped because their neighbourhood would leave the image.
int farDots(const QImage& a, const QImage& b) {
  constexpr int kTolerance = 40;
  int far = 0;
  for (int y = 1; y < a.height() - 1; ++y)
    for (int x = 1; x < a.width() - 1; ++x) {
      int darkest = 255, lightest = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int grey = qGray(b.pixel(x + dx, y + dy));
          darkest = std::min(darkest, grey);
          lightest = std::max(lightest, grey);
        }
      const int grey = qGray(a.pixel(x, y));
      // E.g. a grey of 100 against neighbours from 150 to 200 counts (100 < 110); against
      // neighbours from 130 up it does not (100 is not below 90).
      far += grey < darkest - kTolerance || grey > lightest + kTolerance;
    }
  return far;
}

}  // namespace stelvan::testing
