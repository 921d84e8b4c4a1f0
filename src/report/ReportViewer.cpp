/*
 * A scrolling preview that shows one page of a report's page store at a time, drawn at 96 dots per
 * inch times the zoom. The inner Page widget sizes itself from the layout's page size, its gaps
 * and the optional ruler. On each paint it asks the store for only the shown page, draws it
 * through the viewer's PagePainter into an image, then marks labels that lost lines and, when
 * asked, the sheet's label outlines. The viewer holds the zoom, fit, page, ruler and outline
 * state, and each setter ends in refresh, which resizes the page widget and emits pageChanged.
 */
#include "report/ReportViewer.h"

#include "core/HostEvents.h"
#include "report/ReportRenderer.h"

#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace stelvan {

class ReportViewer::Page final : public QWidget {
 public:
  // Mouse tracking makes moves without a pressed button arrive, so the viewer's event filter can
  // pass every move on.
  explicit Page(ReportViewer* viewer) : QWidget(viewer), viewer_(viewer) { setMouseTracking(true); }

  static constexpr int kRuler = 22;
  static constexpr int kGap = 16;

  // At zoom 1 an 8.5 by 11 inch page comes out at 816 by 1056 pixels.
  QSize pageSizeFor(const ReportDocument& doc) const {
    const double dpi = 96.0 * viewer_->zoom_;
    return {qRound(doc.pageWidth.toInches() * dpi), qRound(doc.pageHeight.toInches() * dpi)};
  }
  // With no pages the widget keeps a 400 by 300 placeholder; otherwise its size is the page plus a
  // gap on every side, plus the ruler when shown, and this is the size the scroll area scrolls.
  void relayout() {
    const ReportDocument* doc = viewer_->pages_ ? &viewer_->pages_->layout() : nullptr;
    const QSize page = doc ? pageSizeFor(*doc) : QSize(400, 300);
    resize(page.width() + 2 * kGap, page.height() + 2 * kGap + (viewer_->ruler_ ? kRuler : 0));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    if (!viewer_->pages_) return;
    const ReportDocument* doc = &viewer_->pages_->layout();
    const double dpi = 96.0 * viewer_->zoom_;
    const QSize size = pageSizeFor(*doc);
    int top = kGap;
    if (viewer_->ruler_) {
      const QRect ruler(kGap, kGap / 2, size.width(), kRuler - 4);
      p.fillRect(ruler, QColor(0xf4, 0xf1, 0xe8));
      p.setPen(Qt::black);
      QFont f = font();
      f.setPointSizeF(7);
      p.setFont(f);
      // Eighths of an inch, longer marks on the halves and the inches.
      for (int e = 0; e <= qFloor(doc->pageWidth.toInches() * 8); ++e) {
        const int x = ruler.left() + qRound(e * dpi / 8);
        const int h = e % 8 == 0 ? 10 : e % 4 == 0 ? 6 : 3;
        p.drawLine(x, ruler.bottom(), x, ruler.bottom() - h);
        if (e % 8 == 0 && e > 0) p.drawText(x + 2, ruler.top() + 9, QString::number(e / 8));
      }
      top += kRuler;
    }
    // The page is drawn at the screen's resolution times the zoom, so fonts scale with it.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per metre is the dpi over 0.0254 metres per inch (96 dpi gives about 3780), so text
    // sized in points is drawn at the zoomed size.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    {
      QPainter ip(&image);
      ip.setRenderHint(QPainter::TextAntialiasing);
      // Only the page shown is laid out again, so paging through any number of sheets costs the same.
      const ReportPage shown = viewer_->pages_->pageAt(viewer_->page_);
      // painter_ is reset whenever new pages are set, so fonts and rich layouts of an earlier run
      // are not reused here.
      viewer_->painter_.paint(ip, *doc, shown, dpi);
      // A label that lost lines even in the smallest type is marked with a red corner, on screen only.
      ip.setRenderHint(QPainter::Antialiasing);
      for (const ReportItem& item : shown.items) {
        if (!item.linesLeftOut) continue;
        const double right = (item.cellX + item.cellWidth).toInches() * dpi, cellTop = item.cellY.toInches() * dpi;
        // The marker is a triangle a sixth of an inch on each side at the cell's top right corner,
        // 16 pixels at 96 dpi.
        const double side = dpi / 6;
        const QPointF corner[] = {{right - side, cellTop}, {right, cellTop}, {right, cellTop + side}};
        ip.setPen(Qt::NoPen);
        ip.setBrush(QColor(0xd0, 0x20, 0x20));
        ip.drawPolygon(corner, 3);
      }
      if (viewer_->outlines_) {
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setPen(QPen(QColor(0x9c, 0xb4, 0xd0), 1));
        ip.setBrush(Qt::NoBrush);
        auto px = [dpi](Length l) { return l.toInches() * dpi; };
        // The labels a partly used sheet has lost already, on its first page only.
        if (viewer_->page_ == 0)
          for (int i = 0; i < doc->skippedAtStart && i < static_cast<int>(doc->sheetPositions.size()); ++i) {
            const SheetPosition& at = doc->sheetPositions[static_cast<size_t>(i)];
            ip.fillRect(QRectF(px(at.x), px(at.y), px(at.width), px(at.height)),
                        QBrush(QColor(0xb4, 0xbe, 0xcc), Qt::BDiagPattern));
          }
        for (const SheetPosition& at : doc->sheetPositions)
          ip.drawRoundedRect(QRectF(px(at.x), px(at.y), px(at.width), px(at.height)).adjusted(0.5, 0.5, -0.5, -0.5),
                             dpi / 16, dpi / 16);
      }
    }
    // The dark rectangle, offset 3 pixels and drawn before the page, shows only along the page's
    // right and bottom edges as a shadow.
    p.fillRect(QRect(kGap + 3, top + 3, size.width(), size.height()), QColor(0x50, 0x50, 0x50));
    p.drawImage(kGap, top, image);
  }

 private:
  ReportViewer* viewer_;
};

ReportViewer::ReportViewer(QWidget* parent) : QScrollArea(parent), pageWidget_(new Page(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setObjectName(QStringLiteral("arv"));
  setWidget(pageWidget_);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setBackgroundRole(QPalette::Dark);
  pageWidget_->installEventFilter(this);
  pageWidget_->relayout();
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setPages(std::shared_ptr<const PageStore> pages) {
  pages_ = std::move(pages);
  painter_.reset();
  page_ = 0;
  refresh();
  // Fitting comes after refresh because it depends on the new layout's page size.
  applyFit();
}

void ReportViewer::pagesAdded() { emit pageChanged(page_, pageCount()); }

void ReportViewer::showPage(int n) {
  // The upper bound is kept at 0 or more so an empty store still gives a valid range and page 0.
  page_ = std::clamp(n, 0, std::max(0, pageCount() - 1));
  refresh();
}

void ReportViewer::setZoom(double zoom) {
  // An explicit zoom ends any fit mode, so later resizes leave it alone.
  fit_ = Fit::None;
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  refresh();
  emit zoomChanged(zoom_);
}

void ReportViewer::setFit(Fit fit) {
  fit_ = fit;
  applyFit();
}

void ReportViewer::applyFit() {
  if (fit_ == Fit::None || !pages_) return;
  const int gap = 2 * Page::kGap;
  // Fitting the width leaves room for the scroll bar the taller page brings.
  const int bar =
      fit_ == Fit::Width && verticalScrollBar()->isHidden() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  const double width = std::max(1, viewport()->width() - gap - bar);
  const double height = std::max(1, viewport()->height() - gap - (ruler_ ? Page::kRuler : 0));
  const double across = width / (pages_->layout().pageWidth.toInches() * 96.0);
  const double down = height / (pages_->layout().pageHeight.toInches() * 96.0);
  // E.g. a 900-pixel viewport less 32 for the gaps gives 868 / 816, about 1.06 across for a letter
  // page; Fit::Page takes the smaller of across and down.
  zoom_ = std::clamp(fit_ == Fit::Page ? std::min(across, down) : across, 0.1, 4.0);
  refresh();
  emit zoomChanged(zoom_);
}

void ReportViewer::setOutlinesVisible(bool visible) {
  outlines_ = visible;
  refresh();
}

void ReportViewer::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageDown:
      showPage(page_ + 1);
      return;
    case Qt::Key_PageUp:
      showPage(page_ - 1);
      return;
    case Qt::Key_Home:
      showPage(0);
      return;
    case Qt::Key_End:
      showPage(pageCount() - 1);
      return;
    default:
      QScrollArea::keyPressEvent(event);
  }
}

void ReportViewer::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // Each 120-unit notch multiplies the zoom by 1.1, two notches by 1.21; deltas under one notch
    // truncate to 0 and change nothing, yet are still consumed.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) setZoom(zoom_ * std::pow(1.1, steps));
    event->accept();
    return;
  }
  QScrollArea::wheelEvent(event);
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  applyFit();
}

void ReportViewer::setRulerVisible(bool visible) {
  ruler_ = visible;
  refresh();
  // The ruler changes the height a page may take, so a page fit must be worked out again.
  applyFit();
}

void ReportViewer::refresh() {
  static_cast<Page*>(pageWidget_)->relayout();
  emit pageChanged(page_, pageCount());
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageWidget_ && event->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(event);
    // Positions are in the page widget's pixels, gaps and ruler included; the event still goes on
    // to the scroll area.
    emit MouseMove(static_cast<short>(m->buttons()), hostShiftState(m->modifiers()),
                   static_cast<float>(m->position().x()), static_cast<float>(m->position().y()));
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace stelvan
