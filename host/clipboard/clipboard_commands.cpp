/*
 * Connects the page's two clipboard commands to the one SecretCopy. Both arguments of a copy are
 * checked before the clipboard is touched, so a refused call leaves an earlier secret and its
 * timer as they were. Success is answered with null.
 */
#include "host/clipboard/clipboard_commands.hpp"

#include <string>

#include "host/bridge/args.hpp"

namespace lockwell::clipboard {

namespace {

using json = boost::json::value;

// A second is the least a person needs to paste; an hour is the most a secret should linger.
constexpr std::int64_t min_clear_after_ms = 1000;
constexpr std::int64_t max_clear_after_ms = 3600 * 1000;

Result<std::optional<std::chrono::milliseconds>> clear_after_argument(const boost::json::object& args,
                                                                      std::string_view command) {
  constexpr std::string_view key = "clearAfterMs";
  auto value = args::require(args, key, command);
  if (!value) return Error{value.error()};
  // Null becomes an empty optional, meaning no timer. It is a successful result, distinct from the
  // error for a missing argument.
  if ((*value)->is_null()) return std::optional<std::chrono::milliseconds>();
  const auto range = "expected null or milliseconds from " + std::to_string(min_clear_after_ms) + " to " +
                     std::to_string(max_clear_after_ms);
  if (!(*value)->is_int64() && !(*value)->is_uint64())
    return args::invalid(key, command, "invalid type: " + range);
  // Boost.JSON's parser uses uint64 only for numbers too big for int64. Such a value becomes
  // 3600001 here, so the range check below refuses it without a narrowing conversion. 999 is
  // refused too, while 1000 and 3600000 pass.
  const auto ms = (*value)->is_int64() ? (*value)->get_int64() : max_clear_after_ms + 1;
  if (ms < min_clear_after_ms || ms > max_clear_after_ms) return args::invalid(key, command, range);
  return std::optional<std::chrono::milliseconds>(ms);
}

}  // namespace

// The handlers keep a reference to `copy`, not a copy of it.
void register_clipboard_commands(HostCommands& commands, SecretCopy& copy) {
  commands.add("copy_secret", [&copy](const boost::json::object& args) -> Result<json> {
    constexpr std::string_view name = "copy_secret";
    // Read in place rather than through require_string, which would leave a copy of the secret.
    auto text = args::require(args, "text", name);
    if (!text) return Error{text.error()};
    if (!(*text)->is_string()) return args::invalid("text", name, "invalid type: expected a string");
    auto clear_after = clear_after_argument(args, name);
    if (!clear_after) return Error{clear_after.error()};
    auto copied = copy.copy((*text)->get_string(), *clear_after);
    if (!copied) return Error{copied.error()};
    return json(nullptr);
  });

  commands.add("clear_secret_clipboard", [&copy](const boost::json::object&) -> Result<json> {
    copy.clear();
    return json(nullptr);
  });
}

}  // namespace lockwell::clipboard
