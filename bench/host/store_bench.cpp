// Save and load of a store the size of a large vault: one 4 MiB text (cipher text is Base64)
// beside ten small keys. Saves include the flush to disk and the rename.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>

#include "host/store/pretty_json.hpp"
#include "host/store/store.hpp"

namespace {

// Gives one benchmark a fresh directory and deletes it, with everything written there, at scope
// end. Copying is off because the first copy destroyed would remove the directory under the other.
class BenchDir {
 public:
  BenchDir() {
    auto pattern = (std::filesystem::temp_directory_path() / "lockwell-store-bench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, which is why the pattern is a mutable string and
    // not a constant.
    path_ = ::mkdtemp(pattern.data());
  }
  ~BenchDir() {
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::filesystem::path file() const { return path_ / "lockwell_secure.dat"; }

 private:
  std::filesystem::path path_;
};

boost::json::object sample_map() {
  static constexpr char base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The fixed seed yields the same text on every run, so figures from different runs compare like
  // with like.
  std::mt19937 random(1);
  boost::json::string vault(4 * 1024 * 1024, 'A');
  for (auto& c : vault) c = base64[random() % 64];
  boost::json::object map;
  map["vault_data"] = std::move(vault);
  for (int i = 0; i < 10; ++i) map["key_" + std::to_string(i)] = "small value " + std::to_string(i);
  return map;
}

void fill(lockwell::Store& store) {
  for (auto& [key, value] : sample_map()) store.set(key, std::move(value));
}

void report(benchmark::State& state, const std::filesystem::path& file) {
  // The rate counts bytes of the finished file, not of the map, so this must run after a save and
  // while the directory still exists.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

void StoreSave(benchmark::State& state) {
  BenchDir dir;
  lockwell::Store store(dir.file(), {});
  fill(store);
  for (auto _ : state) {
    auto saved = store.save();
    if (!saved) state.SkipWithError(saved.error().c_str());
  }
  report(state, dir.file());
}

// The text a save writes, without the disk.
void StoreText(benchmark::State& state) {
  const auto map = sample_map();
  std::size_t written = 0;
  for (auto _ : state) {
    auto text = lockwell::to_pretty_json(map);
    if (!text) state.SkipWithError(text.error().c_str());
    written = text->size();
    benchmark::DoNotOptimize(text->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}

void StoreLoad(benchmark::State& state) {
  BenchDir dir;
  {
    // The writer's scope ends before the measured store is built, so the loop reads what reached
    // the file through a separate object.
    lockwell::Store writer(dir.file(), {});
    fill(writer);
    if (!writer.save()) state.SkipWithError("could not write the store to load");
  }
  lockwell::Store store(dir.file(), {});
  for (auto _ : state) {
    store.reload();
    benchmark::DoNotOptimize(store.length());
  }
  report(state, dir.file());
}

// Waiting for the disk uses no CPU time, so save and load are timed by the wall clock; StoreText
// does no disk work and keeps the default.
BENCHMARK(StoreSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoreText)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
