#pragma once
// Checks on single request header values, apart from any routing.
#include <string_view>

namespace lockwell::sync {

// application/json or any application type with the "+json" suffix, parameters allowed; the
// value must be visible ASCII.
bool is_json_content_type(std::string_view value);

// An IP literal, with or without a port, or "localhost". A page that reaches the service through
// DNS rebinding sends its own host name here, so such requests can be refused; the phone uses
// the IP address from the QR code and always passes.
bool is_direct_host(std::string_view value);

}  // namespace lockwell::sync
