/*
 * Calls the `copy_secret` and `clear_secret_clipboard` commands by name with JSON arguments and
 * checks what reaches a fake clipboard. The fixture registers the commands over a SecretCopy that
 * is itself built on the fake clipboard and fake timers. A test therefore goes through run() and
 * then reads clipboard.content and timers.started. No real time passes here: an accepted delay is
 * read from the timer it started, and a refused call must leave both the clipboard and the timers
 * untouched.
 */
#include "host/clipboard/clipboard_commands.hpp"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <optional>

#include "clipboard/fake_clipboard.hpp"
#include "fake_timers.hpp"
#include "store/test_support.hpp"

namespace {

using namespace std::chrono_literals;
using lockwell::Result;
using lockwell::testing::CaseName;
using lockwell::testing::FakeClipboard;
using lockwell::testing::FakeTimers;
using lockwell::testing::PrintTo;
namespace json = boost::json;

struct CommandCase {
  const char* name;
  const char* args;
  std::optional<std::chrono::milliseconds> delay;  // of the clearing, when accepted
  // When this is set, the delay of the row is not looked at, which is why the refused rows pass {}
  // for it.
  std::string error;                               // empty: accepted
};

// Builds the whole refusal, since the test compares complete messages. For example,
// refused("text", "invalid type: expected a string") gives "invalid args `text` for command
// `copy_secret`: invalid type: expected a string".
std::string refused(std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `copy_secret`: " + std::string(reason);
}
constexpr auto out_of_range = "expected null or milliseconds from 1000 to 3600000";
// Expected for values that are no integer at all, such as 1500.5 or "5000"; an integer outside the
// limits gets the text without this prefix.
const auto wrong_type = "invalid type: " + std::string(out_of_range);

class CopySecretCommand : public testing::TestWithParam<CommandCase> {
 protected:
  // Members are constructed before this body runs, so both the registry and secret_copy are
  // complete when they are handed over.
  CopySecretCommand() { lockwell::clipboard::register_clipboard_commands(commands, secret_copy); }

  // `args` must be the text of a JSON object. The parsed value is a temporary that lives until the
  // command has returned its own result.
  Result<json::value> run(const char* name, const char* args) {
    const auto* command = commands.find(name);
    EXPECT_NE(command, nullptr) << name;
    return (*command)(json::parse(args).as_object());
  }

  FakeClipboard clipboard;
  FakeTimers timers;
  // Declared after the clipboard and the timers because its initialiser uses both; moving it above
  // them would use members not yet constructed.
  lockwell::clipboard::SecretCopy secret_copy{clipboard, timers.starter()};
  lockwell::HostCommands commands;
};

TEST_P(CopySecretCommand, CopiesWithItsDelayOrRefusesNamingTheArgument) {
  const auto answer = run("copy_secret", GetParam().args);
  if (GetParam().error.empty()) {
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(clipboard.content, "pässwörd");
    // Asserted rather than expected, so that started[0] below is read only when a timer exists. A
    // null delay must start none.
    ASSERT_EQ(timers.started.size(), GetParam().delay ? 1U : 0U);
    if (GetParam().delay) {
      EXPECT_EQ(timers.started[0]->delay, *GetParam().delay);
    }
  } else {
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), GetParam().error);
    EXPECT_EQ(clipboard.content, "") << "a refused copy reached the clipboard";
    EXPECT_TRUE(timers.started.empty());
  }
}

// Both limits are inclusive: 1000 and 3600000 pass, 999 and 3600001 do not. 18446744073709551615
// is 2^64-1, which fits only an unsigned 64-bit integer, and must still be reported as out of
// range rather than as a wrong type. An absent clearAfterMs is refused although null is accepted,
// so a caller has to ask explicitly for a copy that stays.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CopySecretCommand,
    testing::Values(CommandCase{"Never", R"({"text":"pässwörd","clearAfterMs":null})", std::nullopt, ""},
                    CommandCase{"Shortest", R"({"text":"pässwörd","clearAfterMs":1000})", 1000ms, ""},
                    CommandCase{"Longest", R"({"text":"pässwörd","clearAfterMs":3600000})", 3600000ms, ""},
                    CommandCase{"TooShort",
                                R"({"text":"pässwörd","clearAfterMs":999})",
                                {},
                                refused("clearAfterMs", out_of_range)},
                    CommandCase{"TooLong",
                                R"({"text":"pässwörd","clearAfterMs":3600001})",
                                {},
                                refused("clearAfterMs", out_of_range)},
                    CommandCase{"Negative",
                                R"({"text":"pässwörd","clearAfterMs":-5000})",
                                {},
                                refused("clearAfterMs", out_of_range)},
                    CommandCase{"BeyondSignedRange",
                                R"({"text":"pässwörd","clearAfterMs":18446744073709551615})",
                                {},
                                refused("clearAfterMs", out_of_range)},
                    CommandCase{"Fractional",
                                R"({"text":"pässwörd","clearAfterMs":1500.5})",
                                {},
                                refused("clearAfterMs", wrong_type)},
                    CommandCase{"AsText",
                                R"({"text":"pässwörd","clearAfterMs":"5000"})",
                                {},
                                refused("clearAfterMs", wrong_type)},
                    CommandCase{
                        "DelayMissing",
                        R"({"text":"pässwörd"})",
                        {},
                        refused("clearAfterMs", "command copy_secret missing required key clearAfterMs")},
                    CommandCase{"TextMissing",
                                R"({"clearAfterMs":null})",
                                {},
                                refused("text", "command copy_secret missing required key text")},
                    CommandCase{"TextNotAString",
                                R"({"text":42,"clearAfterMs":null})",
                                {},
                                refused("text", "invalid type: expected a string")}),
    CaseName{});

TEST_F(CopySecretCommand, ClearSecretClipboardClearsOnlyOurCopy) {
  ASSERT_TRUE(run("copy_secret", R"({"text":"pässwörd","clearAfterMs":null})"));
  ASSERT_TRUE(run("clear_secret_clipboard", "{}"));
  EXPECT_EQ(clipboard.content, "");

  // The same calls with another program's copy in between: the fake then no longer counts the
  // content as ours, so its clear() returns early and "notes" stays.
  ASSERT_TRUE(run("copy_secret", R"({"text":"pässwörd","clearAfterMs":null})"));
  clipboard.copy_elsewhere("notes");
  ASSERT_TRUE(run("clear_secret_clipboard", "{}"));
  EXPECT_EQ(clipboard.content, "notes");
}

}  // namespace
