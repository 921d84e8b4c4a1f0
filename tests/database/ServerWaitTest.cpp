// A server that stops answering once connected ends the waiting call with that said, instead of holding
// the job for ever.

#include "database/Recordset.h"
#include "database/ServerWait.h"
#include "practice/PracticeDatabase.h"
#include "support/PracticeDb.h"

#include <QUrl>

#include <atomic>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace Qt::StringLiterals;
using namespace stelvan;

namespace {

// Passes bytes between the client and the server until frozen; then holds both sockets open and passes
// nothing on, as a server stopped dead (or a link that swallows everything) does.
class FreezingRelay {
 public:
  // Binding to port 0 on loopback lets the kernel choose a free port, which getsockname then reads
  // back into here, so several relays never collide on a fixed port.
  FreezingRelay(const QString& host, int port) : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in here{};
    here.sin_family = AF_INET;
    here.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The same length is passed to bind and then updated in place by getsockname.
    socklen_t length = sizeof here;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&here), length);
    ::listen(listener_, 4);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&here), &length);
    port_ = ntohs(here.sin_port);
    server_.sin_family = AF_INET;
    server_.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &server_.sin_addr);
    // The relay thread starts last, once the listener, port_ and server_ are set, because relay
    // reads them from the first loop.
    thread_ = std::thread([this] { relay(); });
  }
  // stopping_ is checked on every pass of relay, and poll waits at most 50 ms, so join returns
  // soon after. The sockets are closed only after the join, when the thread no longer reads or
  // writes them.
  ~FreezingRelay() {
    stopping_ = true;
    thread_.join();
    for (int fd : open_) ::close(fd);
    ::close(listener_);
  }
  int port() const { return port_; }
  // Takes effect on relay's next pass, since frozen_ is atomic and read there each time.
  void freeze() { frozen_ = true; }

 private:
  void relay() {
    std::vector<std::pair<int, int>> pairs;  // client, server
    while (!stopping_) {
      // Slot 0 is always the listener. Each pair then takes two slots, client first, so slot i
      // belongs to pair (i - 1) / 2.
      std::vector<pollfd> watched{{listener_, POLLIN, 0}};
      for (const auto& [client, server] : pairs) {
        watched.push_back({client, POLLIN, 0});
        watched.push_back({server, POLLIN, 0});
      }
      // A timeout or a poll error goes back round, which is where stopping_ is seen.
      if (::poll(watched.data(), watched.size(), 50) <= 0) continue;
      if (watched[0].revents & POLLIN) {
        const int client = ::accept(listener_, nullptr, nullptr);
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(server, reinterpret_cast<const sockaddr*>(&server_), sizeof server_);
        pairs.emplace_back(client, server);
        open_.insert(open_.end(), {client, server});
        continue;
      }
      // This check comes after the accept, so a connection made while frozen still gets its server
      // side.
      if (frozen_) {
        // Read nothing more: what the client sends stays in the kernel's buffers, acknowledged.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      for (size_t i = 1; i < watched.size(); ++i) {
        if (!(watched[i].revents & (POLLIN | POLLHUP))) continue;
        // For two pairs, slots 3 and 4 give (3 - 1) / 2 = 1 and (4 - 1) / 2 = 1, the second pair.
        const auto& pair = pairs[(i - 1) / 2];
        const int to = watched[i].fd == pair.first ? pair.second : pair.first;
        char bytes[16384];
        // At hang-up the read returns 0 and nothing is written, but the pair stays in the list.
        const ssize_t got = ::read(watched[i].fd, bytes, sizeof bytes);
        if (got > 0) (void)!::write(to, bytes, static_cast<size_t>(got));
      }
    }
  }
  int listener_;
  int port_ = 0;
  sockaddr_in server_{};
  std::thread thread_;
  // Holds every socket accepted or opened, so the destructor can close them all.
  std::vector<int> open_;
  std::atomic<bool> frozen_{false}, stopping_{false};
};

}  // namespace

TEST(ServerWait, AServerThatStopsAnsweringEndsTheCallWithThatSaid) {
  const QUrl url(QString::fromStdString(stelvan::testing::PracticeDb::serverUrl()));
  ASSERT_TRUE(url.isValid() && !url.isEmpty()) << "STELVAN_TEST_PG_URL is not set: run the tests through ./run.sh test";
  // The database is opened through the relay's port instead of the server's, so the relay can
  // freeze it later.
  FreezingRelay relay(url.host(), url.port());
  QUrl relayed = url;
  relayed.setPort(relay.port());
  QSqlDatabase db = stelvan::testing::openedPractice(relayed.toString(), u"frozen"_s);
  ASSERT_TRUE(db.isOpen());
  // Proves the relay passes traffic before it is frozen.
  EXPECT_EQ(Recordset::open(db, {u"SELECT 1 AS n"_s, {}}).integer(u"n"_s), 1);

  // The old limit is kept so it can be put back. Two seconds keeps the test short and is the
  // figure the expected message names.
  const std::chrono::milliseconds was = ServerWait::limit();
  ServerWait::setLimit(std::chrono::seconds(2));
  relay.freeze();
  QString said;
  // If no DatabaseError is thrown, said stays empty and the startsWith check below fails.
  try {
    Recordset::open(db, {u"SELECT 2 AS n"_s, {}});
  } catch (const DatabaseError& e) {
    said = e.description();
  }
  ServerWait::setLimit(was);
  EXPECT_TRUE(said.startsWith(u"The practice's database server did not answer for 2 seconds"_s)) << said.toStdString();
  // The handle is released before removeDatabase, because Qt warns when a connection is removed
  // while still in use.
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(u"frozen"_s);
}
