#pragma once
// A sync service on 127.0.0.1 with an ephemeral port, and everything it reports to.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "host/sync/sync_service.hpp"
#include "host/worker_pool.hpp"
#include "recording_sink.hpp"

namespace lockwell::testing {

inline sync::SyncServiceOptions loopback_options() {
  sync::SyncServiceOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  return options;
}

struct RunningService {
  explicit RunningService(const sync::SyncServiceOptions& options = loopback_options()) {
    bound = sync::start_sync_service(pool, vault, consent, events, out, err, options);
  }
  unsigned short port() const {
    EXPECT_TRUE(bound) << err.str();
    return bound.value_or(0);
  }

  sync::SharedVault vault;
  RecordingSink events;
  sync::SyncConsent consent{events};
  std::ostringstream out;
  std::ostringstream err;
  // Declared last, so it stops first: no handler outlives what the service refers to.
  WorkerPool pool{2};
  std::optional<unsigned short> bound;
};

inline constexpr std::string_view listening_line = "Sync server listening on 127.0.0.1:0\n";
inline constexpr std::string_view received_line = "Received sync payload from mobile!\n";

}  // namespace lockwell::testing
