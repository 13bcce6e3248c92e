#pragma once
// The page's side of the sync screen for the service tests: the host commands it calls, and the
// questions the service puts to it.
#include <gtest/gtest.h>

#include <boost/json/object.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <thread>

#include "fake_network_tables.hpp"
#include "host/sync/sync_commands.hpp"
#include "running_service.hpp"

namespace lockwell::testing {

inline constexpr std::string_view question_event = "sync-approval-requested";

class SyncScreen {
 public:
  explicit SyncScreen(RunningService& service) : service_(service) {
    sync::register_sync_commands(commands_, service.vault, service.consent, tables_);
  }

  Result<boost::json::value> call(std::string_view name, boost::json::object args = {}) {
    const auto* command = commands_.find(name);
    if (!command) return fail("no such command");
    return (*command)(args);
  }
  void open() { EXPECT_TRUE(call("begin_sync_visit").ok()); }
  void close() { EXPECT_TRUE(call("end_sync_visit").ok()); }
  void answer(std::uint64_t request, bool allow) {
    const auto result = call("answer_sync_request", {{"request", request}, {"allow", allow}});
    EXPECT_TRUE(result.ok()) << result.error();
  }

  // The payloads of the questions put so far.
  std::vector<boost::json::object> questions() const {
    std::vector<boost::json::object> asked;
    for (const auto& event : service_.events.events())
      if (event.name == question_event) asked.push_back(event.payload.as_object());
    return asked;
  }

  // The number of question `nth` (from 0), once it has been put; 0 if it is not within a few seconds.
  std::uint64_t await_question(std::size_t nth = 0) const {
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (const auto asked = questions(); asked.size() > nth)
        return asked[nth].at("request").to_number<std::uint64_t>();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "no question " << nth << " was put to the page";
    return 0;
  }

 private:
  RunningService& service_;
  FakeNetworkTables tables_;
  HostCommands commands_;
};

}  // namespace lockwell::testing
