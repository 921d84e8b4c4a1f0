/*
 * Saves and restores a window's placement as integers in twips, so the stored values do not depend
 * on the screen's DPI: at 96 logical DPI one pixel is 15 twips. Saving writes the state, and only
 * for a normal window it also writes the frame position and inner size. Restoring first brings a
 * minimized window back, then moves and sizes it within the current screen, and applies the stored
 * state last, so a maximized window keeps the normal rectangle just set under it. Any exception
 * from the store is logged and becomes a false return.
 */
#include "settings/WindowPlacement.h"

#include "core/Failure.h"

#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace stelvan::WindowPlacement {
namespace {

constexpr int kNormal = 0;
constexpr int kMinimized = 1;
constexpr int kMaximized = 2;

// Twips per inch over dots per inch: 1440 / 96 = 15, so 200 pixels are stored as 3000 twips.
double twipsPerPixel(const QWidget& form) { return 1440.0 / form.logicalDpiX(); }
int toTwips(const QWidget& form, int pixels) { return qRound(pixels * twipsPerPixel(form)); }
int toPixels(const QWidget& form, int twips) { return qRound(twips / twipsPerPixel(form)); }

int stateOf(const QWidget& form) {
  if (form.isMinimized()) return kMinimized;
  if (form.isMaximized()) return kMaximized;
  return kNormal;
}

void applyState(QWidget& form, int state) {
  // A window is never brought back minimized.
  if (state == kMaximized)
    form.setWindowState((form.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  else
    form.setWindowState(form.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

// The current value is both the default handed to the store and the fallback when the stored text
// is not an integer, so a missing or garbled key leaves that coordinate unchanged.
int readInt(SettingsStore& store, const QString& section, const QString& key, int current) {
  bool ok = false;
  const int value = store.getSetting(section, key, QString::number(current)).toString().toInt(&ok);
  return ok ? value : current;
}

}  // namespace

bool savePlacement(const QWidget& form, const QString& section, SettingsStore& store) {
  try {
    const QString caption = form.windowTitle();
    const int state = stateOf(form);
    store.saveSetting(section, caption + QStringLiteral("WindowState"), state);
    if (state == kNormal) {
      // The position comes from the frame, which matches move(), and the size is the inner one,
      // which matches resize().
      const QRect g = form.frameGeometry();
      store.saveSetting(section, caption + QStringLiteral("Left"), toTwips(form, g.left()));
      store.saveSetting(section, caption + QStringLiteral("Top"), toTwips(form, g.top()));
      store.saveSetting(section, caption + QStringLiteral("Width"), toTwips(form, form.width()));
      store.saveSetting(section, caption + QStringLiteral("Height"), toTwips(form, form.height()));
    }
    store.saveSetting(section, caption + QStringLiteral("WindowState"), state);
    return true;
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "window placement not kept: %s", e.what());
    return false;
  }
}

bool restorePlacement(QWidget& form, const QString& section, SettingsStore& store) {
  try {
    const QString caption = form.windowTitle();
    // applyState never minimizes, so any stored state clears the minimized flag before the
    // geometry below is set.
    if (form.isMinimized())
      applyState(form, readInt(store, section, caption + QStringLiteral("WindowState"), kMinimized));

    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const int screenW = toTwips(form, area.width());
    const int screenH = toTwips(form, area.height());

    int left = readInt(store, section, caption + QStringLiteral("Left"), toTwips(form, form.x()));
    // Off-screen values reset to the origin: on a 1920-pixel screen at 15 twips per pixel, screenW
    // is 28800, so a stored left of 30000 becomes 0.
    if (left < 0 || left > screenW) left = 0;
    int top = readInt(store, section, caption + QStringLiteral("Top"), toTwips(form, form.y()));
    if (top < 0 || top > screenH) top = 0;
    form.move(toPixels(form, left), toPixels(form, top));

    int width = readInt(store, section, caption + QStringLiteral("Width"), toTwips(form, form.width()));
    // A bad size fills the rest of the screen from the chosen corner: with screenW 28800 and left
    // 3000, width becomes 25800.
    if (width < 1 || width > screenW) width = screenW - left;
    int height = readInt(store, section, caption + QStringLiteral("Height"), toTwips(form, form.height()));
    if (height < 1 || height > screenH) height = screenH - top;
    form.resize(toPixels(form, width), toPixels(form, height));

    // The default is the window's present state, so a missing key changes nothing.
    applyState(form, readInt(store, section, caption + QStringLiteral("WindowState"), stateOf(form)));
    return true;
  } catch (const std::exception& e) {
    qCWarning(lcStelvan, "window placement not kept: %s", e.what());
    return false;
  }
}

}  // namespace stelvan::WindowPlacement
