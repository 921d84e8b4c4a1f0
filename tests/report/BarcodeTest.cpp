// Barcodes as zint makes them: a QR code's mask is chosen here, from the changes each mask makes learnt once
// for each size, so the symbol must be the one zint itself would have chosen, module for module.

#include "report/Barcode.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <set>

#include <zint.h>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;
using namespace stelvan;

namespace {

// The dark modules of a symbol, quiet zones included, one byte a module, row by row.
std::vector<quint8> darkModules(const BarcodeSymbol& symbol) {
  const int across = qRound(symbol.modulesAcross), down = qRound(symbol.modulesDown);
  std::vector<quint8> cells(static_cast<size_t>(across * down), 0);
  for (const QRectF& bar : symbol.bars())
    for (int r = qRound(bar.y() * down); r < qRound((bar.y() + bar.height()) * down); ++r)
      for (int c = qRound(bar.x()); c < qRound(bar.x() + bar.width()); ++c)
        ++cells[static_cast<size_t>(r * across + c)];
  return cells;
}

// zint's own symbol, its mask its own choice.
std::vector<quint8> zintModules(const QString& data, int& across) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  z->symbology = BARCODE_QRCODE;
  z->show_hrt = 0;
  z->output_options |= BARCODE_QUIET_ZONES;
  z->scale = 0.5f;
  const QByteArray bytes = data.toUtf8();
  if (ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())) >=
          ZINT_ERROR ||
      ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR)
    return {};
  across = qRound(z->vector->width);
  const int down = qRound(z->vector->height);
  std::vector<quint8> cells(static_cast<size_t>(across * down), 0);
  for (const zint_vector_rect* r = z->vector->rectangles; r; r = r->next)
    if (r->colour == -1)
      for (int y = qRound(r->y); y < qRound(r->y + r->height); ++y)
        for (int x = qRound(r->x); x < qRound(r->x + r->width); ++x) ++cells[static_cast<size_t>(y * across + x)];
  return cells;
}

TEST(Barcode, QrCodesAreTheSymbolsZintChooses) {
  // Account numbers of every length, which take every mask between them, and texts long enough for the
  // larger sizes (past 56 modules a side the masks are scored module by module).
  QStringList data;
  for (int n = 1; n <= 600; ++n) data << QString::number(n * 7919LL % 100000000 + n);
  data << u"Mu\u00F1oz-\u00C5ngstr\u00F6m 1234"_s << QString(120, u'7') << QString(300, u'x') << QString(900, u'A');
  std::set<int> sizes;
  for (const QString& d : data) {
    const auto symbol = encodeBarcode(BarcodeKind::QrCode, d);
    ASSERT_TRUE(symbol) << d.toStdString();
    int across = 0;
    const std::vector<quint8> expected = zintModules(d, across);
    ASSERT_FALSE(expected.empty()) << d.toStdString();
    EXPECT_EQ(qRound((*symbol)->modulesAcross), across) << d.toStdString();
    EXPECT_EQ((*symbol)->modulesDown, (*symbol)->modulesAcross);
    // Each dark module once: bars neither overlap nor leave a module out.
    EXPECT_EQ(darkModules(**symbol), expected) << d.toStdString();
    sizes.insert(across);
  }
  EXPECT_GT(*sizes.rbegin(), 56 + 8);
}

TEST(Barcode, APdfGetsTheSameModulesAsTheScreen) {
  // The PDF takes the bars in the symbol's own units; drawn on a page and on an image alike, every module
  // lands where it does on the image.
  for (const BarcodeKind kind : {BarcodeKind::QrCode, BarcodeKind::Code128, BarcodeKind::DataMatrix}) {
    const auto symbol = encodeBarcode(kind, u"20417"_s);
    ASSERT_TRUE(symbol);
    const BarcodePlace place{Length(), Length(), Length::inches(4 / kPrinterDots), Length::inches(0.5)};
    const double dpi = 300;
    const QSize size(
        qRound(place.width(**symbol).toInches() * dpi) + 40,
        qRound(std::max(place.height.toInches(), place.module.toInches() * (*symbol)->modulesDown) * dpi) + 40);
    QImage screen(size, QImage::Format_Grayscale8);
    screen.fill(Qt::white);
    {
      QPainter painter(&screen);
      drawBarcode(painter, **symbol, place, 20, 20, dpi);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"symbol.pdf"_s);
    {
      QPdfWriter writer(pdf);
      writer.setResolution(int(dpi));
      writer.setPageSize(QPageSize(QSizeF(size) / dpi, QPageSize::Inch));
      writer.setPageMargins(QMarginsF());
      QPainter painter(&writer);
      drawBarcode(painter, **symbol, place, 20, 20, dpi);
    }
    QProcess render;
    render.start(u"pdftoppm"_s,
                 {u"-r"_s, u"300"_s, u"-gray"_s, u"-singlefile"_s, u"-png"_s, pdf, dir.filePath(u"page"_s)});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QImage page = QImage(dir.filePath(u"page.png"_s)).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(page.isNull());
    // Module centres: a module is four dots, so its centre is clear of any edge's smoothing.
    int differing = 0;
    for (int y = 22; y < std::min(size.height(), page.height()) - 20; y += 4)
      for (int x = 22; x < std::min(size.width(), page.width()) - 20; x += 4)
        differing += (qGray(screen.pixel(x, y)) < 128) != (qGray(page.pixel(x, y)) < 128);
    EXPECT_EQ(differing, 0) << barcodeTitle(kind).toStdString();
  }
}

}  // namespace
