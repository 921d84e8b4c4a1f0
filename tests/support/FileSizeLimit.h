#pragma once
// A disk that fills part-way through a write, without a disk: while a FileSizeLimit lives, no file this
// process writes grows past the limit. The system takes the part of a write that fits and refuses the rest
// (EFBIG), as a full disk does with a block it takes in part.

#include <sys/resource.h>

namespace stelvan::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // Whether the limit holds (the system may refuse to set it).
  bool set() const { return set_; }

 private:
  void (*signalBefore_)(int);
  rlimit before_{};
  bool set_ = false;
};

}  // namespace stelvan::testing
