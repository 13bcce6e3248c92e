#pragma once
// The injected script as the build makes it from page/bridge/injected, cut where the run key goes.
#include <string_view>

namespace lockwell {

extern const std::string_view injected_script_before_key;
extern const std::string_view injected_script_after_key;

}  // namespace lockwell
