#pragma once
// A call that waits on a database server is ended when the server has not answered within a limit. The
// server's driver waits without one once connected: a server that froze, or a link that went quiet while
// the other end still acknowledges, would hold a label job for ever. Keepalives cannot tell a frozen server
// from a busy one; a socket closed under the waiting call ends it with the connection.

#include <QSqlDriver>
#include <QString>

#include <atomic>
#include <chrono>

namespace stelvan {

// Longer than any one statement of a label job takes on a healthy server (the longest, a list's first
// page or a layout's query, is bounded by the server at 30 s); a job still ends within a minute.
inline constexpr std::chrono::seconds kMostServerWait{50};

class ServerWait {
 public:
  // Watches the calls made until it is let go, for limit(); does nothing for a driver that is no server's.
  explicit ServerWait(const QSqlDriver* driver) : ServerWait(socketOf(driver)) {}
  // The same for a connection's socket found before (a list read row by row looks it up once); -1: none.
  explicit ServerWait(int socket);
  // The socket of a server connection; -1 for a driver that is no server's.
  static int socketOf(const QSqlDriver* driver);
  ~ServerWait();
  ServerWait(const ServerWait&) = delete;
  ServerWait& operator=(const ServerWait&) = delete;

  // Whether the server's silence ended the wait (the connection is closed).
  bool ended() const { return ended_.load(); }
  // The innermost wait of this thread that the server's silence ended; none when there is none.
  static const ServerWait* endedOnThisThread();
  // What the job says when it ended.
  QString endedText() const;
  // How long a call waits (kMostServerWait unless a practice's setup, or a test, says otherwise).
  static std::chrono::milliseconds limit();
  static void setLimit(std::chrono::milliseconds most);

 private:
  friend class ServerWatchdog;
  int socket_ = -1;
  std::chrono::milliseconds most_;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<bool> ended_{false};
  ServerWait* outer_ = nullptr;  // this thread's wait around this one
  ServerWait* previous_ = nullptr;
  ServerWait* next_ = nullptr;  // the watched waits of all threads
};

}  // namespace stelvan
