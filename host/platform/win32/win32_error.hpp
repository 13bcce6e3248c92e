#pragma once
// Windows error codes as the page and the log see them, in the shape os_error gives POSIX ones:
// the system's own text and number. libstdc++ for mingw-w64 words system_category codes as
// errno values, so the text comes from FormatMessage instead.
#include <string>

#include "host/result.hpp"

namespace lockwell {

// The system's text alone: "Access denied." (Wine's wording; Windows words many codes otherwise).
std::string win32_message(unsigned long code);

// "Access denied. (os error 5)".
Error win32_error(unsigned long code);
Error last_win32_error();

}  // namespace lockwell
