#include "host/bridge/injected_script.hpp"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "host/bridge/injected_script_text.hpp"

namespace lockwell {

namespace {

bool is_run_key(std::string_view key) {
  return key.size() == 64 &&
         std::ranges::all_of(key, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// The script itself is page/bridge/injected, built into injected_script_text.
std::string injected_script(std::string_view run_key) {
  // The key goes between the quotation marks of a string literal of the script: nothing but hex
  // digits may go there, or it could end the literal and add code.
  if (!is_run_key(run_key)) throw std::invalid_argument("the bridge key must be 64 lowercase hex digits");
  std::string script;
  script.reserve(injected_script_before_key.size() + run_key.size() + injected_script_after_key.size());
  script.append(injected_script_before_key).append(run_key).append(injected_script_after_key);
  return script;
}

std::string event_delivery_script(std::string_view event, const std::vector<std::uint64_t>& ids,
                                  const boost::json::value& payload) {
  boost::json::array id_list(ids.begin(), ids.end());
  // A JSON string is a valid script string literal, so the payload crosses as text, never as code.
  const auto payload_text = boost::json::serialize(payload);
  return "window.__lockwell.deliver(" + boost::json::serialize(boost::json::string_view(event)) + "," +
         boost::json::serialize(id_list) + "," +
         boost::json::serialize(boost::json::string_view(payload_text)) + ");";
}

std::string reply_text(const boost::json::value& result) {
  return boost::json::serialize(boost::json::object{{"ok", result}});
}

std::string error_reply_text(std::string_view message) {
  return boost::json::serialize(boost::json::object{{"err", message}});
}

}  // namespace lockwell
