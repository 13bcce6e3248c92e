#pragma once
// Hands an address to the program the system registered for its scheme. No shell involved.
#include <string>

#include "host/result.hpp"

namespace lockwell {

class UriLauncher {
 public:
  virtual ~UriLauncher() = default;
  virtual Status launch(const std::string& uri) = 0;
};

}  // namespace lockwell
