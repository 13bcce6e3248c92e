// Windows: the data folder and its making, against the system's (here Wine's) own folders.
#include <windows.h>
// windows.h first: the shell's headers use its types.
#include <gtest/gtest.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "host/data_dir.hpp"
#include "host/path_text.hpp"
#include "host/private_dir.hpp"
#include "store/test_support.hpp"

namespace {

using lockwell::testing::TempDir;

TEST(DefaultDataDir, IsTheIdentifierInTheRoamingApplicationDataFolder) {
  // The shell allocates this string and the caller has to release it with CoTaskMemFree. The path
  // built below holds its own copy, so freeing comes before the comparison.
  wchar_t* roaming = nullptr;
  ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming), S_OK);
  const std::filesystem::path expected = std::filesystem::path(roaming) / "app.lockwell.desktop";
  CoTaskMemFree(roaming);

  const auto dir = lockwell::default_data_dir();
  ASSERT_TRUE(dir) << dir.error();
  EXPECT_EQ(*dir, expected);
  EXPECT_TRUE(dir->is_absolute());
}

// Two levels are missing here, and the upper one mixes Cyrillic, a space and Chinese characters,
// which a narrow code page could not carry. The second call must succeed on what the first one
// made.
TEST(PrivateDirs, MakesEveryMissingFolderWhateverItsName) {
  TempDir dir;
  const auto data = dir.path() / lockwell::text_path("Пользователь 用户") / "app.lockwell.desktop";

  ASSERT_TRUE(lockwell::make_private_data_dir(data));
  ASSERT_TRUE(lockwell::make_private_data_dir(data)) << "an existing folder is fine";
  EXPECT_TRUE(std::filesystem::is_directory(data));
}

// Covers the file as the last part of the path and as a parent; neither attempt may replace or
// alter it.
TEST(PrivateDirs, AFileInThePlaceOfAFolderIsAnError) {
  TempDir dir;
  lockwell::testing::write_bytes(dir / "taken", "a file");

  EXPECT_FALSE(lockwell::make_private_dirs(dir / "taken"));
  EXPECT_FALSE(lockwell::make_private_dirs(dir / "taken" / "below"));
  EXPECT_EQ(lockwell::testing::read_bytes(dir / "taken"), "a file");
}

}  // namespace
