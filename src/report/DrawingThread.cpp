#include "report/DrawingThread.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct DrawingThreadText {
  Q_DECLARE_TR_FUNCTIONS(DrawingThread)
};
}  // namespace

struct DrawingThread::Queue {
  struct Task {
    std::shared_ptr<const ReportDocument> layout;
    int index = -1;  // -1: begin
    ReportPage page;
    std::function<void()> call;  // a task of its own, in place of a page
  };

  explicit Queue(int most) : depth(static_cast<size_t>(std::max(1, most))) {}

  std::unique_ptr<PageSink> target;
  const size_t depth;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Task> tasks;
  bool drawing = false;  // a task taken and not yet done
  bool closing = false;
  bool refused = false;  // the target could take no more: nothing more is handed to it
  QString thrown;        // what an exception on the thread said, when one stopped the drawing
  bool beginAsked = false;
  std::optional<bool> begun;
  long called = 0;  // tasks of their own done
  bool callFailed = false;
  bool made = false;  // the target was made (or could not be)
  std::unique_ptr<QThread> thread;
  // The layout as the queued pages were laid out: its fonts grow as the run meets new ones.
  std::shared_ptr<const ReportDocument> layout;

  void run(const MakeTarget& make) {
    guarded([&] { target = make(); });
    {
      std::lock_guard<std::mutex> held(lock);
      made = true;
    }
    changed.notify_all();
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> held(lock);
        changed.wait(held, [this] { return !tasks.empty() || closing; });
        if (tasks.empty()) break;
        task = std::move(tasks.front());
        tasks.pop_front();
        drawing = true;
      }
      changed.notify_all();
      if (task.call) {
        const bool ran = guarded(task.call);
        std::lock_guard<std::mutex> held(lock);
        drawing = false;
        ++called;
        if (!ran) callFailed = true;
      } else {
        bool taken = false;
        if (task.index < 0)
          taken = guarded([&] { taken = target && target->begin(*task.layout); }) && taken;
        else if (!refusedNow())
          taken = guarded([&] { taken = target && target->page(*task.layout, task.index, task.page); }) && taken;
        std::lock_guard<std::mutex> held(lock);
        drawing = false;
        if (task.index < 0) begun = taken;
        if (!taken) refused = true;
      }
      changed.notify_all();
    }
    guarded([&] { target.reset(); });
  }
  // Runs a step of the drawing; an exception out of it refuses what follows and is kept to be told.
  bool guarded(const std::function<void()>& step) {
    QString why;
    try {
      step();
      return true;
    } catch (const std::exception& e) {
      why = QString::fromLocal8Bit(e.what());
    } catch (...) {
      why = DrawingThreadText::tr("an unknown error");
    }
    std::lock_guard<std::mutex> held(lock);
    refused = true;
    if (thrown.isEmpty()) thrown = why.isEmpty() ? DrawingThreadText::tr("an unknown error") : why;
    return false;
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

DrawingThread::DrawingThread(const MakeTarget& makeTarget, int depth) : queue_(std::make_unique<Queue>(depth)) {
  Queue* queue = queue_.get();
  queue_->thread.reset(QThread::create([queue, makeTarget] { queue->run(makeTarget); }));
  queue_->thread->start();
  std::unique_lock<std::mutex> held(queue_->lock);
  queue_->changed.wait(held, [this] { return queue_->made; });
}

DrawingThread::~DrawingThread() {
  {
    std::lock_guard<std::mutex> held(queue_->lock);
    queue_->closing = true;
  }
  queue_->changed.notify_all();
  queue_->thread->wait();
}

QString DrawingThread::failure() const {
  std::lock_guard<std::mutex> held(queue_->lock);
  return queue_->thrown;
}

bool DrawingThread::call(const std::function<void()>& task) {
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
  return !queue_->callFailed;
}

bool DrawingThread::begin(const ReportDocument& layout) {
  {
    std::lock_guard<std::mutex> held(queue_->lock);
    // A second run through one thread would interleave with the first's pages.
    if (queue_->beginAsked) return false;
    queue_->beginAsked = true;
  }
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
