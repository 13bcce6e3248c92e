#pragma once
// File and socket errors as the page and the log see them: the system's own text and number.
#include <cerrno>
#include <string>

#include "host/result.hpp"

namespace lockwell {

// "Permission denied (os error 13)".
std::string os_error_text(int error);

inline Error os_error(int error = errno) { return fail(os_error_text(error)); }

}  // namespace lockwell
