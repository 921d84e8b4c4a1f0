#pragma once
// The view's choices kept between sessions in the settings file: every saved option is a row of one
// table, read back and written from it.

#include "core/FontSpec.h"

#include <functional>

namespace stelvan {

class SettingsStore;
struct StelvanView;

class SavedOptions {
 public:
  SavedOptions(StelvanView& view, SettingsStore& settings, FontSpec& labelFont);
  // Puts back every saved choice that parses and is in range; stockRestored runs once the stock is back,
  // before anything that depends on its counts.
  void restore(const std::function<void()>& stockRestored);
  void save();

 private:
  // The birth years as a pair, put right when out of order, without ever asking.
  void restoreYears();

  StelvanView& view_;
  SettingsStore& settings_;
  FontSpec& labelFont_;
};

}  // namespace stelvan
