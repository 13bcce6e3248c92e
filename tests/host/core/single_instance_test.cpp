/*
 * Checks that one data folder has one holder at a time and that a later start can ask this holder
 * to present itself. claim() answers on two levels: an error if it could not be tried, otherwise
 * an optional that is empty when someone else holds the folder. The holder listens on a worker
 * pool, and ask_to_present() delivers an id to its callback, which the tests receive through a
 * promise.
 */
#include "host/single_instance.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::SingleInstance;
using lockwell::testing::PrintTo;
using lockwell::testing::TempDir;
using namespace std::chrono_literals;

// The lock and the socket go to the runtime folder: a fresh one per test. Windows names its mutex
// and pipe in the kernel's namespace instead.
struct RuntimeDir {
  TempDir dir;
#ifndef _WIN32
  // Declared after `dir` because it uses its path. Destruction runs the other way round, so the
  // variable is restored before the folder goes.
  lockwell::testing::EnvVar variable{"XDG_RUNTIME_DIR", dir.path().c_str()};
#endif
};

TEST(SingleInstance, TheFirstClaimHoldsTheFolderUntilItGoes) {
  RuntimeDir runtime;
  TempDir dir;
  auto first = SingleInstance::claim(dir.path());
  ASSERT_TRUE(first) << first.error();
  ASSERT_TRUE(first->has_value());

  auto second = SingleInstance::claim(dir.path());
  ASSERT_TRUE(second) << second.error();
  // A folder already held is a successful answer without a holder, not an error.
  EXPECT_FALSE(second->has_value());

  // Destroying the holder is what releases the claim, so the next one succeeds within the same
  // process.
  first->reset();
  auto again = SingleInstance::claim(dir.path());
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->has_value());
}

// Deleting the data folder while a copy runs must not let a second copy start beside it; the
// rule stays one copy per data folder.
TEST(SingleInstance, TheLockOutlivesTheDataFolderAndHoldsThatFolderOnly) {
  RuntimeDir runtime;
  TempDir dir;
  const auto data = dir / "app.lockwell.desktop";
  std::filesystem::create_directory(data);
  auto first = SingleInstance::claim(data);
  ASSERT_TRUE(first && first->has_value());
  lockwell::WorkerPool pool{1};
  std::promise<std::string> heard;
  // A promise can be set only once, so the callback must run a single time per test.
  ASSERT_TRUE((*first)->listen(pool, [&](std::string id) { heard.set_value(std::move(id)); }));

  std::filesystem::remove_all(data);
  auto second = SingleInstance::claim(data);
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(second->has_value()) << "the first copy still holds the deleted folder";
  // The data folder no longer exists at this point, so the request has to reach the listener
  // without it.
  const auto asked = lockwell::ask_to_present(data, "id", 2s);
  ASSERT_TRUE(asked) << asked.error();
  // get() blocks until the callback has run on the pool's thread.
  EXPECT_EQ(heard.get_future().get(), "id");

  std::filesystem::create_directory(dir / "other");
  auto other = SingleInstance::claim(dir / "other");
  ASSERT_TRUE(other) << other.error();
  EXPECT_TRUE(other->has_value()) << "another data folder runs beside it";
}

struct PresentCase {
  const char* name;
  std::string sent;
  // Differs from `sent` when the id is not acceptable.
  std::string heard;
};

class AskToPresent : public testing::TestWithParam<PresentCase> {};

TEST_P(AskToPresent, ReachesTheHolderWithTheStartupIdWhenItIsOne) {
  RuntimeDir runtime;
  TempDir dir;
  auto holder = SingleInstance::claim(dir.path());
  ASSERT_TRUE(holder && holder->has_value());
  lockwell::WorkerPool pool{1};
  std::promise<std::string> heard;
  ASSERT_TRUE((*holder)->listen(pool, [&](std::string id) { heard.set_value(std::move(id)); }));

  const auto asked = lockwell::ask_to_present(dir.path(), GetParam().sent, 2s);
  ASSERT_TRUE(asked) << asked.error();
  EXPECT_EQ(heard.get_future().get(), GetParam().heard);
}

// An id with a control character, as in "a\tb", arrives as an empty one: the id is dropped but the
// request still gets through.
INSTANTIATE_TEST_SUITE_P(Requests, AskToPresent,
                         testing::Values(PresentCase{"WithoutId", "", ""},
                                         PresentCase{"WithId", "lockwell-1234_TIME5678",
                                                     "lockwell-1234_TIME5678"},
                                         PresentCase{"IdWithControlCharacters", "a\tb", ""}),
                         lockwell::testing::CaseName());

// No claim is made first, so there is nothing to connect to and the error is the system's number
// 2, for a name that does not exist.
TEST(AskToPresent, GivesUpWhenNobodyListens) {
  RuntimeDir runtime;
  TempDir dir;
  const auto asked = lockwell::ask_to_present(dir.path(), "", 300ms);
  ASSERT_FALSE(asked);
#ifdef _WIN32
  // Wine words the codes otherwise than Windows does; the number is the system's on both.
  EXPECT_THAT(asked.error(), testing::EndsWith("(os error 2)"));
#else
  EXPECT_EQ(asked.error(), "No such file or directory (os error 2)");
#endif
}

}  // namespace
