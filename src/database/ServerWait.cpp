#include "database/ServerWait.h"

#include "core/Failure.h"

#include <QCoreApplication>
#include <QVariant>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <dlfcn.h>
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

// The driver hands out the client library's connection; the library is the one the driver loaded, looked up
// without loading it again (or linking this library to it).
int ServerWait::socketOf(const QSqlDriver* driver) {
  if (!driver || driver->dbmsType() != QSqlDriver::PostgreSQL) return -1;
  using SocketOf = int (*)(const void*);
  static const SocketOf pqSocket = []() -> SocketOf {
    void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
      qCWarning(lcStelvan) << "A silent server cannot be timed out: the client library was not found";
      return nullptr;
    }
    return reinterpret_cast<SocketOf>(dlsym(library, "PQsocket"));
  }();
  if (!pqSocket) return -1;
  const QVariant handle = driver->handle();
  // The driver names the type by its struct's tag.
  if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
    return -1;
  const void* connection = *static_cast<const void* const*>(handle.constData());
  return connection ? pqSocket(connection) : -1;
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
