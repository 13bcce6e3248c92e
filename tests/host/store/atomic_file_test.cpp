#include "host/store/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/test_support.hpp"

namespace {

using lockwell::testing::mode_of;
using lockwell::testing::read_bytes;
using lockwell::testing::snapshot;
using lockwell::testing::TempDir;
using lockwell::testing::write_bytes;

TEST(ReplaceFile, CreatesMissingFoldersPrivatelyAndTheFileOwnerOnly) {
  TempDir dir;
  const auto path = dir / "a/b/store.dat";
  ::chmod(dir.path().c_str(), 0755);

  ASSERT_TRUE(lockwell::replace_file(path, "{}"));

  EXPECT_EQ(read_bytes(path), "{}");
  EXPECT_EQ(mode_of(dir / "a"), 0700U);
  EXPECT_EQ(mode_of(dir / "a/b"), 0700U);
  EXPECT_EQ(mode_of(path), 0600U);
  EXPECT_EQ(mode_of(dir.path()), 0755U) << "an existing folder keeps its mode";
}

TEST(ReplaceFile, ReplacesTheWholeOldContentAndLeavesNothingBeside) {
  TempDir dir;
  const auto path = dir / "store.dat";
  write_bytes(path, std::string(4096, 'x'));

  ASSERT_TRUE(lockwell::replace_file(path, "short"));

  EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"store.dat", "short"}}));
}

}  // namespace
