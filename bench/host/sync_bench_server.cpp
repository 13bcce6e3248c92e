// The sync service on a loopback port for bench/sync.sh, seeded with a full-size vault.
//   sync_bench_server PORT_FILE BODY_FILE
// writes a phone's full-size sync body to BODY_FILE, starts serving on 127.0.0.1 (any free port),
// writes the bound port to PORT_FILE and serves until SIGINT or SIGTERM.
#include <signal.h>
#include <boost/json/serialize.hpp>

#include <fstream>
#include <iostream>

#include "bench/host/sample_vault.hpp"
#include "host/bridge/event_sink.hpp"
#include "host/sync/shared_vault.hpp"
#include "host/sync/sync_service.hpp"
#include "host/worker_pool.hpp"

namespace {

// The page's listener is the app's business; here payloads are just dropped.
struct DiscardingSink : lockwell::EventSink {
  void emit(std::string_view, boost::json::value) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sync_bench_server PORT_FILE BODY_FILE\n";
    return 2;
  }
  // Blocked before the pool starts, so every thread inherits the mask and sigwait gets them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto vault = lockwell::bench::sample_vault(lockwell::bench::sync_body_bytes - 10);
  std::ofstream(argv[2], std::ios::binary) << boost::json::serialize(boost::json::object{{"items", vault}});

  lockwell::sync::SharedVault shared;
  shared.replace(std::move(vault));
  DiscardingSink events;
  // No visit is ever begun, so no sync waits for approval.
  lockwell::sync::SyncConsent consent(events);
  lockwell::WorkerPool pool;
  lockwell::sync::SyncServiceOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  // wrk's 64 connections all come from 127.0.0.1, and the per-peer cap, which keeps one LAN host
  // from locking the phone out, would close all but 16 of them on accept: the figure would then
  // measure refusals, not requests served.
  options.max_connections_per_peer = options.max_connections;
  const auto port =
      lockwell::sync::start_sync_service(pool, shared, consent, events, std::cout, std::cerr, options);
  if (!port) return 1;
  std::ofstream(argv[1]) << *port << '\n';

  int signal = 0;
  sigwait(&stop_signals, &signal);
  return 0;
}
