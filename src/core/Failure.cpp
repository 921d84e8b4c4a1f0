/*
 * Defines the "stelvan" logging category declared in Failure.h.
 */
#include "core/Failure.h"

namespace stelvan {

Q_LOGGING_CATEGORY(lcStelvan, "stelvan")

}  // namespace stelvan
