/*
 * Tests the breach lookup against a scripted HTTP client, without a network. The fixture calls the
 * service as the bridge would and captures the reply in place, while the client records the URLs
 * and limits it was given. The cases cover a match, a lower-case digest, failed or unreadable
 * answers, digests refused before a request goes out, and an operation the service does not take.
 */
#include "host/breach/breach_service.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/test_support.hpp"

namespace {

using lockwell::HttpClient;
using lockwell::HttpLimits;
using lockwell::HttpResponse;
using lockwell::Result;
using lockwell::breach::BreachService;
using lockwell::testing::CaseName;
using lockwell::testing::PrintTo;

constexpr auto command = "plugin:breach|count";
// SHA-1("password").
constexpr auto digest = "5BAA61E4C9B93F3F0682250B6CF8331B7EE68FD8";
// The digest without its first five characters, 5BAA6: those go into the URL, and these 35 are
// looked up in the reply.
constexpr auto suffix = "1E4C9B93F3F0682250B6CF8331B7EE68FD8";

// Answers every request at once with what the test put in.
struct ScriptedHttp : HttpClient {
  Result<HttpResponse> answer = HttpResponse{200, ""};
  std::vector<std::string> urls;
  std::vector<HttpLimits> limits;
  void get(const std::string& url, HttpLimits given, Done done) override {
    urls.push_back(url);
    limits.push_back(given);
    done(answer);
  }
};

struct Lookup : testing::Test {
  ScriptedHttp http;
  BreachService service{http, "https://range.example"};

  // Relies on ScriptedHttp calling `done` inside get(): the answer must be there when call()
  // returns. A later one would fail the check below and then write to a local that is gone.
  Result<boost::json::value> count(boost::json::object args) {
    std::optional<Result<boost::json::value>> answer;
    EXPECT_TRUE(service.call(command, "count", args,
                             [&](Result<boost::json::value> r) { answer.emplace(std::move(r)); }));
    EXPECT_TRUE(answer) << "no answer";
    return answer ? *answer : lockwell::fail("no answer");
  }
};

TEST_F(Lookup, SendsOnlyThePrefixAndReadsTheCountFromTheRange) {
  // Another entry stands first, so the service has to match the suffix: taking the first line
  // would give 1, not 42.
  http.answer =
      HttpResponse{200, "0018A45C4D1DEF81644B54AB7F969B88D65:1\r\n" + std::string(suffix) + ":42\r\n"};
  const auto result = count({{"digest", digest}});
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->as_uint64(), 42U);
  EXPECT_EQ(http.urls, std::vector<std::string>{"https://range.example/range/5BAA6"});
  ASSERT_EQ(http.limits.size(), 1U);
  // Only lower bounds, so the limits can be tuned without touching the test; a zero timeout or a
  // body limit under 65536 fails.
  EXPECT_GT(http.limits[0].timeout.count(), 0);
  EXPECT_GE(http.limits[0].max_body, 64U * 1024);
}

TEST_F(Lookup, TakesALowerCaseDigestAsTheSame) {
  http.answer = HttpResponse{200, std::string(suffix) + ":3\r\n"};
  // The reply lists the suffix in upper case, so the digest must be folded for the match as well
  // as for the URL, where 5baa6 becomes 5BAA6.
  const auto result = count({{"digest", "5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8"}});
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->as_uint64(), 3U);
  EXPECT_EQ(http.urls, std::vector<std::string>{"https://range.example/range/5BAA6"});
}

struct FailureCase {
  const char* name;
  Result<HttpResponse> answer;
  const char* error;
};

class LookupFailure : public Lookup, public testing::WithParamInterface<FailureCase> {};

TEST_P(LookupFailure, IsAnErrorThatNamesTheCauseButNotTheDigest) {
  http.answer = GetParam().answer;
  const auto result = count({{"digest", digest}});
  ASSERT_FALSE(result);
  // Compared whole, so a digest, or part of one, slipping into the message would fail here.
  EXPECT_EQ(result.error(), GetParam().error);
}

// NotFound carries a line that matches the digest, so reading the body before checking the status
// would wrongly report 5. ProxyPage is the reverse: a 200 whose body is no range list must not
// pass for a count of zero.
INSTANTIATE_TEST_SUITE_P(
    Failures, LookupFailure,
    testing::Values(FailureCase{"Unreachable", lockwell::fail("Connection refused"),
                                "The breach service could not be reached: Connection refused"},
                    FailureCase{"NotFound", HttpResponse{404, std::string(suffix) + ":5\r\n"},
                                "The breach service answered 404"},
                    FailureCase{"TooManyRequests", HttpResponse{429, ""}, "The breach service answered 429"},
                    FailureCase{"Redirect", HttpResponse{302, ""}, "The breach service answered 302"},
                    FailureCase{"ProxyPage", HttpResponse{200, "<html>Sign in</html>"},
                                "The breach service's answer is unreadable: the reply is not a range list"}),
    CaseName());

struct ArgumentCase {
  const char* name;
  boost::json::object args;
};

class BadDigest : public Lookup, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(BadDigest, IsRefusedWithoutARequest) {
  const auto result = count(GetParam().args);
  ASSERT_FALSE(result);
  // Looser than the failure cases: the message has to mention the digest, but its wording is free.
  EXPECT_NE(result.error().find("digest"), std::string::npos) << result.error();
  EXPECT_TRUE(http.urls.empty());
}

// TooShort holds all five characters the URL needs and is refused still. TooLong is one over, at
// 41, and NotHex has the right 40 with only its first character wrong.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadDigest,
    testing::Values(ArgumentCase{"Missing", {}}, ArgumentCase{"NotAText", {{"digest", 5}}},
                    ArgumentCase{"TooShort", {{"digest", "5BAA6"}}},
                    ArgumentCase{"TooLong", {{"digest", std::string(digest) + "0"}}},
                    // Would change the address the request goes to.
                    ArgumentCase{"PathInside", {{"digest", "5BA/../1E4C9B93F3F0682250B6CF8331B7EE68FD8"}}},
                    ArgumentCase{"NotHex", {{"digest", "ZBAA61E4C9B93F3F0682250B6CF8331B7EE68FD8"}}}),
    CaseName());

TEST_F(Lookup, LeavesOtherOperationsToTheDispatcher) {
  bool answered = false;
  // The digest is valid, so the operation's name alone decides. False means not taken, and the
  // callback must then stay unused, or the call could be answered twice.
  EXPECT_FALSE(service.call("plugin:breach|range", "range", {{"digest", digest}},
                            [&](Result<boost::json::value>) { answered = true; }));
  EXPECT_FALSE(answered);
}

}  // namespace
