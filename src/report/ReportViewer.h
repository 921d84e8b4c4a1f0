#pragma once
// Shows the pages of a laid-out report one at a time, zoomed, with an
// optional ruler in inches along the top.

#include "report/PageStore.h"
#include "report/ReportRenderer.h"

#include <QScrollArea>

#include <memory>

namespace stelvan {

class ReportViewer : public QScrollArea {
  Q_OBJECT

 public:
  explicit ReportViewer(QWidget* parent = nullptr);
  ~ReportViewer() override;

  // The pages to show; a run still going may add pages to them (then say pagesAdded()).
  void setPages(std::shared_ptr<const PageStore> pages);
  const PageStore* pages() const { return pages_.get(); }
  void pagesAdded();
  int pageCount() const { return pages_ ? pages_->pageCount() : 0; }
  int currentPage() const { return page_; }
  // Page n counting from 0; out-of-range values are brought in.
  void showPage(int n);
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  bool rulerVisible() const { return ruler_; }
  void setRulerVisible(bool visible);
  // The sheet's label outlines, drawn lightly on screen only.
  bool outlinesVisible() const { return outlines_; }
  void setOutlinesVisible(bool visible);
  // Zoom that follows the window: the whole sheet, or its width.
  enum class Fit { None, Page, Width };
  Fit fit() const { return fit_; }
  void setFit(Fit fit);

 signals:
  void pageChanged(int page, int count);
  void zoomChanged(double zoom);
  void MouseMove(short button, short shift, float x, float y);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Page;
  void refresh();
  void applyFit();

  std::shared_ptr<const PageStore> pages_;
  PagePainter painter_;  // made again for each run's pages
  Page* pageWidget_;
  int page_ = 0;
  double zoom_ = 1.0;
  bool ruler_ = false;
  bool outlines_ = true;
  Fit fit_ = Fit::None;
};

}  // namespace stelvan
