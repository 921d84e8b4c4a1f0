#include "database/ServerWait.h"

#include "core/Failure.h"
#include "database/ServerCalls.h"

#include <QCoreApplication>
#include <QVariant>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/socket.h>

namespace stelvan {

namespace {
// This file's texts, translated under one name.
struct ServerWaitText {
  Q_DECLARE_TR_FUNCTIONS(ServerWait)
};
}  // namespace
namespace {

thread_local ServerWait* innermost = nullptr;
std::atomic<std::chrono::milliseconds::rep> currentLimit{std::chrono::milliseconds(kMostServerWait).count()};

}  // namespace

int ServerWait::socketOf(const QSqlDriver* driver) {
  const void* connection = ServerCalls::connectionOf(driver);
  if (!connection) return -1;
  const ServerCalls* calls = ServerCalls::get();
  if (!calls) {
    static const bool told = [] {
      qCWarning(lcStelvan) << "A silent server cannot be timed out: the client library was not found";
      return true;
    }();
    Q_UNUSED(told);
    return -1;
  }
  return calls->socket(connection);
}

// One thread for every wait of the process, started with the first.
class ServerWatchdog {
 public:
  static ServerWatchdog& instance() {
    static ServerWatchdog dog;
    return dog;
  }
  // Called for every row a server list reads: no allocation, and no thread woken (the watchdog looks four
  // times a second, whether there is a wait or not; waking it for each would cost more than the rows).
  void watch(ServerWait* wait) {
    const std::lock_guard lock(mutex_);
    wait->next_ = first_;
    if (first_) first_->previous_ = wait;
    first_ = wait;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  void forget(ServerWait* wait) {
    const std::lock_guard lock(mutex_);
    if (wait->previous_)
      wait->previous_->next_ = wait->next_;
    else
      first_ = wait->next_;
    if (wait->next_) wait->next_->previous_ = wait->previous_;
  }
  ~ServerWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    awake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      awake_.wait_for(lock, std::chrono::milliseconds(250));
      const auto now = std::chrono::steady_clock::now();
      for (ServerWait* wait = first_; wait; wait = wait->next_) {
        if (wait->ended_ || now < wait->deadline_) continue;
        // The waiting call returns at once with the connection lost; it is named by ended().
        wait->ended_ = true;
        ::shutdown(wait->socket_, SHUT_RDWR);
      }
    }
  }
  std::mutex mutex_;
  std::condition_variable awake_;
  ServerWait* first_ = nullptr;
  std::thread thread_;
  bool stopping_ = false;
};

ServerWait::ServerWait(int socket) : socket_(socket), most_(limit()) {
  outer_ = innermost;
  innermost = this;
  if (socket_ < 0) return;
  deadline_ = std::chrono::steady_clock::now() + most_;
  ServerWatchdog::instance().watch(this);
}

ServerWait::~ServerWait() {
  innermost = outer_;
  if (socket_ >= 0) ServerWatchdog::instance().forget(this);
}

std::chrono::milliseconds ServerWait::limit() { return std::chrono::milliseconds(currentLimit.load()); }

void ServerWait::setLimit(std::chrono::milliseconds most) { currentLimit = most.count(); }

const ServerWait* ServerWait::endedOnThisThread() {
  for (const ServerWait* wait = innermost; wait; wait = wait->outer_)
    if (wait->ended()) return wait;
  return nullptr;
}

QString ServerWait::endedText() const {
  return ServerWaitText::tr(
             "The practice's database server did not answer for %1 seconds; the connection to it was closed")
      .arg(std::chrono::duration_cast<std::chrono::seconds>(most_).count());
}

}  // namespace stelvan
