// Who may sync, without sockets: the page's visits and answers against devices' syncs.
#include "host/sync/sync_consent.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/json/parse.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recording_sink.hpp"

namespace {

using namespace std::chrono_literals;
using lockwell::sync::SyncConsent;
using Decision = SyncConsent::Decision;

// Long enough that no question lapses during a test that is not about time.
constexpr auto patience = std::chrono::milliseconds(std::chrono::minutes(1));

class Consent : public ::testing::Test {
 protected:
  // What one sync has been told so far; nothing while it is held.
  using Told = std::shared_ptr<std::optional<Decision>>;

  Told ask(const char* peer, std::chrono::milliseconds wait = patience) {
    // Shared between the handler and the test, so a decision delivered after the test has dropped
    // its copy still has somewhere to go.
    auto told = std::make_shared<std::optional<Decision>>();
    consent.ask(boost::asio::ip::make_address(peer), io.get_executor(), wait,
                [told](Decision decision) { *told = decision; });
    // Checked before anything is delivered: even a sync that may go ahead at once must hear of it
    // through the io_context, never from inside the call.
    EXPECT_FALSE(told->has_value()) << "decided from within ask()";
    deliver();
    return told;
  }

  // Answers the latest question, and delivers the decision before returning so that the caller can
  // look at it straight away. A failed ASSERT leaves only this helper, not the test.
  void answer(bool allow) {
    ASSERT_FALSE(questions().empty());
    ASSERT_TRUE(consent.answer(questions().back().at("request").to_number<std::uint64_t>(), allow).ok());
    deliver();
  }

  // Runs the decisions posted so far.
  void deliver() {
    // Needed before each poll, since a context that ran out of work in the last one stays stopped.
    // poll() does not wait for timers, so a held sync stays held.
    io.restart();
    io.poll();
  }

  std::vector<boost::json::object> questions() const {
    std::vector<boost::json::object> asked;
    for (const auto& event : events.events()) {
      // Every event counts as a question, so each test that looks at the questions also checks
      // that nothing else was sent to the page.
      EXPECT_EQ(event.name, "sync-approval-requested");
      asked.push_back(event.payload.as_object());
    }
    return asked;
  }

  // Before the consent, which cancels its timer on it when it goes.
  boost::asio::io_context io;
  // Declared before the consent, which keeps referring to it.
  lockwell::testing::RecordingSink events;
  SyncConsent consent{events};
};

// A script of what the page and the devices do, in order; the page answers the latest question.
struct Step {
  enum { begin_visit, end_visit, ask, allow, deny } action;
  // Set for `ask` only; the other actions do not look at it.
  const char* peer = nullptr;
};

struct Script {
  const char* name;
  std::vector<Step> steps;
  // What each ask of the script has been told at its end, in order; nullopt: still held.
  std::vector<std::optional<Decision>> told;
  // Questions the page received, which can be fewer than the asks: devices already allowed, turned
  // away or waiting on an open question add none.
  std::size_t questions;
};

void PrintTo(const Script& row, std::ostream* out) { *out << row.name; }

class ConsentScript : public Consent, public ::testing::WithParamInterface<Script> {};

TEST_P(ConsentScript, TellsEachSyncWhatTheUserDecided) {
  std::vector<Told> told;
  for (const auto& step : GetParam().steps) {
    switch (step.action) {
      case Step::begin_visit:
        consent.begin_visit();
        break;
      case Step::end_visit:
        consent.end_visit();
        break;
      case Step::ask:
        told.push_back(ask(step.peer));
        break;
      case Step::allow:
      case Step::deny:
        answer(step.action == Step::allow);
        break;
    }
  }
  // Beginning or ending a visit can decide waiting syncs, and those steps deliver nothing
  // themselves, so a script that finishes with one needs this.
  deliver();
  // Must hold before the loop, which uses the same index for both lists.
  ASSERT_EQ(told.size(), GetParam().told.size());
  for (std::size_t i = 0; i < told.size(); ++i) EXPECT_EQ(*told[i], GetParam().told[i]) << "ask " << i;
  EXPECT_EQ(questions().size(), GetParam().questions);
}

constexpr Step begin{Step::begin_visit};
constexpr Step end{Step::end_visit};
constexpr Step allow{Step::allow};
constexpr Step deny{Step::deny};
constexpr Step phone{Step::ask, "192.168.1.30"};
constexpr Step other{Step::ask, "192.168.1.31"};
// The IPv4-mapped IPv6 form of the address `phone` has, as a socket serving both families would
// report it.
constexpr Step phone_as_ipv6{Step::ask, "::ffff:192.168.1.30"};
constexpr auto go = Decision::go_ahead;
constexpr auto no = Decision::not_allowed;
constexpr auto busy = Decision::another_device_waiting;
// Left empty on purpose: no decision means that the sync is still waiting.
constexpr std::optional<Decision> held;

// In BeginningAgainDeniesWhatTheOldVisitHeld, the first ask opens one question and is held, the
// second begin denies it, and the next ask opens another question and stays held: one `no`, one
// `held`, two questions. Where an allowed device asks again, it gets `go` and the number of
// questions stays the same.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ConsentScript,
    ::testing::Values(
        Script{"OutsideAVisitNobodyIsAsked", {phone, other}, {go, go}, 0},
        Script{"HeldUntilTheUserAnswers", {begin, phone}, {held}, 1},
        Script{"Allowed", {begin, phone, allow}, {go}, 1}, Script{"Denied", {begin, phone, deny}, {no}, 1},
        Script{"AnAllowedDeviceIsNotAskedAgain", {begin, phone, allow, phone}, {go, go}, 1},
        Script{"ADeniedDeviceIsAskedAgain", {begin, phone, deny, phone}, {no, held}, 2},
        Script{"TheSameDeviceWaitsForTheSameAnswer", {begin, phone, phone, allow}, {go, go}, 1},
        Script{"BothWaitersAreDenied", {begin, phone, phone, deny}, {no, no}, 1},
        Script{"AnotherDeviceIsTurnedAwayWhileAsking", {begin, phone, other}, {held, busy}, 1},
        Script{"AnotherDeviceIsAskedOnceTheQuestionCloses", {begin, phone, deny, other}, {no, held}, 2},
        Script{"AnAllowedDeviceGoesOnWhileAnotherIsAsked",
               {begin, phone, allow, other, phone},
               {go, held, go},
               2},
        Script{"EndingTheVisitDeniesEveryWaiter", {begin, phone, phone, end}, {no, no}, 1},
        Script{"AfterTheVisitNobodyIsAsked", {begin, phone, end, other}, {no, go}, 1},
        Script{"ANewVisitForgetsWhoWasAllowed", {begin, phone, allow, end, begin, phone}, {go, held}, 2},
        Script{"BeginningAgainDeniesWhatTheOldVisitHeld", {begin, phone, begin, phone}, {no, held}, 2},
        Script{"AnIpv4MappedAddressIsTheSameDevice", {begin, phone_as_ipv6, allow, phone}, {go, go}, 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Consent, AQuestionNamesTheDeviceByItsIpv4AddressAndSaysWhetherItIsThisComputer) {
  consent.begin_visit();
  ask("::ffff:192.168.1.30");
  // Closes the first question; while it was open, the second device would be turned away and no
  // question would name it.
  answer(false);
  ask("127.0.0.2");
  const auto asked = questions();
  ASSERT_EQ(asked.size(), 2U);
  EXPECT_EQ(asked[0].at("address"), "192.168.1.30");
  EXPECT_EQ(asked[0].at("loopback"), false);
  EXPECT_EQ(asked[1].at("address"), "127.0.0.2");
  EXPECT_EQ(asked[1].at("loopback"), true);
  EXPECT_EQ(asked[0].size(), 3U) << "request, address and loopback only";
}

TEST_F(Consent, QuestionNumbersAreNeverReusedAcrossVisits) {
  std::vector<std::uint64_t> numbers;
  for (int visit = 0; visit < 3; ++visit) {
    consent.begin_visit();
    ask("192.168.1.30");
    // Ends each visit with its question still open, so the next visit starts after one that was
    // never answered.
    consent.end_visit();
  }
  for (const auto& question : questions())
    numbers.push_back(question.at("request").to_number<std::uint64_t>());
  ASSERT_EQ(numbers.size(), 3U);
  // Numbers have to rise from visit to visit, so an answer meant for an old question cannot match
  // a newer one.
  EXPECT_LT(numbers[0], numbers[1]);
  EXPECT_LT(numbers[1], numbers[2]);
}

TEST_F(Consent, AnAnswerToNoOpenQuestionIsAnErrorAndChangesNothing) {
  consent.begin_visit();
  const auto first = ask("192.168.1.30");
  answer(false);
  const auto second = ask("192.168.1.30");
  const auto open = questions().back().at("request").to_number<std::uint64_t>();
  const auto answered = questions().front().at("request").to_number<std::uint64_t>();
  // A question already closed, a number not yet given out, and zero. In a new consent these are 1,
  // 3 and 0, while question 2 is open.
  for (const auto number : {answered, open + 1, std::uint64_t{0}}) {
    const auto result = consent.answer(number, true);
    ASSERT_FALSE(result.ok()) << number;
    EXPECT_EQ(result.error(), "No sync request is waiting with that number");
  }
  deliver();
  EXPECT_EQ(*first, Decision::not_allowed);
  EXPECT_FALSE(second->has_value()) << "the open question is still open";
  // The right number still works after three wrong ones, so the failures did not use the question
  // up.
  EXPECT_TRUE(consent.answer(open, true).ok());
}

TEST_F(Consent, AnUnansweredQuestionIsDeniedInTimeAndCannotBeAnsweredLate) {
  consent.begin_visit();
  // The wait applies to this one ask. The poll inside the helper does not wait for it, so the
  // timer is left for the run below.
  const auto told = ask("192.168.1.30", 50ms);
  io.restart();
  io.run_for(2s);  // returns as soon as the timer and the decision it posts are done
  EXPECT_EQ(*told, Decision::not_allowed);
  const auto late = consent.answer(questions().front().at("request").to_number<std::uint64_t>(), true);
  EXPECT_FALSE(late.ok());
  // Had the late answer counted, the device would now be allowed and go ahead at once; being held
  // shows that it is asked anew.
  EXPECT_FALSE(ask("192.168.1.30")->has_value()) << "the late answer allowed nobody";
}

}  // namespace
