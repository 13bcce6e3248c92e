#pragma once
// GET requests through the platform's own HTTP stack, which knows the system's proxy settings
// and trusted certificates. Main thread only; `done` runs on the main thread, once.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "host/result.hpp"

namespace lockwell {

struct HttpResponse {
  unsigned status = 0;
  std::string body;
};

struct HttpLimits {
  // From the call until the whole body has arrived.
  std::chrono::milliseconds timeout;
  // A longer body fails the request: at once when the server declares its length, else once it is
  // in (the timeout bounds how much can arrive).
  std::size_t max_body;
};

class HttpClient {
 public:
  using Done = std::function<void(Result<HttpResponse>)>;
  virtual ~HttpClient() = default;
  // Fails with a readable text when the address is unusable, the server cannot be reached, the
  // limits are exceeded or the transfer breaks off; any status the server sends is a response.
  virtual void get(const std::string& url, HttpLimits limits, Done done) = 0;
};

}  // namespace lockwell
