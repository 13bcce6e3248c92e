/*
 * Gathers one service's output, settings, limits and sync targets in a single object, which
 * sessions hold by shared_ptr. The vault, gate, events and stream are kept by reference and must
 * outlive it.
 */
#pragma once
// What the listener and every session of one running service share.
#include <ostream>
#include <utility>

#include "host/sync/connection_limits.hpp"
#include "host/sync/notice_printer.hpp"
#include "host/sync/request_handler.hpp"
#include "host/sync/sync_consent.hpp"
#include "host/sync/sync_service.hpp"

namespace lockwell::sync {

struct ServiceState {
  ServiceState(SharedVault& vault, SyncConsent& gate, EventSink& events, std::ostream& out,
               SyncServiceOptions settings)
      : notices(out),
        targets{vault, events, notices},
        consent(gate),
        options(std::move(settings)),
        connections(options.max_connections, options.max_connections_per_peer) {}
  // targets refers to this object's own notices, so a copy would print through the original's.
  ServiceState(const ServiceState&) = delete;
  ServiceState& operator=(const ServiceState&) = delete;

  // Order matters: targets binds to notices, and connections is built from options.
  NoticePrinter notices;
  SyncTargets targets;
  SyncConsent& consent;
  const SyncServiceOptions options;
  ConnectionLimits connections;
};

}  // namespace lockwell::sync
