#include "support/FileSizeLimit.h"

#include <csignal>

namespace stelvan::testing {

// The signal a write past the limit raises would end the process; ignored, the write fails instead.
FileSizeLimit::FileSizeLimit(rlim_t bytes) : signalBefore_(std::signal(SIGXFSZ, SIG_IGN)) {
  if (getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
  rlimit limit = before_;
  limit.rlim_cur = bytes;
  set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (set_) setrlimit(RLIMIT_FSIZE, &before_);
  std::signal(SIGXFSZ, signalBefore_);
}

}  // namespace stelvan::testing
