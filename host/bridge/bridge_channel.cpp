#include "host/bridge/bridge_channel.hpp"

#include <optional>
#include <utility>

#include "host/bridge/bridge_message.hpp"
#include "host/bridge/injected_script.hpp"
#include "host/diagnostics.hpp"

namespace lockwell {

class BridgeChannel::PartRequest final : public platform::PageRequest {
 public:
  PartRequest(BridgeChannel& channel, std::uint64_t generation)
      : channel_(channel), parts_(channel.call_parts_), generation_(generation) {}

  std::size_t body_limit() const override { return call_text_limit; }
  std::size_t usual_body_size() const override { return call_part_chars; }

  void take(std::string body) override { taken_.emplace(parts_->take(std::move(body), generation_)); }

  void answer(platform::Respond respond) override {
    if (!taken_) return respond(error_reply_text(call_refused.message));
    auto& taken = *taken_;
    // A part refused, or one kept until its call is complete: answered here, with the refusal or
    // with nothing. The part that completes the call carries the call's answer.
    if (!taken) return respond(error_reply_text(taken.error()));
    if (!*taken) return respond(std::string());
    diagnostics::mark("call-complete", static_cast<double>((*taken)->size()));
    channel_.hooks_.on_call(std::move(**taken), std::move(respond));
  }

 private:
  // The channel outlives every answer: the web view answers only while the page is there.
  BridgeChannel& channel_;
  std::shared_ptr<CallParts> parts_;
  std::uint64_t generation_;
  std::optional<Result<std::optional<std::string>>> taken_;
};

BridgeChannel::BridgeChannel(std::string run_key, BridgeHooks hooks)
    : hooks_(std::move(hooks)),
      call_parts_(std::make_shared<CallParts>(std::move(run_key), call_text_limit)) {}

void BridgeChannel::message(std::string text, platform::Respond respond) {
  hooks_.on_call(std::move(text), std::move(respond));
}

std::unique_ptr<platform::PageRequest> BridgeChannel::request(std::string_view path) {
  if (path != call_request_path) return nullptr;
  // With "call-complete", benchmarks split a large call's time between the page and the bridge.
  diagnostics::mark("call-part-received");
  // Which page sent it is known now, on the main thread, in order with the page loads.
  return std::make_unique<PartRequest>(*this, call_parts_->generation());
}

void BridgeChannel::page_loaded() {
  // A reloaded page starts its calls afresh.
  call_parts_->clear();
  hooks_.on_page_load();
}

void BridgeChannel::web_process_ended(std::string_view reason) {
  call_parts_->clear();
  hooks_.on_web_process_ended(reason);
}

}  // namespace lockwell
