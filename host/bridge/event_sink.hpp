#pragma once
// Where host events go. emit() may be called from any thread; delivery to the page happens on
// the main thread, in emission order.
#include <boost/json/value.hpp>

#include <string_view>

namespace lockwell {

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view event, boost::json::value payload) = 0;
};

}  // namespace lockwell
