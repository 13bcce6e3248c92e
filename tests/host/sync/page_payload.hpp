#pragma once
// What the page makes of an event's payload: the host hands it over as JSON text inside the
// delivery script, and the page reads that text with the strict JSON.parse.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "host/bridge/injected_script.hpp"

namespace lockwell::testing {

// The payload text the delivery script passes to the page.
inline std::string delivered_payload_text(const boost::json::value& payload) {
  const auto script = event_delivery_script("vault-sync-received", {1}, payload);
  // deliver(event, ids, payloadText): each argument is JSON, so together they read as an array.
  constexpr std::string_view head = "window.__lockwell.deliver(";
  constexpr std::string_view tail = ");";
  if (!script.starts_with(head) || !script.ends_with(tail)) return {};
  const auto args = std::string_view(script).substr(head.size(), script.size() - head.size() - tail.size());
  return std::string(boost::json::parse("[" + std::string(args) + "]").at(2).as_string());
}

// Equal, except that a double may be one step off: Boost 1.81 reads some long decimals one unit in
// the last place away from the nearest double, where JSON.parse rounds them exactly.
inline bool same_value(const boost::json::value& read, const boost::json::value& sent) {
  if (read.is_double() && sent.is_double())
    return std::nextafter(sent.get_double(), read.get_double()) == read.get_double() ||
           read.get_double() == sent.get_double();
  if (read.is_array() && sent.is_array())
    return std::ranges::equal(read.get_array(), sent.get_array(), same_value);
  if (read.is_object() && sent.is_object()) {
    const auto& sent_members = sent.get_object();
    return read.get_object().size() == sent_members.size() &&
           std::ranges::all_of(read.get_object(), [&](const auto& member) {
             const auto* twin = sent_members.if_contains(member.key());
             return twin && same_value(member.value(), *twin);
           });
  }
  return read == sent;
}

// The page parses the delivered text (Boost's parser is as strict as JSON.parse about the words
// JSON lacks, such as Infinity and NaN) and gets the value the host accepted.
inline ::testing::AssertionResult reaches_page_intact(const boost::json::value& payload) {
  const auto text = delivered_payload_text(payload);
  boost::json::error_code ec;
  const auto read = boost::json::parse(text, ec);
  if (ec) return ::testing::AssertionFailure() << "the page cannot parse " << text << ": " << ec.message();
  if (!same_value(read, payload))
    return ::testing::AssertionFailure()
           << "the page reads " << text << " for " << boost::json::serialize(payload);
  return ::testing::AssertionSuccess();
}

}  // namespace lockwell::testing
