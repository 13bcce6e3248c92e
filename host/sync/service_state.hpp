#pragma once
// What the listener and every session of one running service share.
#include <atomic>
#include <cstddef>
#include <ostream>
#include <utility>

#include "host/sync/notice_printer.hpp"
#include "host/sync/request_handler.hpp"
#include "host/sync/sync_service.hpp"

namespace lockwell::sync {

struct ServiceState {
  ServiceState(SharedVault& vault, EventSink& events, std::ostream& out, SyncServiceOptions settings)
      : notices(out), targets{vault, events, notices}, options(std::move(settings)) {}
  ServiceState(const ServiceState&) = delete;
  ServiceState& operator=(const ServiceState&) = delete;

  NoticePrinter notices;
  SyncTargets targets;
  const SyncServiceOptions options;
  std::atomic<std::size_t> open_connections{0};
};

}  // namespace lockwell::sync
