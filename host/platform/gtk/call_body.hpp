#pragma once
// The body of a bridge call that the page sent as a request rather than a script message.
#include <gio/gio.h>

#include <cstddef>
#include <optional>
#include <string>

namespace lockwell::gtk {

// Every byte of `body`; nothing when it cannot be read or holds more than `limit` bytes. Bodies are
// read fastest when about `expected` bytes long; any other length reads as well.
std::optional<std::string> read_call_body(GInputStream* body, std::size_t limit, std::size_t expected);

}  // namespace lockwell::gtk
