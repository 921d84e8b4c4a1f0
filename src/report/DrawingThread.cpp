#include "report/DrawingThread.h"

#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace stelvan {

struct DrawingThread::Queue {
  struct Task {
    std::shared_ptr<const ReportDocument> layout;
    int index = -1;  // -1: begin
    ReportPage page;
    std::function<void()> call;  // a task of its own, in place of a page
  };

  explicit Queue(int most) : depth(static_cast<size_t>(std::max(1, most))) {}

  PageSink* target = nullptr;
  const size_t depth;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Task> tasks;
  bool drawing = false;  // a task taken and not yet done
  bool closing = false;
  bool refused = false;  // the target could take no more: nothing more is handed to it
  std::optional<bool> begun;
  long called = 0;  // tasks of their own done
  std::unique_ptr<QThread> thread;
  // The layout as the queued pages were laid out: its fonts grow as the run meets new ones.
  std::shared_ptr<const ReportDocument> layout;

  void run() {
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return !tasks.empty() || closing; });
        if (tasks.empty()) return;
        task = std::move(tasks.front());
        tasks.pop_front();
        drawing = true;
      }
      changed.notify_all();
      if (task.call) {
        task.call();
        std::lock_guard<std::mutex> held(lock);
        drawing = false;
        ++called;
      } else {
        bool taken = false;
        if (task.index < 0)
          taken = target && target->begin(*task.layout);
        else if (!refusedNow())
          taken = target && target->page(*task.layout, task.index, task.page);
        std::lock_guard<std::mutex> held(lock);
        drawing = false;
        if (task.index < 0) begun = taken;
        if (!taken) refused = true;
      }
      changed.notify_all();
    }
  }
  bool refusedNow() {
    std::lock_guard<std::mutex> held(lock);
    return refused;
  }

  std::shared_ptr<const ReportDocument> snapshot(const ReportDocument& now) {
    if (!layout || layout->fonts.size() != now.fonts.size()) {
      auto copy = std::make_shared<ReportDocument>(now);
      copy->pages.clear();  // the pages travel one by one
      layout = std::move(copy);
    }
    return layout;
  }

  void push(Task task) {
    {
      std::unique_lock<std::mutex> held(lock);
      changed.wait(held, [this] { return tasks.size() < depth || refused; });
      tasks.push_back(std::move(task));
    }
    changed.notify_all();
  }
};

DrawingThread::DrawingThread(int depth) : queue_(std::make_unique<Queue>(depth)) {
  Queue* queue = queue_.get();
  queue_->thread.reset(QThread::create([queue] { queue->run(); }));
  queue_->thread->start();
}

DrawingThread::~DrawingThread() {
  {
    std::lock_guard<std::mutex> held(queue_->lock);
    queue_->closing = true;
  }
  queue_->changed.notify_all();
  queue_->thread->wait();
}

void DrawingThread::setTarget(PageSink* target) {
  std::lock_guard<std::mutex> held(queue_->lock);
  queue_->target = target;
}

void DrawingThread::call(const std::function<void()>& task) {
  long after = 0;
  {
    std::unique_lock<std::mutex> held(queue_->lock);
    after = queue_->called + static_cast<long>(std::count_if(queue_->tasks.begin(), queue_->tasks.end(),
                                                             [](const Queue::Task& t) { return bool(t.call); }));
  }
  Queue::Task t;
  t.call = task;
  queue_->push(std::move(t));
  std::unique_lock<std::mutex> held(queue_->lock);
  queue_->changed.wait(held, [this, after] { return queue_->called > after; });
}

bool DrawingThread::begin(const ReportDocument& layout) {
  queue_->push({queue_->snapshot(layout), -1, {}, {}});
  std::unique_lock<std::mutex> held(queue_->lock);
  queue_->changed.wait(held, [this] { return queue_->begun.has_value(); });
  return *queue_->begun;
}

bool DrawingThread::page(const ReportDocument& layout, int index, const ReportPage& page) {
  if (queue_->refusedNow()) return false;
  // A template label is laid out and drawn on the drawing thread from now on: it belongs to that thread,
  // so what it does there stays there. The run hands it over and never touches it again.
  for (const ReportItem& item : page.items)
    if (item.document && item.document->thread() != queue_->thread.get())
      item.document->moveToThread(queue_->thread.get());
  queue_->push({queue_->snapshot(layout), index, page, {}});
  return true;
}

bool DrawingThread::finish() {
  std::unique_lock<std::mutex> held(queue_->lock);
  queue_->changed.wait(held, [this] { return queue_->tasks.empty() && !queue_->drawing; });
  return !queue_->refused;
}

}  // namespace stelvan
