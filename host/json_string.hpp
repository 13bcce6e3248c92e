#pragma once
// JSON text for a string: quotation mark, backslash and control characters escaped, every other
// byte (UTF-8 included) written as it is. Shared by the store file and the sync replies.
#include <string>
#include <string_view>

namespace lockwell {

void append_json_string(std::string& out, std::string_view text);

}  // namespace lockwell
