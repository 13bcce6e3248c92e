#pragma once
// Reads the breach range service's answer for one prefix: lines "<35 hex digits>:<count>",
// separated by CR LF. Only the line of the password's own suffix matters.
#include <cstdint>
#include <string_view>

#include "host/result.hpp"

namespace lockwell::breach {

// How often the suffix's line says the password was seen, 0 when no line has it. An error when
// the reply is no range list (an empty body, a proxy's page): that is no proof the password is
// unknown. `suffix` is matched in upper case, as the service writes it.
Result<std::uint64_t> count_in_range(std::string_view reply, std::string_view suffix);

}  // namespace lockwell::breach
