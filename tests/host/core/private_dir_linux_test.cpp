/*
 * Checks which permissions make_private_data_dir() leaves on the data folder and on the folder
 * above it. Each case first arranges a starting state in a temporary folder, then the call runs,
 * and the modes of both folders are compared. Folders that existed above the data folder, or
 * behind a link, must keep their mode.
 */
#include "host/private_dir.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "store/test_support.hpp"

namespace {

using lockwell::testing::mode_of;
using lockwell::testing::PrintTo;
using lockwell::testing::TempDir;

struct DataDirCase {
  const char* name;
  std::function<void(const TempDir&)> arrange;  // what is there before the start
  mode_t base_mode;                             // of the folder above, which is not ours to change
  // For the link case this is the mode of the folder it leads to.
  mode_t data_mode;
};

class PrivateDataDir : public testing::TestWithParam<DataDirCase> {};

TEST_P(PrivateDataDir, LeavesTheDataFolderToItsOwnerAlone) {
  TempDir dir;
  GetParam().arrange(dir);
  const auto data = dir / "share/app.lockwell.desktop";

  ASSERT_TRUE(lockwell::make_private_data_dir(data));

  EXPECT_EQ(mode_of(dir / "share"), GetParam().base_mode);
  EXPECT_EQ(mode_of(data), GetParam().data_mode);
}

// A fresh start makes both levels 0700. An existing 0775 data folder is narrowed to 0700, yet 0500
// stays 0500: a folder already closed to others is not given back the owner's write bit.
INSTANTIATE_TEST_SUITE_P(
    Starts, PrivateDataDir,
    testing::Values(DataDirCase{"Fresh", [](const TempDir&) {}, 0700, 0700},
                    DataDirCase{"OpenFromAnOlderRun",
                                [](const TempDir& dir) {
                                  // The modes are set by chmod afterwards, since those of newly
                                  // created folders depend on the umask.
                                  std::filesystem::create_directories(dir / "share/app.lockwell.desktop");
                                  ::chmod((dir / "share").c_str(), 0755);
                                  ::chmod((dir / "share/app.lockwell.desktop").c_str(), 0775);
                                },
                                0755, 0700},
                    DataDirCase{"AlreadyPrivate",
                                [](const TempDir& dir) {
                                  std::filesystem::create_directories(dir / "share/app.lockwell.desktop");
                                  ::chmod((dir / "share").c_str(), 0755);
                                  ::chmod((dir / "share/app.lockwell.desktop").c_str(), 0500);
                                },
                                0755, 0500},
                    // The user's own link, to a folder the app did not make: its mode is theirs.
                    DataDirCase{"LinkToAnotherFolder",
                                [](const TempDir& dir) {
                                  std::filesystem::create_directories(dir / "share");
                                  std::filesystem::create_directories(dir / "elsewhere");
                                  ::chmod((dir / "share").c_str(), 0755);
                                  ::chmod((dir / "elsewhere").c_str(), 0755);
                                  // The target is resolved from `share`, where the link lies, so
                                  // "../elsewhere" is the folder created beside it.
                                  std::filesystem::create_directory_symlink(
                                      "../elsewhere", dir / "share/app.lockwell.desktop");
                                },
                                0755, 0755}),
    lockwell::testing::CaseName());

// The whole message is compared: the system's text for the error and its number, 20, which is
// ENOTDIR on Linux.
TEST(PrivateDataDir, AFileInThePlaceOfTheFolderIsAnError) {
  TempDir dir;
  lockwell::testing::write_bytes(dir / "app.lockwell.desktop", "not a folder");
  const auto made = lockwell::make_private_data_dir(dir / "app.lockwell.desktop");
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error(), "Not a directory (os error 20)");
}

}  // namespace
