#pragma once
// Shows the pages of a laid-out report one at a time, zoomed, with an
// optional ruler in inches along the top.

#include "report/ReportEngine.h"

#include <QScrollArea>

#include <memory>

namespace stelvan {

class ReportViewer : public QScrollArea {
  Q_OBJECT

 public:
  explicit ReportViewer(QWidget* parent = nullptr);
  ~ReportViewer() override;

  void setDocument(std::shared_ptr<const ReportDocument> doc);
  const ReportDocument* document() const { return doc_.get(); }
  int pageCount() const { return doc_ ? static_cast<int>(doc_->pages.size()) : 0; }
  int currentPage() const { return page_; }
  // Page n counting from 0; out-of-range values are brought in.
  void showPage(int n);
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  bool rulerVisible() const { return ruler_; }
  void setRulerVisible(bool visible);

 signals:
  void pageChanged(int page, int count);
  void MouseMove(short button, short shift, float x, float y);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Page;
  void refresh();

  std::shared_ptr<const ReportDocument> doc_;
  Page* pageWidget_;
  int page_ = 0;
  double zoom_ = 1.0;
  bool ruler_ = false;
};

}  // namespace stelvan
