// `stackfort --check-content`: loads the content folder and lists every fault.
#pragma once

#include <string>

namespace sf {

/// Prints each fault to stderr (and a one-line summary to stdout when all is well); returns 0 when
/// the content has no fault, 1 otherwise.
int CheckContent(const std::string& dir);

}  // namespace sf
