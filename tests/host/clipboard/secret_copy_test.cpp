/*
 * Plays short stories of copies, waits and locks against SecretCopy and checks the clipboard along
 * the way. Each story is a list of Step values made by the small helper functions, and the test
 * runs them in order. Time is simulated: `now` moves only in advance(), which runs the tasks of
 * the fake timers that have come due. After each step note_new_timers() records when new timers
 * began, and the next advance() depends on that record.
 */
#include "host/clipboard/secret_copy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clipboard/fake_clipboard.hpp"
#include "fake_timers.hpp"
#include "store/test_support.hpp"

namespace {

using namespace std::chrono_literals;
using lockwell::testing::CaseName;
using lockwell::testing::FakeClipboard;
using lockwell::testing::FakeTimers;
using lockwell::testing::PrintTo;

// One thing that happens to the clipboard, or a look at it.
struct Step {
  enum Kind { copy, copy_elsewhere, wait, lock, expect } kind;
  // The secret, the other program's text or the expected content, depending on the kind; unused by
  // wait and lock.
  std::string text;
  // For a copy, the delay before clearing, where empty means it stays. For a wait, the time that
  // passes, which must be set because the test dereferences it.
  std::optional<std::chrono::milliseconds> time;
};

Step copy(std::string secret, std::optional<std::chrono::milliseconds> clear_after) {
  return {Step::copy, std::move(secret), clear_after};
}
Step copy_elsewhere(std::string text) { return {Step::copy_elsewhere, std::move(text), {}}; }
Step wait(std::chrono::milliseconds time) { return {Step::wait, {}, time}; }
Step lock() { return {Step::lock, {}, {}}; }
Step expect(std::string content) { return {Step::expect, std::move(content), {}}; }

struct StoryCase {
  const char* name;
  std::vector<Step> steps;
};

class SecretCopyStory : public testing::TestWithParam<StoryCase> {
 protected:
  // Fires every live timer whose delay has run out by the new time.
  void advance(std::chrono::milliseconds time) {
    now += time;
    for (std::size_t i = 0; i < timers.started.size(); ++i) {
      auto& timer = *timers.started[i];
      // The end is inclusive: a 5000 ms timer started at 0 does not fire at 4999 but does at 5000.
      // Cancelled timers are skipped, and `fired` keeps a timer from running its task twice.
      if (!timer.cancelled && !fired[i] && started_at[i] + timer.delay <= now) {
        fired[i] = true;
        timer.task();
      }
    }
  }
  // Notes when the timers the last step started began.
  void note_new_timers() {
    // resize() fills in only the added entries, so earlier timers keep their start time and their
    // fired flag.
    started_at.resize(timers.started.size(), now);
    fired.resize(timers.started.size(), false);
  }

  FakeClipboard clipboard;
  FakeTimers timers;
  lockwell::clipboard::SecretCopy secret_copy{clipboard, timers.starter()};
  std::chrono::milliseconds now{0};
  std::vector<std::chrono::milliseconds> started_at;
  std::vector<bool> fired;
};

TEST_P(SecretCopyStory, LeavesTheClipboardAsExpected) {
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    const auto& step = GetParam().steps[i];
    switch (step.kind) {
      case Step::copy:
        ASSERT_TRUE(secret_copy.copy(step.text, step.time));
        break;
      case Step::copy_elsewhere:
        clipboard.copy_elsewhere(step.text);
        break;
      case Step::wait:
        advance(*step.time);
        break;
      case Step::lock:
        // A lock is played as a direct clear(), without any timer.
        secret_copy.clear();
        break;
      case Step::expect:
        EXPECT_EQ(clipboard.content, step.text) << "at step " << i;
        break;
    }
    // Has to follow every step, because advance() indexes started_at and fired by the position in
    // timers.started.
    note_new_timers();
  }
}

// In the story of the second copy, "first" would be due at 5000, but "second" is copied at 3000
// and is due at 8000. The waits lead to 7999, where it is still there, and to 8000, where it is
// gone. The 60000 ms after that show that no leftover timer touches what was copied later.
INSTANTIATE_TEST_SUITE_P(
    Clipboard, SecretCopyStory,
    testing::Values(
        StoryCase{"ClearedWhenItsTimeIsUp",
                  {copy("s3cret", 5000ms), wait(4999ms), expect("s3cret"), wait(1ms), expect("")}},
        StoryCase{
            "LeftAloneOnceSomethingElseWasCopied",
            {copy("s3cret", 5000ms), wait(1000ms), copy_elsewhere("notes"), wait(10000ms), expect("notes")}},
        StoryCase{
            "CopiedAgainIsClearedOnceTimedFromTheSecondCopy",
            {copy("first", 5000ms), wait(3000ms), copy("second", 5000ms), wait(4999ms), expect("second"),
             wait(1ms), expect(""), copy_elsewhere("later"), wait(60000ms), expect("later")}},
        StoryCase{"ACopyThatStaysEndsTheEarlierCopysDelay",
                  {copy("first", 1000ms), copy("second", std::nullopt), wait(5000ms), expect("second")}},
        StoryCase{"KeptWithoutADelay", {copy("s3cret", std::nullopt), wait(7200000ms), expect("s3cret")}},
        StoryCase{"ClearedAtOnceWhenTheVaultLocks",
                  {copy("s3cret", 60000ms), lock(), expect(""), copy_elsewhere("notes"), wait(60000ms),
                   expect("notes")}},
        StoryCase{"ClearedAtLockEvenWithoutADelay", {copy("s3cret", std::nullopt), lock(), expect("")}},
        StoryCase{"LockLeavesSomethingElseAlone",
                  {copy("s3cret", 60000ms), copy_elsewhere("notes"), lock(), expect("notes")}}),
    CaseName{});

}  // namespace
