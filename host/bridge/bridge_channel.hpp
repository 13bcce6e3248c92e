#pragma once
// The bridge's side of the web view (platform::PageChannel). A call reaches the host as a script
// message, or, when long, as parts posted to `call_request_path` on the page's origin (see
// large_call_chars and CallParts): the parts are gathered here, and only a whole call goes on.
// Which path, how long a body may be and what a refused part is answered with is decided here;
// the web view only carries the texts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/bridge/call_parts.hpp"
#include "host/platform/page_channel.hpp"

namespace lockwell {

struct BridgeHooks {
  // A whole call text as the page sent it (the key is not checked yet); `respond` must be called
  // once, on the main thread. Main thread.
  std::function<void(std::string call, platform::Respond respond)> on_call;
  // The page (re)loaded: subscriptions and anything handed to the old page are void. Main thread.
  std::function<void()> on_page_load;
  // The web process crashed or was killed. Main thread.
  std::function<void(std::string_view reason)> on_web_process_ended;
};

class BridgeChannel final : public platform::PageChannel {
 public:
  // `run_key` is the per-run key that the parts of a large call carry.
  BridgeChannel(std::string run_key, BridgeHooks hooks);
  BridgeChannel(const BridgeChannel&) = delete;
  BridgeChannel& operator=(const BridgeChannel&) = delete;

  void message(std::string text, platform::Respond respond) override;
  // A part of a large call for `call_request_path`, nothing for any other path. The part belongs to
  // the page loaded when it arrives: a part read while the page reloads is refused.
  std::unique_ptr<platform::PageRequest> request(std::string_view path) override;
  // Both start the page's calls afresh: parts gathered so far are dropped.
  void page_loaded() override;
  void web_process_ended(std::string_view reason) override;

 private:
  class PartRequest;

  BridgeHooks hooks_;
  // Parts are taken on the web view's workers, several at a time, so the megabytes of a large call
  // are copied and joined off the main thread; a read still running when the channel goes keeps
  // this alive.
  std::shared_ptr<CallParts> call_parts_;
};

}  // namespace lockwell
