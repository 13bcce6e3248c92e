#include "host/single_instance.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::SingleInstance;
using lockwell::testing::PrintTo;
using namespace std::chrono_literals;

TEST(SingleInstance, TheFirstClaimHoldsTheFolderUntilItGoes) {
  lockwell::testing::TempDir dir;
  auto first = SingleInstance::claim(dir.path());
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first->has_value());

  auto second = SingleInstance::claim(dir.path());
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second->has_value());

  first->reset();
  auto again = SingleInstance::claim(dir.path());
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->has_value());
}

struct PresentCase {
  const char* name;
  std::string sent;
  std::string heard;
};

class AskToPresent : public testing::TestWithParam<PresentCase> {};

TEST_P(AskToPresent, ReachesTheHolderWithTheStartupIdWhenItIsOne) {
  lockwell::testing::TempDir dir;
  auto holder = SingleInstance::claim(dir.path());
  ASSERT_TRUE(holder && holder->has_value());
  lockwell::WorkerPool pool{1};
  std::promise<std::string> heard;
  ASSERT_TRUE((*holder)->listen(pool, [&](std::string id) { heard.set_value(std::move(id)); }));

  const auto asked = lockwell::ask_to_present(dir.path(), GetParam().sent, 2s);
  ASSERT_TRUE(asked) << asked.error();
  EXPECT_EQ(heard.get_future().get(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Requests, AskToPresent,
                         testing::Values(PresentCase{"WithoutId", "", ""},
                                         PresentCase{"WithId", "lockwell-1234_TIME5678",
                                                     "lockwell-1234_TIME5678"},
                                         PresentCase{"IdWithControlCharacters", "a\tb", ""}),
                         lockwell::testing::CaseName());

TEST(AskToPresent, GivesUpWhenNobodyListens) {
  lockwell::testing::TempDir dir;
  const auto asked = lockwell::ask_to_present(dir.path(), "", 300ms);
  ASSERT_FALSE(asked);
  EXPECT_EQ(asked.error(), "No such file or directory (os error 2)");
}

}  // namespace
