#include "host/bridge/call_parts.hpp"

#include <string_view>
#include <utility>

#include "host/bridge/bridge_message.hpp"

namespace lockwell {

CallParts::CallParts(std::string run_key, std::size_t limit) : run_key_(std::move(run_key)), limit_(limit) {}

Result<std::optional<std::string>> CallParts::take(std::string part) {
  const std::string_view text(part);
  // Anyone in the page may post; what they post without the key is turned away and changes nothing.
  if (text.size() <= run_key_.size() || !same_run_key(text.substr(0, run_key_.size()), run_key_))
    return call_refused;
  const char flag = text[run_key_.size()];
  if (flag != '+' && flag != '.') return refuse(call_refused);
  const auto piece = text.substr(run_key_.size() + 1);
  if (piece.size() > limit_ - pieces_.size()) return refuse(Error{"Call refused: it is too large"});
  pieces_.append(piece);
  if (flag == '+') return std::optional<std::string>{};
  return std::optional<std::string>{std::exchange(pieces_, {})};
}

void CallParts::clear() { pieces_ = {}; }

Error CallParts::refuse(Error error) {
  clear();
  return error;
}

}  // namespace lockwell
