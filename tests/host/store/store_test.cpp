/*
 * Runs a key-value store against real files in throwaway folders, from loading and editing to
 * saving and being killed halfway through a save. The usual path is to write a file, call
 * reload(), change values in memory, call save(), and then judge the result through a second
 * Store, the raw bytes or a snapshot of the folder. Tables of cases feed the load and failure
 * tests, so one test body states the rule and the rows supply the inputs. Where a failure has to
 * be provoked, the folder is broken after loading and before the snapshot, so that the comparison
 * covers the save alone.
 */
#include "host/store/store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <boost/json/parse.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "host/path_text.hpp"
#include "store/test_support.hpp"

namespace {

using lockwell::testing::PrintTo;

using boost::json::object;
using lockwell::Store;
using lockwell::testing::read_bytes;
using lockwell::testing::snapshot;
using lockwell::testing::TempDir;
using lockwell::testing::write_bytes;

// Turns the store's [key, value] pairs back into an object. Boost.JSON compares objects without
// regard to key order, so the tests do not depend on the order in which entries() lists them.
object map_of(const Store& store) {
  object map;
  for (const auto& entry : store.entries()) map[entry.as_array()[0].as_string()] = entry.as_array()[1];
  return map;
}

// One starting state of the store file. Both StoreLoad table tests use it: one checks what loading
// yields, the other what the first save then does.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file at all
  object defaults;
  object expected;
  // True unless a row says otherwise, so rows for a missing file or a good object must pass false.
  // A true value also promises that `file` is set, because the backup test dereferences it.
  bool unreadable = true;  // a file is there, but not one that can be read
};

// The table cases run under the suite name Files/StoreLoad, so the plain TEST(StoreLoad, ...)
// tests further down can share the name without sharing this fixture.
class StoreLoad : public testing::TestWithParam<LoadCase> {};

// "lockwell_secure.dat.damaged-20YYMMDDTHHMMSSZ", checked by hand: gtest's regular expressions on
// Windows have neither classes nor counts.
bool is_backup_name(std::string_view name) {
  constexpr std::string_view prefix = "lockwell_secure.dat.damaged-20";
  constexpr std::string_view stamp_shape = "ddddddTddddddZ";
  // The length check comes before the loop so that indexing stamp_shape by the name's positions
  // stays in range. The prefix has 30 characters and the shape 14, so only names of exactly 44
  // pass.
  if (!name.starts_with(prefix) || name.size() != prefix.size() + stamp_shape.size()) return false;
  name.remove_prefix(prefix.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A 'd' in the shape takes one digit, any other character must match itself: "240611T101500Z"
    // passes, "240611-101500Z" fails at index 6. The digits are not checked as a calendar date.
    if (stamp_shape[i] == 'd' ? (name[i] < '0' || name[i] > '9') : name[i] != stamp_shape[i]) return false;
  }
  return true;
}

TEST_P(StoreLoad, FillsDefaultsThenTheFileAndLeavesTheFileAlone) {
  TempDir dir;
  const auto path = dir / "lockwell_secure.dat";
  if (GetParam().file) write_bytes(path, *GetParam().file);
  // Taken before the store exists, so a write by either the constructor or reload() would show up.
  const auto before = snapshot(dir.path());

  Store store(path, GetParam().defaults);
  store.reload();

  EXPECT_EQ(map_of(store), GetParam().expected);
  EXPECT_EQ(snapshot(dir.path()), before);
}

// The files beside the store's own, by name.
std::vector<std::filesystem::path> siblings(const TempDir& dir) {
  // Directory order is unspecified, so callers check that there is exactly one entry before they
  // use kept[0].
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename() != "lockwell_secure.dat") found.push_back(entry.path());
  return found;
}

// The first save after loading an unreadable file keeps its bytes beside it and says where.
TEST_P(StoreLoad, TheFirstSaveKeepsAnUnreadableFileAsABackup) {
  TempDir dir;
  const auto path = dir / "lockwell_secure.dat";
  if (GetParam().file) write_bytes(path, *GetParam().file);
  std::vector<std::filesystem::path> notices;
  // Collects each path the store reports, to be compared later with what is really in the folder.
  Store store(path, GetParam().defaults, [&](const std::filesystem::path& kept) { notices.push_back(kept); });
  store.reload();
  EXPECT_EQ(store.holds_unreadable_file(), GetParam().unreadable);

  store.set("k", "new");
  ASSERT_TRUE(store.save());
  // A second backup would show below as an extra file or as an extra notice.
  ASSERT_TRUE(store.save()) << "a second save keeps nothing more";

  auto expected = GetParam().expected;
  expected["k"] = "new";
  // Opened without defaults, so any default found here must have been written to the file by the
  // save.
  Store reread(path, {});
  reread.reload();
  EXPECT_EQ(map_of(reread), expected);
  EXPECT_FALSE(store.holds_unreadable_file());

  const auto kept = siblings(dir);
  // Rows without a damaged file end here, which also keeps the missing-file rows, whose `file` is
  // empty, away from the dereference below.
  if (!GetParam().unreadable) {
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(notices.empty());
    return;
  }
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_TRUE(is_backup_name(kept[0].filename().string())) << kept[0];
  EXPECT_EQ(read_bytes(kept[0]), *GetParam().file);
#ifndef _WIN32
  EXPECT_EQ(lockwell::testing::mode_of(kept[0]), 0600U);
#endif
  // Exactly one notice, naming the very path found on disk.
  EXPECT_EQ(notices, kept);
}

// Two keys, so a file can override one and leave the other: in ObjectOverDefaults count goes from
// 1 to 7 while theme stays "dark".
const object defaults{{"theme", "dark"}, {"count", 1}};

// Valid JSON is not enough to be readable: an array or a bare string at the top level counts as
// unreadable, and so does an object behind a byte order mark. The number in the Object row is the
// largest unsigned 64-bit value, which a signed integer could not hold and a double would round.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreLoad,
    testing::Values(LoadCase{"Missing", std::nullopt, {}, {}, false},
                    LoadCase{"MissingWithDefaults", std::nullopt, defaults, defaults, false},
                    LoadCase{"Empty", "", defaults, defaults},
                    LoadCase{"BrokenJson", "{\"vault_data\": \"abc", {}, {}},
                    LoadCase{"BrokenJsonWithDefaults", "{\"a\": 1,}", defaults, defaults},
                    LoadCase{"TrailingGarbage", "{\"a\": 1} x", {}, {}}, LoadCase{"Array", "[1, 2]", {}, {}},
                    LoadCase{"ArrayWithDefaults", "[{\"a\": 1}]", defaults, defaults},
                    LoadCase{"Text", "\"text\"", defaults, defaults},
                    LoadCase{"ByteOrderMark", "\xEF\xBB\xBF{\"a\": 1}", {}, {}},
                    LoadCase{"Object",
                             "{\"email\": \"a@b.c\", \"n\": 18446744073709551615}",
                             {},
                             {{"email", "a@b.c"}, {"n", 18446744073709551615ULL}},
                             false},
                    LoadCase{"ObjectOverDefaults",
                             "{\"count\": 7, \"extra\": [true]}",
                             defaults,
                             {{"theme", "dark"}, {"count", 7}, {"extra", {true}}},
                             false}),
    lockwell::testing::CaseName());

#ifndef _WIN32
// A store file that is a link to a file elsewhere: the backup is a file of the damaged bytes, not
// a second link that the save would leave pointing at the new content.
TEST(StoreLoad, TheBackupOfALinkedUnreadableFileHoldsItsBytes) {
  TempDir dir;
  TempDir elsewhere;
  const auto path = dir / "lockwell_secure.dat";
  write_bytes(elsewhere / "vault.dat", "{\"vault_data\": \"abc");
  std::filesystem::create_symlink(elsewhere / "vault.dat", path);
  Store store(path, {});
  store.reload();
  store.set("k", "new");

  ASSERT_TRUE(store.save());

  // The save has to write through the link; replacing the link with a plain file would leave the
  // old bytes in the other folder.
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(read_bytes(elsewhere / "vault.dat"), "{\n  \"k\": \"new\"\n}");
  const auto kept = siblings(dir);
  ASSERT_EQ(kept.size(), 1U);
  // symlink_status does not follow links, so a backup that was itself a link would fail here,
  // while status would report its target.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(kept[0])));
  EXPECT_EQ(read_bytes(kept[0]), "{\"vault_data\": \"abc");
  EXPECT_EQ(lockwell::testing::mode_of(kept[0]), 0600U);
}
#endif

// Windows keeps names in UTF-16 and its narrow names in the ANSI code page, which has none of these.
TEST(StoreLoad, FolderAndFileNamesNeedNotBeLatin) {
  TempDir dir;
  const auto path = dir.path() / lockwell::text_path("Données 資料") / lockwell::text_path("хранилище.dat");
  std::filesystem::create_directories(path.parent_path());
  write_bytes(path, "{\"vault_data\": \"abc");
  Store store(path, {});
  store.reload();
  store.set("k", "new");

  ASSERT_TRUE(store.save());

  Store again(path, {});
  again.reload();
  EXPECT_EQ(again.get("k"), std::optional<boost::json::value>("new"));
  const auto files = snapshot(dir.path());
  ASSERT_EQ(files.size(), 2U);
  // The snapshot is a sorted map and a name sorts before any longer name that starts with it, so
  // the store file is first and its backup last.
  EXPECT_EQ(files.begin()->first, "Données 資料/хранилище.dat");
  EXPECT_THAT(files.rbegin()->first, testing::StartsWith("Données 資料/хранилище.dat.damaged-"));
  EXPECT_EQ(files.rbegin()->second, "{\"vault_data\": \"abc");
}

// A folder in the file's place must not make loading fail; the store just holds its defaults.
TEST(StoreLoad, AFolderWhereTheFileShouldBeLoadsAsDefaults) {
  TempDir dir;
  std::filesystem::create_directory(dir / "store.dat");
  Store store(dir / "store.dat", defaults);
  store.reload();
  EXPECT_EQ(map_of(store), defaults);
}

// Gives each test its own folder and store. The order of the members matters: the store's path is
// built from dir, so dir has to be constructed first. The data folder does not exist yet, which
// lets a test see who creates it.
class StoreOperations : public testing::Test {
 protected:
  TempDir dir;
  Store store{dir / "data/store.dat", defaults};
};

TEST_F(StoreOperations, GetAnswersPresenceSeparatelyFromNull) {
  store.reload();
  store.set("nothing", nullptr);
  // This optional holds a JSON null and is not empty, which is how a key set to null differs from
  // one that was never set.
  EXPECT_EQ(store.get("nothing"), std::optional<boost::json::value>(nullptr));
  EXPECT_EQ(store.get("never_set"), std::nullopt);
  EXPECT_TRUE(store.has("nothing"));
  EXPECT_FALSE(store.has("never_set"));
}

TEST_F(StoreOperations, SetReplacesAndRemoveAnswersWhetherTheKeyWasThere) {
  store.reload();
  store.set("count", 2);
  EXPECT_EQ(store.get("count"), std::optional<boost::json::value>(2));
  EXPECT_TRUE(store.remove("count"));
  EXPECT_FALSE(store.remove("count"));
  EXPECT_EQ(store.length(), 1U);
  EXPECT_EQ(store.keys(), (boost::json::array{"theme"}));
  EXPECT_EQ(store.values(), (boost::json::array{"dark"}));
}

TEST_F(StoreOperations, ChangesReachTheFileOnlyThroughSave) {
  store.reload();
  store.set("vault_salt", "s");
  EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "the first save creates the folder";
  ASSERT_TRUE(store.save());
  // Changed after the save, so the second store must still read "s".
  store.set("vault_salt", "unsaved");

  Store reread(dir / "data/store.dat", {});
  reread.reload();
  EXPECT_EQ(map_of(reread), (object{{"theme", "dark"}, {"count", 1}, {"vault_salt", "s"}}));
}

// Unlike reset(), which brings the defaults back, clear() leaves nothing, and an empty map is
// written without the line breaks other maps get.
TEST_F(StoreOperations, ClearDropsTheDefaultsTooAndSavesAsEmptyBraces) {
  store.reload();
  store.clear();
  EXPECT_EQ(store.length(), 0U);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(read_bytes(dir / "data/store.dat"), "{}");
}

TEST_F(StoreOperations, ReloadRereadsTheFileAndResetRestoresTheDefaults) {
  store.reload();
  store.set("saved", "yes");
  ASSERT_TRUE(store.save());
  store.set("unsaved", "lost");

  store.reload();
  EXPECT_EQ(map_of(store), (object{{"theme", "dark"}, {"count", 1}, {"saved", "yes"}}));

  // The earlier load left saved="yes" in memory. Reloading from broken text must drop it too,
  // rather than keep the last good values.
  write_bytes(dir / "data/store.dat", "not json");
  store.reload();
  EXPECT_EQ(map_of(store), defaults);

  store.set("count", 5);
  store.reset();
  EXPECT_EQ(map_of(store), defaults);
}

TEST_F(StoreOperations, NonAsciiValuesRoundTripThroughTheFile) {
  const auto value = "Grüße, мир, 世界 🔐";
  store.set("name", value);
  ASSERT_TRUE(store.save());
  EXPECT_NE(read_bytes(dir / "data/store.dat").find(value), std::string::npos)
      << "written as UTF-8, not escaped";

  Store reread(dir / "data/store.dat", {});
  reread.reload();
  EXPECT_EQ(reread.get("name"), std::optional<boost::json::value>(value));
}

// One way to make save() fail, with the error text expected from it.
struct SaveFailureCase {
  const char* name;
  const char* store_path;  // inside the test folder
  // Breaks the folder; what it returns undoes the harm when it goes away.
  std::function<std::shared_ptr<void>(const TempDir&)> arrange;
  // Compared with the whole message on POSIX, but only with its ending on Windows.
  const char* error;
  bool root_can_bypass = false;
};

class StoreSaveFailure : public testing::TestWithParam<SaveFailureCase> {};

// Puts a folder where the store file was. The file inside it matters because snapshot() lists
// regular files only and would not notice an empty folder being removed. There is nothing to undo,
// hence the empty pointer.
std::shared_ptr<void> replace_with_folder(const TempDir& dir) {
  std::filesystem::remove(dir / "store.dat");
  std::filesystem::create_directory(dir / "store.dat");
  write_bytes(dir / "store.dat/keep", "kept");
  return {};
}

// Turns the store's parent folder into a plain file, so the path to the store can no longer be
// resolved.
std::shared_ptr<void> replace_parent_with_file(const TempDir& dir) {
  std::filesystem::remove_all(dir / "blocked");
  write_bytes(dir / "blocked", "a file, not a folder");
  return {};
}

TEST_P(StoreSaveFailure, LeavesEveryFileAsItWasAndKeepsTheUnsavedValues) {
#ifndef _WIN32
  if (GetParam().root_can_bypass && ::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
#endif
  TempDir dir;
  const auto path = dir / GetParam().store_path;
  std::filesystem::create_directories(path.parent_path());
  write_bytes(path, "{\n  \"saved\": 1\n}");
  Store store(path, {});
  store.reload();
  // Large enough to cross the 4096-byte limit of the size case, so that write fails on its way
  // rather than fitting.
  store.set("unsaved", boost::json::string(8192, 'u'));
  // Must come after reload(), which needs the intact file. Being declared after dir, undo is
  // destroyed first, so a read-only folder is writable again by the time TempDir deletes it.
  auto undo = GetParam().arrange(dir);
  const auto before = snapshot(dir.path());

  auto saved = store.save();

  ASSERT_FALSE(saved);
#ifdef _WIN32
  EXPECT_THAT(saved.error(), testing::EndsWith(GetParam().error));
#else
  EXPECT_EQ(saved.error(), GetParam().error);
#endif
  EXPECT_EQ(snapshot(dir.path()), before) << "the old file is untouched and no temporary file is left";
  // A failed save must leave memory alone as well, so that the caller can try again without losing
  // values.
  EXPECT_EQ(store.get("unsaved"), std::optional<boost::json::value>(boost::json::string(8192, 'u')));
  EXPECT_EQ(store.get("saved"), std::optional<boost::json::value>(1));
}

// Windows words the same failures in its own codes, and Wine words them otherwise than Windows
// does, so only the number is compared there. A size limit and a read-only folder are POSIX's
// (rlimit, mode bits).
const SaveFailureCase save_failures[] = {
#ifdef _WIN32
    {"FolderIsAFile", "store.dat", replace_with_folder, "(os error 5)"},
    {"ParentIsAFile", "blocked/store.dat", replace_parent_with_file, "(os error 267)"},
#else
    {"FileSystemRefusesTheSize", "store.dat",
     [](const TempDir&) { return std::make_shared<lockwell::testing::FileSizeLimit>(4096); },
     "File too large (os error 27)"},
    {"FolderIsAFile", "store.dat", replace_with_folder, "Is a directory (os error 21)"},
    {"ParentIsAFile", "blocked/store.dat", replace_parent_with_file, "Not a directory (os error 20)"},
    {"ReadOnlyFolder", "ro/store.dat",
     [](const TempDir& dir) -> std::shared_ptr<void> {
       ::chmod((dir / "ro").c_str(), 0500);
       // shared_ptr runs its deleter even for a null pointer, which makes this a scope guard that
       // restores the mode. A unique_ptr would skip the call.
       return {nullptr, [path = dir / "ro"](void*) { ::chmod(path.c_str(), 0700); }};
     },
     "Permission denied (os error 13)", true},
#endif
};
INSTANTIATE_TEST_SUITE_P(Causes, StoreSaveFailure, testing::ValuesIn(save_failures),
                         lockwell::testing::CaseName());

// The backup's failures need mode bits, or names longer than Windows takes.
#ifndef _WIN32
struct KeepFailureCase {
  const char* name;
  std::string file_name;
  mode_t folder_mode;
  const char* error;
  bool root_can_bypass;
};

class UnreadableFileKeepFailure : public testing::TestWithParam<KeepFailureCase> {};

// When the backup cannot be made, nothing may replace the unreadable file.
TEST_P(UnreadableFileKeepFailure, RefusesTheSaveAndLeavesTheFileAsItWas) {
  if (GetParam().root_can_bypass && ::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const auto folder = dir / "data";
  std::filesystem::create_directory(folder);
  const auto path = folder / GetParam().file_name;
  write_bytes(path, "{\"vault_data\": \"abc");
  Store store(path, {});
  store.reload();
  store.set("k", "new");
  ::chmod(folder.c_str(), GetParam().folder_mode);
  // Taken with the folder's mode already changed; 0500 still allows listing and reading, so the
  // snapshot works.
  const auto before = snapshot(dir.path());

  // The mode is restored straight after this call and before any ASSERT, since a failed ASSERT
  // returns at once and would leave TempDir a folder it cannot empty.
  const auto saved = store.save();
  ::chmod(folder.c_str(), 0700);

  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), GetParam().error);
  EXPECT_EQ(snapshot(dir.path()), before);
  EXPECT_TRUE(store.holds_unreadable_file()) << "the next save tries again";
}

// The backup adds 25 characters, ".damaged-" plus a 16-character stamp, so a 255-character name
// would grow to 280. That row keeps mode 0700 so that only the length can be the cause.
INSTANTIATE_TEST_SUITE_P(
    Causes, UnreadableFileKeepFailure,
    testing::Values(KeepFailureCase{"ReadOnlyFolder", "lockwell_secure.dat", 0500,
                                    "Permission denied (os error 13)", true},
                    // The longest name a folder takes leaves no room for the backup's suffix.
                    KeepFailureCase{"NoRoomForTheBackupName", std::string(255, 's'), 0700,
                                    "File name too long (os error 36)", false}),
    lockwell::testing::CaseName());

#endif

TEST(StoreSaveFailure, TextsThatAreNotUtf8AreRefusedBeforeTheFileIsTouched) {
  TempDir dir;
  write_bytes(dir / "store.dat", "{}");
  Store store(dir / "store.dat", {});
  // The byte 0xFF cannot occur in UTF-8. set() takes it without complaint, and the refusal comes
  // from save().
  store.set("bad", "\xFF");
  auto saved = store.save();
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Failed to serialize store. A text value is not valid UTF-8.");
  EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"store.dat", "{}"}}));
}

// No fork on Windows.
#ifndef _WIN32
// A process killed at any moment of a save leaves the last complete map or the next one.
TEST(StoreCrash, KilledWhileSavingAlwaysLeavesOneCompleteMap) {
  TempDir dir;
  const auto path = dir / "store.dat";
  const std::size_t blob_size = 256 * 1024;
  // Writes the same round number in three forms, so a file mixing two saves would disagree with
  // itself. Round 27, for example, gives a blob of 'b', since 27 % 26 is 1.
  const auto fill = [&](Store& store, std::int64_t round) {
    store.set("round", round);
    store.set("blob", boost::json::string(blob_size, static_cast<char>('a' + round % 26)));
    store.set("tail", round);
  };
  {
    // Puts a complete file in place first, because a child may be killed before its first save
    // finishes.
    Store first(path, {});
    fill(first, 0);
    ASSERT_TRUE(first.save());
  }

  // The fixed seed repeats the same delays on each run, though where in a save the kill lands
  // still depends on scheduling.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_us(0, 20000);
  for (int kill = 0; kill < 30; ++kill) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child must never leave this block: returning would run the rest of the test and
      // TempDir's destructor in a second process, deleting the folder the parent still uses. It
      // loops until killed, or ends with _exit, which skips destructors and exit handlers.
      Store store(path, {});
      for (std::int64_t round = 1;; ++round) {
        fill(store, round);
        if (!store.save()) ::_exit(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has been reaped, so nobody is writing when the file is read. Ending by a signal
    // also rules out the _exit(1) that follows a failed save.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped on its own at kill " << kill;

    std::error_code error;
    const auto file = boost::json::parse(read_bytes(path), error);
    ASSERT_FALSE(error) << "kill " << kill << ": the file does not parse";
    ASSERT_TRUE(file.is_object()) << "kill " << kill;
    const auto& map = file.get_object();
    // Every child starts again at round 1, so the number may fall from one kill to the next. Only
    // agreement within the file is checked.
    const auto round = map.at("round").as_int64();
    EXPECT_EQ(map.at("tail").as_int64(), round) << "kill " << kill;
    EXPECT_EQ(map.at("blob").as_string(), std::string(blob_size, static_cast<char>('a' + round % 26)))
        << "kill " << kill;
  }
}

#endif

}  // namespace
