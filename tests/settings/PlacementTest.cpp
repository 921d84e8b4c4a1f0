/*
 * Window placement is saved to a SettingsStore and restored from it, with sizes stored in twips. A
 * normal window must come back at the same pixel size, and stored values that fall off the primary
 * screen, exceed it or say minimized must be pulled back onto it.
 */
#include "settings/WindowPlacement.h"

#include "core/ErrorReporter.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempFolder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/Printers.h"

using namespace stelvan;

namespace {
// Members are built in the order declared: the reporter needs ui, and the store needs the
// reporter. SetUp then points the store at the temporary folder.
struct Placement : ::testing::Test {
  stelvan::testing::ScriptedUserInterface ui;
  ErrorReporter reporter{ui};
  stelvan::testing::TempFolder dir;
  SettingsStore store{reporter};
  void SetUp() override {
    store.setAppName(QStringLiteral("jdoe"));
    store.setAppPath(dir.path());
  }
  // Converts pixels to twips at 1440 per inch; for example, 500 pixels at 96 dpi is 500 * 1440 /
  // 96 = 7500.
  int twips(int pixels, const QWidget& w) { return qRound(pixels * 1440.0 / w.logicalDpiX()); }
};
}  // namespace

TEST_F(Placement, NormalWindowRoundTrips) {
  QWidget w;
  w.setWindowTitle(QStringLiteral("Preview"));
  w.setGeometry(40, 60, 500, 300);
  ASSERT_TRUE(WindowPlacement::savePlacement(w, QStringLiteral("frmPreview"), store));
  EXPECT_EQ(store.getSetting(QStringLiteral("frmPreview"), QStringLiteral("PreviewWindowState")).toString(),
            QStringLiteral("0"));
  EXPECT_EQ(store.getSetting(QStringLiteral("frmPreview"), QStringLiteral("PreviewWidth")).toInt(), twips(500, w));

  QWidget again;
  again.setWindowTitle(QStringLiteral("Preview"));
  ASSERT_TRUE(WindowPlacement::restorePlacement(again, QStringLiteral("frmPreview"), store));
  EXPECT_EQ(again.size(), QSize(500, 300));
}

TEST_F(Placement, OffScreenAndOversizedValuesAreBroughtBack) {
  QWidget w;
  w.setWindowTitle(QStringLiteral("Preview"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The stored left edge is three screen widths, the top is negative, the width is twice the
  // screen and the height is zero; restoring must clamp all of these to the screen's origin and
  // size.
  store.saveSetting(QStringLiteral("s"), QStringLiteral("PreviewLeft"), twips(screen.width() * 3, w));
  store.saveSetting(QStringLiteral("s"), QStringLiteral("PreviewTop"), -50);
  store.saveSetting(QStringLiteral("s"), QStringLiteral("PreviewWidth"), twips(screen.width() * 2, w));
  store.saveSetting(QStringLiteral("s"), QStringLiteral("PreviewHeight"), 0);
  store.saveSetting(QStringLiteral("s"), QStringLiteral("PreviewWindowState"), 1);  // minimized
  ASSERT_TRUE(WindowPlacement::restorePlacement(w, QStringLiteral("s"), store));
  EXPECT_EQ(w.pos(), QPoint(0, 0));
  EXPECT_EQ(w.width(), screen.width());
  EXPECT_EQ(w.height(), screen.height());
  EXPECT_FALSE(w.isMinimized());
}
