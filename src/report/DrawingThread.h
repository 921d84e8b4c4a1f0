#pragma once
// Draws and writes a run's pages on a thread of their own while the run reads its records and lays out the
// next pages: a page handed over is queued (a few at most, so memory stays flat) and the run goes on. The
// pages reach the sink in order, exactly as they would without the thread.

#include "report/ReportEngine.h"

#include <functional>
#include <memory>

namespace stelvan {

// Whatever draws the pages (the painter, its fonts, the file) is made, used and let go on the drawing thread
// (see call()): a font the thread loaded is gone with the thread.
class DrawingThread final : public PageSink {
 public:
  // depth: the most pages waiting to be drawn.
  explicit DrawingThread(int depth = 4);
  // Waits for the pages still queued; finish() first to know whether they were all taken.
  ~DrawingThread() override;
  DrawingThread(const DrawingThread&) = delete;
  DrawingThread& operator=(const DrawingThread&) = delete;

  // Handed to the drawing thread; waits for its answer.
  bool begin(const ReportDocument& layout) override;
  // Queued; false once the target has refused a page (it can take no more).
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override;
  // Waits until every queued page was drawn; false when the target refused one.
  bool finish();
  // Runs the task on the drawing thread, after the pages queued before it, and waits for it.
  void call(const std::function<void()>& task);
  // Where the pages go from now on (made on the drawing thread, through call()).
  void setTarget(PageSink* target);

 private:
  struct Queue;
  std::unique_ptr<Queue> queue_;
};

}  // namespace stelvan
