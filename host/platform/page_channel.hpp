#pragma once
// What passes between the page and the host, as a web view sees it: texts. The web view hands on
// what the page sends, raw, and gives back the texts it is told to; what they mean, which requests
// carry them and how large they may be is the bridge's (host/bridge/bridge_channel.hpp). Answers are
// JSON texts.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lockwell::platform {

// Answers the page once, with a text. Main thread only.
using Respond = std::function<void(std::string text)>;

// A request on the page's own origin that carries something for the host rather than asking for a
// file. The web view reads its body on a worker and answers it from the main thread.
class PageRequest {
 public:
  virtual ~PageRequest() = default;
  // A body longer than this is not taken: the web view fails the request itself.
  virtual std::size_t body_limit() const = 0;
  // About how long most bodies are: the web view sizes its read for it.
  virtual std::size_t usual_body_size() const = 0;
  // On a worker thread, once: the whole body. Bodies of several requests may be taken side by side.
  virtual void take(std::string body) = 0;
  // On the main thread, once, after `take`: answers the request through `respond`, at once or
  // later. Not called when the body could not be read, nor once the web view has gone.
  virtual void answer(Respond respond) = 0;
};

// Every member is called on the main thread; `request`'s result then goes on as above.
class PageChannel {
 public:
  virtual ~PageChannel() = default;
  // A message the page posted; `respond` must be called once, on the main thread.
  virtual void message(std::string text, Respond respond) = 0;
  // A request to `path` on the page's own origin arrived. Nothing when the path is one of the page's
  // files, which the web view serves as ever.
  virtual std::unique_ptr<PageRequest> request(std::string_view path) = 0;
  // The page (re)loaded: anything handed to the old page is void.
  virtual void page_loaded() = 0;
  // The web process crashed or was killed; the page is loaded again right after, unless the host
  // ended it itself.
  virtual void web_process_ended(std::string_view reason) = 0;
};

}  // namespace lockwell::platform
