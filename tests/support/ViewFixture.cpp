/*
 * Prepares a label view for a test. openPractice sets up the host, an SQLite practice with the
 * schema, and the copied application folder. makeView builds a view that talks to a scripted user
 * and keeps a plain pointer to that user in ui.
 */
#include "support/ViewFixture.h"

#include "view/StelvanPrivate.h"

#include "practice/PracticeSchema.h"

namespace stelvan::testing {

void ViewFixture::openPractice(const QString& databaseFile) {
  host.setProperty("DebugFlag", 0);
  host.setProperty("DebugLogFile", QString());
  static int counter = 0;
  // A new connection name each call, as Qt registers connections by name across the process.
  db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("view-practice%1").arg(++counter));
  db.setDatabaseName(databaseFile.isEmpty() ? QStringLiteral(":memory:") : databaseFile);
  // ASSERT_TRUE inside a helper returns from openPractice only; the test goes on without the
  // schema or the application data.
  ASSERT_TRUE(db.open());
  createPracticeSchema(db);
  appDir.copyAppData();
}

std::unique_ptr<Stelvan> ViewFixture::makeView() {
  auto scripted = std::make_unique<ScriptedUserInterface>();
  // The pointer is taken before the view takes ownership; it stays valid while that view lives and
  // is replaced by the next makeView.
  ui = scripted.get();
  auto view = std::make_unique<Stelvan>(
      nullptr,
      Stelvan::Services{std::move(scripted), std::make_unique<RefusingLauncher>(), settingsDir.path(), dataDir.path()});
  view->setAppPath(appDir.path());
  return view;
}

}  // namespace stelvan::testing
