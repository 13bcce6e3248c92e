/*
 * Asks the system category for the message and appends the number.
 */
#include "host/os_error.hpp"

#include <system_error>

namespace lockwell {

std::string os_error_text(int error) {
  return std::system_category().message(error) + " (os error " + std::to_string(error) + ")";
}

}  // namespace lockwell
