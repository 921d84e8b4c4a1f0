#include "practice/PracticeDatabase.h"

#include "database/Recordset.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace stelvan {

namespace {

bool isServerAddress(const QString& target) {
  return target.startsWith(QLatin1String("postgresql://")) || target.startsWith(QLatin1String("postgres://"));
}

bool isServiceTarget(const QString& target) { return target.startsWith(QLatin1String("service=")); }

// What every server connection carries: an answer to the connection within kConnectSeconds, and a link
// that goes dead found within a minute (keepalives after 15 s idle, every 5 s, 3 unanswered; data
// unacknowledged for 30 s).
QString baseOptions() {
  return QStringLiteral(
             "connect_timeout=%1;keepalives=1;keepalives_idle=15;keepalives_interval=5;keepalives_count=3;"
             "tcp_user_timeout=30000")
      .arg(kConnectSeconds);
}

// The libpq parameters an address may name. Connection targets (host, port, user, database, password) come
// from the address itself; options, which could set any server setting, is not taken from it.
const QStringList& addressParameters() {
  static const QStringList names = {QStringLiteral("sslmode"),
                                    QStringLiteral("sslrootcert"),
                                    QStringLiteral("sslcert"),
                                    QStringLiteral("sslkey"),
                                    QStringLiteral("sslcrl"),
                                    QStringLiteral("sslcrldir"),
                                    QStringLiteral("sslsni"),
                                    QStringLiteral("sslcompression"),
                                    QStringLiteral("ssl_min_protocol_version"),
                                    QStringLiteral("ssl_max_protocol_version"),
                                    QStringLiteral("requirepeer"),
                                    QStringLiteral("gssencmode"),
                                    QStringLiteral("krbsrvname"),
                                    QStringLiteral("channel_binding"),
                                    QStringLiteral("application_name"),
                                    QStringLiteral("target_session_attrs"),
                                    QStringLiteral("connect_timeout"),
                                    QStringLiteral("keepalives"),
                                    QStringLiteral("keepalives_idle"),
                                    QStringLiteral("keepalives_interval"),
                                    QStringLiteral("keepalives_count"),
                                    QStringLiteral("tcp_user_timeout")};
  return names;
}

}  // namespace

ServerOptions serverOptionsOf(const QString& address) {
  ServerOptions made;
  QString options = baseOptions();
  // Qt hands the options to libpq as one string of key=value pairs apart by spaces: a value is taken only when
  // it is a single word that cannot end itself and begin another pair.
  static const QRegularExpression plainValue(QStringLiteral("^[A-Za-z0-9_./:@+,~-]+$"));
  const QUrlQuery query(QUrl(address).query(QUrl::FullyDecoded));
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    if (!addressParameters().contains(key)) {
      made.refused =
          QStringLiteral("The database address names %1, which Stelvan does not take from an address").arg(key);
      return made;
    }
    if (!plainValue.match(value).hasMatch()) {
      made.refused =
          QStringLiteral("The database address gives %1 a value that cannot be passed on as it stands").arg(key);
      return made;
    }
    options += QLatin1Char(';') + key + QLatin1Char('=') + value;  // a later value of a key replaces ours
  }
  made.connectOptions = options;
  return made;
}

bool isServerTarget(const QString& target) { return isServerAddress(target) || isServiceTarget(target); }

bool targetHoldsPassword(const QString& target) {
  if (!isServerAddress(target)) return false;
  const QUrl url(target);
  if (url.isValid()) return !url.password().isEmpty();
  // Not readable as an address: a colon between "//" and "@" may well be one.
  const qsizetype start = target.indexOf(QStringLiteral("//")) + 2;
  const qsizetype at = target.lastIndexOf(QLatin1Char('@'));
  return at > start && target.mid(start, at - start).contains(QLatin1Char(':'));
}

QString passwordWarning(const QString& program) {
  return program + QStringLiteral(
                       ": warning: the database address holds a password, which other users of this computer can read "
                       "from its list of running programs. Leave it out and put it in ~/.pgpass (or the file "
                       "PGPASSFILE names), or name a service with --database service=NAME.");
}

QString displayTarget(const QString& target) {
  if (!isServerAddress(target)) return target;
  const QUrl url(target);
  if (!url.isValid()) {
    // Not readable as an address: everything between "//" and "@" may be a user and a password.
    const qsizetype at = target.lastIndexOf(QLatin1Char('@'));
    const qsizetype start = target.indexOf(QStringLiteral("//")) + 2;
    return at > start ? target.left(start) + QStringLiteral("***") + target.mid(at) : target;
  }
  return url.toDisplayString(QUrl::RemovePassword);
}

Result<QSqlDatabase> openPracticeDatabase(const QString& target, const QString& connectionName, Opening opening) {
  QSqlDatabase db;
  QString server;
  if (isServiceTarget(target)) {
    // A service names its server, database, user and password in pg_service.conf (and ~/.pgpass): none of
    // them is on the command line. The name is only a name, so it can add nothing else to the connection.
    const QString service = target.mid(8);
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (!name.match(service).hasMatch())
      return Failure::because(QStringLiteral("Not a database service name: ") + service);
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setConnectOptions(QStringLiteral("service=%1;").arg(service) + baseOptions());
    server = QStringLiteral("of the service %1").arg(service);
  } else if (isServerAddress(target)) {
    const QUrl url(target);
    if (!url.isValid() || url.host().isEmpty())
      return Failure::because(QStringLiteral("Not a database address: ") + displayTarget(target));
    const ServerOptions options = serverOptionsOf(target);
    if (!options.refused.isEmpty()) return Failure::because(options.refused);
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(url.host());
    db.setPort(url.port(5432));
    db.setDatabaseName(url.path().mid(1));
    db.setUserName(url.userName());
    db.setPassword(url.password());
    // A server that takes the connection and never answers must not hold the program for ever, and the TLS
    // the practice asked for is what the connection gets.
    db.setConnectOptions(options.connectOptions);
    server = QStringLiteral("at %1:%2").arg(url.host()).arg(url.port(5432));
  } else {
    // A mistyped path must not become a new, empty practice, and a device or a folder is no practice.
    const QFileInfo file(target);
    if (target != QLatin1String(":memory:")) {
      if (file.exists() && !file.isFile())
        return Failure::because(QStringLiteral("%1 is not a practice database file").arg(target));
      if (opening == Opening::Existing && !file.isFile())
        return Failure::because(QStringLiteral("No practice database at ") + target);
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(target);
  }
  QElapsedTimer waited;
  waited.start();
  if (!db.open()) {
    const QString why = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    if (!server.isEmpty() &&
        (why.contains(QLatin1String("timeout expired")) || waited.elapsed() >= kConnectSeconds * 1000))
      return Failure::because(
          QStringLiteral("Cannot open the practice database: the server %1 did not answer within %2 s")
              .arg(server)
              .arg(kConnectSeconds));
    return Failure::because(QStringLiteral("Cannot open the practice database: ") + why);
  }
  // Keep the server's informational notices (IF EXISTS and the like) off the user's terminal.
  if (isServerTarget(target)) {
    try {
      Recordset::execute(db, {QStringLiteral("SET client_min_messages TO WARNING"), {}});
    } catch (const DatabaseError& e) {
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(connectionName);
      return Failure::because(QStringLiteral("Cannot open the practice database: ") + e.description());
    }
  }
  return db;
}

}  // namespace stelvan
