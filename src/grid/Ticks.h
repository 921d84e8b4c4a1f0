#pragma once
// The records ticked in a list, by their keys: those ticked one by one, in
// the order they were ticked; or the whole list (Select All) less those
// unticked since. Neither holds a row of the list.

#include <QtGlobal>

#include <optional>
#include <unordered_set>
#include <vector>

namespace stelvan {

class Ticks {
 public:
  bool wholeList() const { return whole_; }
  void tickAll();
  void clear();
  bool isTicked(qint64 key) const { return whole_ != set_.contains(key); }
  void tick(qint64 key);
  void untick(qint64 key);
  void toggle(qint64 key) { isTicked(key) ? untick(key) : tick(key); }
  // How many are ticked in a list of listCount records.
  int count(int listCount) const;
  // Ticked one by one, in order (empty for the whole list).
  const std::vector<qint64>& keys() const { return keys_; }
  // With the whole list: the records unticked since.
  const std::unordered_set<qint64>& unticked() const {
    static const std::unordered_set<qint64> none;
    return whole_ ? set_ : none;
  }
  // How many of these are not among those (printed earlier).
  int countNotIn(const Ticks& printed, int listCount) const;
  friend bool operator==(const Ticks& a, const Ticks& b) {
    return a.whole_ == b.whole_ && a.keys_ == b.keys_ && a.set_ == b.set_;
  }

 private:
  bool whole_ = false;
  std::vector<qint64> keys_;
  std::unordered_set<qint64> set_;  // the keys ticked, or with the whole list those unticked
};

}  // namespace stelvan
