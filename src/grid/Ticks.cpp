/*
 * Keeps ticks in one of two modes: one by one, where set_ holds the ticked keys and keys_ their
 * order; or the whole list, where keys_ stays empty and set_ holds the keys unticked since. tick
 * and untick swap their roles in whole mode. countNotIn compares the current ticks against an
 * earlier snapshot.
 */
#include "grid/Ticks.h"

#include <algorithm>

namespace stelvan {

void Ticks::tickAll() {
  whole_ = true;
  keys_.clear();
  set_.clear();
}

void Ticks::clear() {
  whole_ = false;
  keys_.clear();
  set_.clear();
}

void Ticks::tick(qint64 key) {
  if (whole_) {
    set_.erase(key);
  } else if (set_.insert(key).second) {
    keys_.push_back(key);
  }
}

void Ticks::untick(qint64 key) {
  if (whole_) {
    set_.insert(key);
  } else if (set_.erase(key)) {
    keys_.erase(std::find(keys_.begin(), keys_.end(), key));
  }
}

int Ticks::count(int listCount) const {
  return whole_ ? std::max(0, listCount - static_cast<int>(set_.size())) : static_cast<int>(keys_.size());
}

int Ticks::countNotIn(const Ticks& printed, int listCount) const {
  if (*this == printed) return 0;
  if (!whole_)
    return static_cast<int>(
        std::count_if(keys_.begin(), keys_.end(), [&printed](qint64 k) { return !printed.isTicked(k); }));
  if (printed.whole_)
    // The whole list both times: what was left out then and is ticked now.
    return static_cast<int>(
        std::count_if(printed.set_.begin(), printed.set_.end(), [this](qint64 k) { return !set_.contains(k); }));
  // Whole list now against one-by-one then. Example: 100 records with 3 unticked gives 97 ticked;
  // if 4 of the 5 printed keys are still ticked, 97 - 4 = 93 are new.
  const int printedHere = static_cast<int>(
      std::count_if(printed.keys_.begin(), printed.keys_.end(), [this](qint64 k) { return isTicked(k); }));
  return std::max(0, count(listCount) - printedHere);
}

}  // namespace stelvan
