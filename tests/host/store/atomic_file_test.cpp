/*
 * Runs replace_file and remove_leftover_temp_files on real temporary folders and compares what is
 * on disk afterwards. Snapshots of a whole folder, keyed by relative path, show both the new
 * content and that no other file was left. The POSIX-only tests add file modes and symbolic links.
 * The cleanup test ages one candidate file around a cutoff time, then checks whether its name,
 * kind and age together let it be removed.
 */
#include "host/store/atomic_file.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <chrono>
#include <functional>

#include "host/path_text.hpp"
#include "store/test_support.hpp"

namespace {

using lockwell::testing::PrintTo;
using lockwell::testing::read_bytes;
using lockwell::testing::snapshot;
using lockwell::testing::TempDir;
using lockwell::testing::write_bytes;

#ifndef _WIN32
using lockwell::testing::mode_of;

TEST(ReplaceFile, CreatesMissingFoldersPrivatelyAndTheFileOwnerOnly) {
  TempDir dir;
  const auto path = dir / "a/b/store.dat";
  ::chmod(dir.path().c_str(), 0755);

  ASSERT_TRUE(lockwell::replace_file(path, "{}"));

  EXPECT_EQ(read_bytes(path), "{}");
  EXPECT_EQ(mode_of(dir / "a"), 0700U);
  EXPECT_EQ(mode_of(dir / "a/b"), 0700U);
  EXPECT_EQ(mode_of(path), 0600U);
  // The folder was set to 0755 above because a folder already at 0700 could not show whether
  // replace_file had changed its mode.
  EXPECT_EQ(mode_of(dir.path()), 0755U) << "an existing folder keeps its mode";
}

#endif

TEST(ReplaceFile, ReplacesTheWholeOldContentAndLeavesNothingBeside) {
  TempDir dir;
  const auto path = dir / "store.dat";
  // The old content is far longer than the new: overwriting in place without truncating would
  // leave 4091 of the 4096 bytes behind "short".
  write_bytes(path, std::string(4096, 'x'));

  ASSERT_TRUE(lockwell::replace_file(path, "short"));

  EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"store.dat", "short"}}));
}

// Links on Windows need a right users rarely have, and replace_file replaces rather than follows
// them there.
#ifndef _WIN32
struct LinkCase {
  const char* name;
  const char* target;  // of the link data/store.dat, from data/
  bool target_exists;
};

class ReplaceFileThroughALink : public testing::TestWithParam<LinkCase> {};

TEST_P(ReplaceFileThroughALink, WritesTheTargetAndKeepsTheLink) {
  TempDir dir;
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "elsewhere");
  const auto path = dir / "data/store.dat";
  // A relative link target counts from the link's own folder, so "../elsewhere/vault.dat" becomes
  // data/../elsewhere/vault.dat and then elsewhere/vault.dat. The path is worked out as text, so
  // the target need not exist.
  const auto target = (dir / "data" / GetParam().target).lexically_normal();
  // Without this write the link dangles, and replace_file has to create the file it points to.
  if (GetParam().target_exists) write_bytes(target, "old");
  std::filesystem::create_symlink(GetParam().target, path);

  ASSERT_TRUE(lockwell::replace_file(path, "new"));

  EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link is not replaced by a file";
  EXPECT_EQ(read_bytes(target), "new");
  EXPECT_EQ(mode_of(target), 0600U);
  // The snapshot lists the link under its own name with the content of its target, hence two
  // entries with the same text. For the sibling case the second key is data/vault.dat.
  const std::map<std::string, std::string> link_and_target{
      {"data/store.dat", "new"}, {target.lexically_relative(dir.path()).string(), "new"}};
  EXPECT_EQ(snapshot(dir.path()), link_and_target) << "no temporary file is left in either folder";
}

INSTANTIATE_TEST_SUITE_P(Links, ReplaceFileThroughALink,
                         testing::Values(LinkCase{"ToAnotherFolder", "../elsewhere/vault.dat", true},
                                         LinkCase{"ToASibling", "vault.dat", true},
                                         LinkCase{"ToAMissingFile", "../elsewhere/vault.dat", false}),
                         lockwell::testing::CaseName());

#endif

// What stands under the candidate name. The two file kinds differ only in their time: a fresh file
// is dated after the cutoff, the others before it.
enum class Kind { old_file, fresh_file, link_to_elsewhere, folder };

struct LeftoverCase {
  const char* name;
  const char* file_name;  // beside store.dat
  Kind kind;
  bool removed;
};

class LeftoverTempFiles : public testing::TestWithParam<LeftoverCase> {};

// A save killed before its rename leaves its hidden temporary copy of the whole store behind.
TEST_P(LeftoverTempFiles, OnlyTheStoresOwnOldTemporaryFilesAreRemoved) {
  TempDir dir;
  // The link's target lives in a separate folder, so a cleanup that followed the link would show
  // up there.
  TempDir elsewhere;
  const auto path = dir / "store.dat";
  write_bytes(path, "{}");
  write_bytes(elsewhere / "other.dat", "not ours");
  const auto leftover = dir / GetParam().file_name;
  switch (GetParam().kind) {
    case Kind::old_file:
    case Kind::fresh_file:
      write_bytes(leftover, "cipher text");
      break;
    case Kind::link_to_elsewhere:
      std::filesystem::create_symlink(elsewhere / "other.dat", leftover);
      break;
    case Kind::folder:
      std::filesystem::create_directory(leftover);
      break;
  }
  // This moment is the cutoff passed to the cleanup. Setting the times explicitly, an hour before
  // it or a second after it, tests both sides without waiting.
  const auto started = std::chrono::system_clock::now();
  const auto changed =
      started + (GetParam().kind == Kind::fresh_file ? std::chrono::seconds(1) : -std::chrono::hours(1));
#ifdef _WIN32
  // Windows sets no times on folders this way; a folder is never removed whatever its time.
  if (GetParam().kind != Kind::folder)
    std::filesystem::last_write_time(leftover, std::chrono::file_clock::from_sys(changed));
#else
  // Cutting to whole seconds keeps a fresh file later than the cutoff: a start at 100.7 gives
  // 101.7, which is cut to 101.
  const auto since_epoch =
      std::chrono::duration_cast<std::chrono::seconds>(changed.time_since_epoch()).count();
  const timespec times[2] = {{since_epoch, 0}, {since_epoch, 0}};
  // AT_SYMLINK_NOFOLLOW dates the link itself. Otherwise the target would be aged and the link
  // would stay new, so it could survive because of its time rather than its kind.
  ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
#endif

  lockwell::remove_leftover_temp_files(path, started);

  // symlink_status does not follow links, so a link still counts as present whatever has become of
  // its target.
  EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(leftover)), !GetParam().removed);
  EXPECT_EQ(read_bytes(path), "{}");
  EXPECT_EQ(read_bytes(elsewhere / "other.dat"), "not ours");
}

// Windows keeps names in UTF-16 and its narrow names in the ANSI code page, which has none of these.
TEST(ReplaceFile, FolderAndFileNamesNeedNotBeLatin) {
  TempDir dir;
  const auto folder = dir.path() / lockwell::text_path("Хранилище 密码");
  const auto path = folder / lockwell::text_path("сейф.dat");
  write_bytes(folder / lockwell::text_path(".сейф.dat.a1B2c3"), "left by a killed save");

  ASSERT_TRUE(lockwell::replace_file(path, "first"));
  ASSERT_TRUE(lockwell::replace_file(path, "second"));
  // A cutoff one hour ahead makes the leftover written above count as old without changing its
  // time.
  lockwell::remove_leftover_temp_files(path, std::chrono::system_clock::now() + std::chrono::hours(1));

  EXPECT_EQ(snapshot(dir.path()),
            (std::map<std::string, std::string>{{"Хранилище 密码/сейф.dat", "second"}}));
}

// A removable name is a dot, the store's file name, a dot and exactly six letters or digits. The
// refused names each break one part of that: "a1B2c" has five characters, "a1B2c3d" has seven and
// "a1B-c3" has a hyphen. The right name is still not enough for a fresh file, a link or a folder.
const LeftoverCase leftover_cases[] = {
    {"OwnOld", ".store.dat.a1B2c3", Kind::old_file, true},
    {"OwnFresh", ".store.dat.a1B2c3", Kind::fresh_file, false},
#ifndef _WIN32
    {"OwnNameALink", ".store.dat.a1B2c3", Kind::link_to_elsewhere, false},
#endif
    {"OwnNameAFolder", ".store.dat.a1B2c3", Kind::folder, false},
    {"ShortSuffix", ".store.dat.a1B2c", Kind::old_file, false},
    {"LongSuffix", ".store.dat.a1B2c3d", Kind::old_file, false},
    {"SuffixNotAlphanumeric", ".store.dat.a1B-c3", Kind::old_file, false},
    {"NotHidden", "store.dat.a1B2c3", Kind::old_file, false},
    {"OtherStore", ".other.dat.a1B2c3", Kind::old_file, false},
    {"LongerName", ".store.dat2.a1B2c3", Kind::old_file, false},
    {"DamagedBackup", "store.dat.damaged-20250611T093000Z", Kind::old_file, false},
};
INSTANTIATE_TEST_SUITE_P(Names, LeftoverTempFiles, testing::ValuesIn(leftover_cases),
                         lockwell::testing::CaseName());

}  // namespace
