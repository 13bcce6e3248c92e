#pragma once
// The HTTP service the phone syncs with. It runs on the worker pool from start-up until the
// process ends; it has no stop.
#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "host/bridge/event_sink.hpp"
#include "host/config.hpp"
#include "host/sync/shared_vault.hpp"
#include "host/sync/sync_consent.hpp"
#include "host/worker_pool.hpp"

namespace lockwell::sync {

struct SyncServiceOptions {
  std::string address = "0.0.0.0";  // IPv4
  unsigned short port = config::sync_port;
  // A client has this long for a request's line and headers, counted from the previous reply on
  // the same connection, and then this long for the body and again for taking the reply.
  std::chrono::milliseconds header_timeout = std::chrono::seconds(5);
  std::chrono::milliseconds transfer_timeout = std::chrono::seconds(30);
  // Each connection may be holding a request body of up to 2 MiB. A connection beyond this takes
  // the place of the one that has waited longest for a request, or is closed as soon as it is
  // accepted when every connection is busy with one.
  std::size_t max_connections = 128;
  // Of those, no more than this from one peer address.
  std::size_t max_connections_per_peer = 16;
  // How long a sync held for the user's approval waits for an answer before it is refused.
  std::chrono::milliseconds approval_timeout = std::chrono::seconds(60);
};

// Prints "Sync server listening on " and the address and port asked for, binds, and serves on
// `pool`. Returns the bound port (the one asked for, unless that was 0), or nullopt after a fatal
// message naming the system's error on `err`; the rest of the host goes on without the service.
// A sync that parses goes on only once `consent` says so. `vault`, `consent`, `events` and `out`
// must outlive the pool.
std::optional<unsigned short> start_sync_service(WorkerPool& pool, SharedVault& vault, SyncConsent& consent,
                                                 EventSink& events, std::ostream& out, std::ostream& err,
                                                 const SyncServiceOptions& options = {});

}  // namespace lockwell::sync
