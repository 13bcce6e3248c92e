/*
 * Exercises StoreRegistry from handle lookup to shutdown, with real files and a pool of four
 * workers. Loads and operations answer through callbacks, which the fixture turns into blocking
 * calls; tests about ordering or closing use the registry directly so that several calls can be
 * pending at once. They check that one path maps to one handle, that paths stay inside the data
 * folder, and that calls on one store run in order. The later tests show that closing a handle or
 * settling the registry loses no queued save.
 */
#include "host/store/store_registry.hpp"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/store/store_file.hpp"
#include "store/test_support.hpp"

namespace {

using boost::json::object;
using boost::json::value;
using lockwell::Result;
using lockwell::Store;
using lockwell::StoreRegistry;
using lockwell::testing::TempDir;

// Answers null when the save succeeded, its error text otherwise.
Result<value> save(Store& store) {
  // A failed save becomes an ordinary value, so run(rid, save) gives an error result only when the
  // handle is refused. Callers therefore test for null to learn whether the save worked.
  auto saved = store.save();
  return saved ? value() : value(saved.error());
}

class StoreRegistryTest : public testing::Test {
 protected:
  StoreRegistry::Handle load(std::string_view path, object defaults = {}) {
    auto answer = load_answer(path, std::move(defaults));
    EXPECT_TRUE(answer) << path << ": " << answer.error();
    // Zero only lets the test go on after the failure recorded above.
    return answer.ok() ? *answer : 0;
  }

  Result<StoreRegistry::Handle> load_answer(std::string_view path, object defaults = {}) {
    std::promise<Result<StoreRegistry::Handle>> handle;
    // The callback refers to the local promise, which stays alive because the next line waits for
    // the answer.
    stores.load(path, std::move(defaults), [&](Result<StoreRegistry::Handle> rid) { handle.set_value(rid); });
    return handle.get_future().get();
  }

  Result<value> run(StoreRegistry::Handle rid, StoreRegistry::Operation operation) {
    std::promise<Result<value>> answer;
    stores.run(rid, std::move(operation), [&](Result<value> result) { answer.set_value(std::move(result)); });
    return answer.get_future().get();
  }

  value get(StoreRegistry::Handle rid, std::string key) {
    // A missing key reads as the text "absent", so a failed comparison shows it plainly. The key
    // is copied into the operation, which may run on another thread.
    return run(rid, [key](Store& store) -> Result<value> { return store.get(key).value_or("absent"); })
        .value();
  }

  TempDir dir;
  // The data folder lies two levels below the temporary one and is not created here, so a test can
  // look beside it for stray files, and the first save has to make it.
  const std::filesystem::path data_dir = dir / "data/app.lockwell.desktop";
  lockwell::WorkerPool pool{4};
  StoreRegistry stores{pool, data_dir};
};

TEST_F(StoreRegistryTest, TheSamePathAnswersTheSameHandleAndIgnoresTheNewOptions) {
  const auto rid = load("lockwell_secure.dat", {{"who", "first"}});
  EXPECT_EQ(load("lockwell_secure.dat", {{"who", "second"}}), rid);
  // The second load brought other defaults for an open store; they must not replace the first
  // ones.
  EXPECT_EQ(get(rid, "who"), "first");
}

TEST_F(StoreRegistryTest, PathsNameFilesInsideTheDataFolderOnly) {
  const auto rid = load("lockwell_secure.dat");
  // A leading "./" is dropped before paths are compared, so both spellings reach one store.
  EXPECT_EQ(load("./lockwell_secure.dat"), rid);
  EXPECT_EQ(stores.find("./lockwell_secure.dat"), rid);
  const auto nested = load("sub/store.dat");
  EXPECT_NE(nested, rid);

  // Names that end in a folder are refused as well as those that leave it.
  // "sub/../lockwell_secure.dat" is refused although it would lead back inside, since any `..`
  // component is enough.
  for (const auto* refused : {"", ".", "sub/", "..", "../lockwell_secure.dat", "sub/../lockwell_secure.dat",
                              "sub/..", "/etc/passwd"}) {
    EXPECT_FALSE(load_answer(refused)) << '"' << refused << '"';
    EXPECT_EQ(stores.find(refused), std::nullopt) << '"' << refused << '"';
  }
  // An absolute path is refused even when it points into the data folder.
  const auto absolute = (data_dir / "lockwell_secure.dat").string();
  EXPECT_EQ(load_answer(absolute).error(), "expected a relative file path without `..` components");

  EXPECT_EQ(run(rid, save).value(), nullptr);
  EXPECT_EQ(run(nested, save).value(), nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(data_dir / "lockwell_secure.dat"));
  EXPECT_TRUE(std::filesystem::is_regular_file(data_dir / "sub/store.dat"));
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path(), dir / "data") << "nothing outside";
}

// The store file itself may link anywhere (a save writes through to the target); its folders
// may not lead out of the data folder.
TEST_F(StoreRegistryTest, FoldersThatLinkOutOfTheDataFolderAreRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "links to folders need a right users rarely have, and Wine makes none";
#endif
  std::filesystem::create_directories(data_dir / "sub");
  std::filesystem::create_directories(dir / "data/elsewhere");
  lockwell::testing::write_bytes(dir / "data/elsewhere/vault.dat", "{\"k\": 1}");
  // Link targets count from the data folder, where the links stand: "../elsewhere" is
  // data/elsewhere, outside it, while "sub" stays inside.
  std::filesystem::create_directory_symlink("../elsewhere", data_dir / "out");
  std::filesystem::create_directory_symlink("sub", data_dir / "in");
  std::filesystem::create_symlink("../elsewhere/vault.dat", data_dir / "linked.dat");

  for (const auto* refused : {"out/store.dat", "out/vault.dat", "in/../out/store.dat"}) {
    EXPECT_FALSE(load_answer(refused)) << refused;
    EXPECT_EQ(stores.find(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(load_answer("out/vault.dat").error(),
            "expected a relative file path whose folders stay inside the data folder");
  // A linked folder is not refused for being a link: "in" resolves to "sub", which is inside.
  // Below, "linked.dat" leads outside and still loads, because there the file is the link and not
  // a folder.
  EXPECT_TRUE(load_answer("in/store.dat"));
  EXPECT_EQ(get(load("linked.dat"), "k"), 1);
}

// A save killed before its rename leaves a hidden copy of the whole vault; the first load of the
// store in a later run removes it.
TEST_F(StoreRegistryTest, TheFirstLoadRemovesTheTemporaryFilesOfAKilledSave) {
  std::filesystem::create_directories(data_dir);
  const auto leftover = data_dir / ".lockwell_secure.dat.Ab12Cd";
  lockwell::testing::write_bytes(leftover, "cipher text");
  // Dating the leftover back an hour marks it as coming from an earlier run; a temporary file
  // newer than the cleanup's cutoff would be kept.
  const auto an_hour_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(leftover, an_hour_ago);

  // The helper waits for the load's answer, so the removal must be finished by the time the load
  // answers.
  load("lockwell_secure.dat");

  EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(StoreRegistryTest, HandlesAreNeverReused) {
  std::set<StoreRegistry::Handle> handles;
  for (int i = 0; i < 5; ++i) handles.insert(load("store" + std::to_string(i) + ".dat"));
  EXPECT_EQ(handles.size(), 5U);
}

TEST_F(StoreRegistryTest, AnUnknownHandleIsRefusedWithoutRunning) {
  bool ran = false;
  // Nothing is loaded, so any handle is unknown. The registry must still answer, or the helper
  // would wait on its promise.
  auto answer = run(42, [&](Store&) -> Result<value> {
    ran = true;
    return value();
  });
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "resource id 42 is invalid");
  EXPECT_FALSE(ran);
}

TEST_F(StoreRegistryTest, LoadsOfOnePathFromManyThreadsShareOneStore) {
  constexpr int threads = 8;
  std::vector<std::future<StoreRegistry::Handle>> handles;
  for (int t = 0; t < threads; ++t) {
    // launch::async gives each load its own thread, so they compete to be first. Each offers a
    // different default, but all must come back with the handle of the one store.
    handles.push_back(std::async(std::launch::async, [&, t] { return load("shared.dat", {{"t", t}}); }));
  }
  std::set<StoreRegistry::Handle> distinct;
  for (auto& handle : handles) distinct.insert(handle.get());
  EXPECT_EQ(distinct.size(), 1U);
}

// Each thread sets its own key to 0, 1, 2, ... and saves now and then. The store must run each
// thread's calls in the order that thread issued them, and a save must write what was set before it.
TEST_F(StoreRegistryTest, CallsRunInTheOrderTheyWereIssued) {
  constexpr int threads = 4;
  constexpr int rounds = 300;
  const auto rid = load("order.dat");
  const auto path = data_dir / "order.dat";

  // Guards both result lists below, which the callbacks fill while running on pool threads.
  std::mutex seen_mutex;
  std::vector<std::vector<std::int64_t>> seen(threads);
  std::vector<std::string> save_mismatches;
  // Each thread issues 300 sets and 30 saves, so the latch waits for 4 * 330 = 1320 answers.
  std::latch answered(threads * (rounds + rounds / 10));
  std::vector<std::thread> callers;
  for (int t = 0; t < threads; ++t) {
    callers.emplace_back([&, t] {
      const auto key = "t" + std::to_string(t);
      for (std::int64_t round = 0; round < rounds; ++round) {
        // This returns without waiting, so a thread can have many calls queued. The key and the
        // round are captured by copy because the loop has moved on by the time the operation runs.
        stores.run(
            rid,
            [key, round](Store& store) -> Result<value> {
              store.set(key, round);
              return value(round);
            },
            [&, t](Result<value> set) {
              std::lock_guard lock(seen_mutex);
              seen[t].push_back(set->as_int64());
              answered.count_down();
            });
        // Rounds 9, 19 and so on up to 299 are followed by a save, which makes 30 per thread.
        if (round % 10 != 9) continue;
        stores.run(rid, save, [&, key, round](Result<value> saved) {
          // Runs on the store's strand, before the thread's next set.
          const auto file = lockwell::read_store_file(path).map;
          std::lock_guard lock(seen_mutex);
          const auto* stored = file.if_contains(key);
          // A save passes when it answered null and the file holds this round's number under the
          // thread's key. A smaller number would mean the save overtook the set before it, a
          // larger one that a later set ran first.
          if (!saved->is_null() || !stored || *stored != value(round)) {
            save_mismatches.push_back(key + " after round " + std::to_string(round));
          }
          answered.count_down();
        });
      }
    });
  }
  for (auto& caller : callers) caller.join();
  // Joining shows only that the calls were issued; the latch waits for their answers.
  answered.wait();
  // The last answer counts down before it returns; let its strand finish before the locals go.
  stores.settle(std::chrono::seconds(10));

  // The expected list is 0 to 299. Comparing whole lists finds a lost, repeated or swapped answer
  // alike.
  std::vector<std::int64_t> in_order(rounds);
  std::iota(in_order.begin(), in_order.end(), 0);
  for (int t = 0; t < threads; ++t) EXPECT_EQ(seen[t], in_order) << "thread " << t;
  // The message is built only if the check fails, so front is not called on an empty list.
  EXPECT_TRUE(save_mismatches.empty()) << save_mismatches.front();
}

}  // namespace

namespace {

TEST_F(StoreRegistryTest, SettleWaitsForEverythingIssuedBeforeIt) {
  const auto rid = load("lockwell_secure.dat");
  // The count rises on pool threads and is read here, hence the atomic.
  std::atomic<int> ran = 0;
  for (int i = 0; i < 50; ++i)
    stores.run(
        rid,
        [&ran, i](Store& store) -> Result<value> {
          store.set("n", i);
          ++ran;
          return save(store);
        },
        [](Result<value>) {});
  stores.settle(std::chrono::seconds(10));
  EXPECT_EQ(ran, 50);
  // The loop's last operation sets 49, so finding it on disk shows that the final save had
  // finished when settle returned, not just that it had started.
  EXPECT_EQ(lockwell::read_store_file(data_dir / "lockwell_secure.dat").map.at("n"), 49);
}

// The page may release its handle while a save is still queued; opening the file again must read
// what that save wrote, not the file from before it.
TEST_F(StoreRegistryTest, ReopeningAClosedFileWaitsForItsQueuedSave) {
  const auto rid = load("lockwell_secure.dat");
  // The gate holds the first operation back, so the close and the second load are both issued
  // while its save is certain to be unfinished.
  std::promise<void> gate;
  // A shared future can be copied, so the operation that holds it can be copied too.
  stores.run(
      rid,
      [opened = gate.get_future().share()](Store& store) -> Result<value> {
        opened.wait();
        store.set("k", "saved before the close");
        return save(store);
      },
      [](Result<value>) {});
  ASSERT_TRUE(stores.close(rid));

  std::promise<Result<StoreRegistry::Handle>> reopened;
  // This load must return at once and answer later. The gate is opened by this same thread on the
  // next line, so a load that blocked here would wait for ever.
  stores.load("lockwell_secure.dat", {}, [&](Result<StoreRegistry::Handle> h) { reopened.set_value(h); });
  gate.set_value();
  const auto again = reopened.get_future().get().value();
  // The new handle shows that the file was opened again, and the key below that it was read after
  // the queued save.
  EXPECT_NE(again, rid);
  EXPECT_EQ(get(again, "k"), "saved before the close");
}

TEST_F(StoreRegistryTest, SettleWaitsForTheQueuedSavesOfClosedHandles) {
  const auto rid = load("lockwell_secure.dat");
  stores.run(
      rid,
      [](Store& store) -> Result<value> {
        // The pause makes it likely that the operation is still unfinished when close and settle
        // are called.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        store.set("k", 1);
        return save(store);
      },
      [](Result<value>) {});
  ASSERT_TRUE(stores.close(rid));
  stores.settle(std::chrono::seconds(10));
  // The file is read directly, since the handle is gone. The key is there only if settle also
  // waited for work whose handle had been closed.
  EXPECT_EQ(lockwell::read_store_file(data_dir / "lockwell_secure.dat").map.at("k"), 1);
}

TEST_F(StoreRegistryTest, AClosedHandleIsForgottenAndTheFileOpensAnew) {
  const auto rid = load("lockwell_secure.dat");
  EXPECT_TRUE(stores.close(rid));
  // A second close reports false, as the first one has already removed the handle.
  EXPECT_FALSE(stores.close(rid));
  EXPECT_EQ(stores.find("lockwell_secure.dat"), std::nullopt);
  // save never answers with an error result itself, so a failure here comes from the refused
  // handle.
  EXPECT_FALSE(run(rid, save).ok());
  // Opening the file again gives a fresh number, so an old handle still held somewhere cannot
  // reach the new store.
  EXPECT_NE(load("lockwell_secure.dat"), rid);
}

}  // namespace
