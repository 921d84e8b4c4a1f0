#pragma once
// The label view in a test: a host window with the debug members, a practice
// database with the schema, a copy of the shipped application folder, and a
// view that talks to a scripted user.

#include <stelvan/Stelvan.h>

#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

#include <memory>

namespace stelvan::testing {

class ViewFixture : public ::testing::Test {
 protected:
  // databaseFile empty: an in-memory practice.
  void openPractice(const QString& databaseFile = {});
  std::unique_ptr<Stelvan> makeView();

  TempFolder settingsDir;
  TempFolder appDir;
  TempFolder dataDir;  // the user's own files
  QObject host;
  ScriptedUserInterface* ui = nullptr;  // owned by the last view made
  QSqlDatabase db;
};

}  // namespace stelvan::testing
