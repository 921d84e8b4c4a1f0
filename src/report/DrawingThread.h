#pragma once
// Draws and writes a run's pages on a thread of their own while the run reads its records and lays out the
// next pages: a page handed over is queued (a few at most, so memory stays flat) and the run goes on. The
// pages reach the target in order, exactly as they would without the thread.

#include "report/ReportEngine.h"

#include <QString>

#include <functional>
#include <memory>

namespace stelvan {

// Whatever draws the pages (the painter, its fonts, the file) is made, used and let go on the drawing thread:
// a font the thread loaded is gone with the thread. One thread serves one run.
class DrawingThread final : public PageSink {
 public:
  // Makes the target, on the drawing thread; none (nullptr) refuses every page.
  using MakeTarget = std::function<std::unique_ptr<PageSink>()>;
  // Waits until the target is made. depth: the most pages waiting to be drawn.
  explicit DrawingThread(const MakeTarget& makeTarget, int depth = 4);
  // Waits for the pages still queued, then lets go of the target on its thread.
  ~DrawingThread() override;
  DrawingThread(const DrawingThread&) = delete;
  DrawingThread& operator=(const DrawingThread&) = delete;

  // Handed to the drawing thread; waits for its answer. A run begins once: a second begin is refused.
  bool begin(const ReportDocument& layout) override;
  // Queued; false once the target has refused a page (it can take no more).
  bool page(const ReportDocument& layout, int index, const ReportPage& page) override;
  // Waits until every queued page was drawn; false when the target refused one.
  bool finish();
  // Runs the task on the drawing thread, after the pages queued before it, and waits for it; false when it
  // (or anything before it on the thread) threw.
  bool call(const std::function<void()>& task);
  // Why the drawing stopped, when an exception stopped it: a target that throws refuses, it never ends the
  // process.
  QString failure() const;

 private:
  struct Queue;
  std::unique_ptr<Queue> queue_;
};

}  // namespace stelvan
