#pragma once
#include <boost/json/value.hpp>

#include <functional>

#include "host/result.hpp"

namespace lockwell {

// How a command answers the page: once, from any thread; the channel brings it to the main thread.
using Reply = std::function<void(Result<boost::json::value>)>;

}  // namespace lockwell
