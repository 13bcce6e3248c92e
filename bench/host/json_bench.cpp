// The JSON work of one sync with a full-size vault: reading the posted body, writing the sorted
// reply, and the whole request without sockets.
#include <benchmark/benchmark.h>

#include <boost/json/serialize.hpp>

#include <ostream>

#include "bench/host/sample_vault.hpp"
#include "host/bridge/event_sink.hpp"
#include "host/sync/json_body.hpp"
#include "host/sync/request_handler.hpp"
#include "host/sync/sorted_json.hpp"

namespace {

using lockwell::bench::sample_vault;
using lockwell::bench::sync_body_bytes;

struct DiscardingSink : lockwell::EventSink {
  void emit(std::string_view, boost::json::value) override {}
};

std::string sync_body() {
  return boost::json::serialize(boost::json::object{{"items", sample_vault(sync_body_bytes - 10)}});
}

void JsonParse(benchmark::State& state) {
  const auto body = sync_body();
  for (auto _ : state) {
    auto parsed = lockwell::sync::parse_json_body(body);
    if (!parsed) state.SkipWithError(parsed.error().c_str());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}

void SortedSerialise(benchmark::State& state) {
  const boost::json::value vault = sample_vault(sync_body_bytes);
  std::size_t written = 0;
  for (auto _ : state) {
    const auto text = lockwell::sync::sorted_json(vault);
    written = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}

// A sync after the first since the seeding: parse and emit the posted vault; the reply's rendering
// of the seeded vault is shared from the first.
void SyncRequest(benchmark::State& state) {
  lockwell::sync::SharedVault vault;
  vault.replace(sample_vault(sync_body_bytes));
  DiscardingSink events;
  std::ostream nowhere(nullptr);
  lockwell::sync::NoticePrinter notices(nowhere);
  const lockwell::sync::SyncTargets targets{vault, events, notices};

  lockwell::sync::Request request{boost::beast::http::verb::post, "/sync", 11};
  request.set(boost::beast::http::field::host, "127.0.0.1:8080");
  request.set(boost::beast::http::field::content_type, "application/json");
  request.body() = sync_body();
  request.prepare_payload();
  for (auto _ : state) {
    auto payload = lockwell::sync::parse_json_body(request.body());
    if (!payload) {
      state.SkipWithError("the sync was refused");
      break;
    }
    auto response = lockwell::sync::accept_sync(request, std::move(*payload), targets);
    benchmark::DoNotOptimize(response.body()->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * request.body().size()));
}

BENCHMARK(JsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(SortedSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK(SyncRequest)->Unit(benchmark::kMillisecond);

}  // namespace
