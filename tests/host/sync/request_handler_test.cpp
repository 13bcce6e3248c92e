// Request handling without sockets: which rule answers first, and what an accepted sync does.
#include "host/sync/request_handler.hpp"

#include <gtest/gtest.h>

#include <boost/beast/http/error.hpp>
#include <boost/json/parse.hpp>

#include <sstream>

#include "host/sync/json_body.hpp"
#include "page_payload.hpp"
#include "recording_sink.hpp"

namespace {

namespace http = boost::beast::http;
using lockwell::sync::Request;
using lockwell::sync::Response;

// Builds an HTTP/1.1 request with an acceptable Host. The body has to be in place before
// prepare_payload, which derives Content-Length from it; a POST with no body gets a length of 0.
// The helpers below change the finished request afterwards, so they can make its headers disagree
// with its body.
Request request(http::verb method, std::string_view target,
                std::initializer_list<std::pair<http::field, const char*>> headers, std::string body = {}) {
  Request r{method, target, 11};
  r.set(http::field::host, "192.168.1.20:8080");
  for (const auto& [name, value] : headers) r.set(name, value);
  r.body() = std::move(body);
  r.prepare_payload();
  return r;
}

struct Precedence {
  const char* name;
  Request request;
  http::status status;
};

void PrintTo(const Precedence& row, std::ostream* out) { *out << row.name; }

class RulePrecedence : public ::testing::TestWithParam<Precedence> {};

// A returned response means the headers alone settled the request; an empty optional means the
// body is needed.
TEST_P(RulePrecedence, DecidesBeforeTheBodyIsRead) {
  const auto response = lockwell::sync::answer_before_body(GetParam().request);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->result(), GetParam().status);
}

// Replaces existing fields of that name, so a Content-Length set here overrides the computed one
// without a body of that size having to exist.
Request with_field(Request r, http::field name, const char* value) {
  r.set(name, value);
  return r;
}

// Content-Length is removed first, so the codings are judged by themselves and not for appearing
// together with a length.
Request with_transfer_encoding(Request r, const char* codings) {
  r.erase(http::field::content_length);
  r.set(http::field::transfer_encoding, codings);
  return r;
}

// Unlike set, insert keeps the field already there, which is how a request comes to have two Host
// headers.
Request with_extra_field(Request r, http::field name, const char* value) {
  r.insert(name, value);
  return r;
}

// The pair decays the literal to const char*, matching the element type that request() takes.
const auto json = std::pair{http::field::content_type, "application/json"};

// Many rows break two rules at once, and the expected status shows which is checked first:
// text/plain with a length of 2097153 gives 415, not 413. That length is one byte over the limit
// of 2097152. In TransferEncodingWithLength the body "[]" has already produced a Content-Length of
// 2, so adding chunked leaves both headers present.
INSTANTIATE_TEST_SUITE_P(
    Requests, RulePrecedence,
    ::testing::Values(
        // The host check comes before the preflight answer and before any route.
        Precedence{
            "ForeignHostBeforeOptions",
            with_field(request(http::verb::options, "/sync", {}), http::field::host, "evil.example:8080"),
            http::status::misdirected_request},
        Precedence{"ForeignHostBeforeNotFound",
                   with_field(request(http::verb::get, "/", {}), http::field::host, "evil.example"),
                   http::status::misdirected_request},
        Precedence{"TwoHostHeaders",
                   with_extra_field(request(http::verb::get, "/ping", {}), http::field::host, "x"),
                   http::status::misdirected_request},
        Precedence{"OptionsOnUnknownPath", request(http::verb::options, "/nowhere", {}), http::status::ok},
        Precedence{"MethodBeforeContentType",
                   request(http::verb::get, "/sync", {{http::field::content_type, "text/plain"}}),
                   http::status::method_not_allowed},
        Precedence{"ContentTypeBeforeLength",
                   with_field(request(http::verb::post, "/sync", {{http::field::content_type, "text/plain"}}),
                              http::field::content_length, "2097153"),
                   http::status::unsupported_media_type},
        Precedence{
            "DeclaredLengthOverLimit",
            with_field(request(http::verb::post, "/sync", {json}), http::field::content_length, "2097153"),
            http::status::payload_too_large},
        Precedence{"TransferEncodingWithoutFinalChunked",
                   with_transfer_encoding(request(http::verb::post, "/sync", {json}), "chunked, gzip"),
                   http::status::bad_request},
        Precedence{"TransferEncodingWithLength",
                   with_field(request(http::verb::post, "/sync", {json}, "[]"),
                              http::field::transfer_encoding, "chunked"),
                   http::status::bad_request},
        Precedence{"QueryIgnoredForRouting", request(http::verb::post, "/ping?x=1", {}),
                   http::status::method_not_allowed}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RuleOrder, ASyncPassingEveryHeaderCheckNeedsItsBody) {
  EXPECT_FALSE(
      lockwell::sync::answer_before_body(request(http::verb::post, "/sync", {json}, "[]")).has_value());
  // A declared length of exactly 2097152 is still allowed. The request carries no such body, since
  // only the header is looked at here.
  EXPECT_FALSE(lockwell::sync::answer_before_body(with_field(request(http::verb::post, "/sync", {json}),
                                                             http::field::content_length, "2097152"))
                   .has_value());
}

TEST(BodyFailure, OverTheLimitIs413AndAnyOtherCauseIs400) {
  const auto post = request(http::verb::post, "/sync", {json});
  const auto too_large = lockwell::sync::answer_body_failure(post, http::error::body_limit);
  EXPECT_EQ(too_large.result(), http::status::payload_too_large);
  EXPECT_EQ(*too_large.body(), "Failed to buffer the request body: length limit exceeded");
  const auto broken = lockwell::sync::answer_body_failure(post, http::error::bad_chunk);
  EXPECT_EQ(broken.result(), http::status::bad_request);
  // The expected text takes Boost's own message for the error, so the test does not depend on its
  // wording.
  EXPECT_EQ(*broken.body(), "Failed to buffer the request body: " +
                                boost::beast::error_code(http::error::bad_chunk).message());
  EXPECT_EQ(broken[http::field::content_type], "text/plain; charset=utf-8");
  EXPECT_EQ(broken[http::field::access_control_allow_origin], "*");
}

// Runs accepted syncs against a real vault and notice printer, with the events and the printed
// text captured. Members are initialized in declaration order, so the stream must come before the
// printer, and the vault, sink and printer before the targets made from them. GoogleTest builds a
// new fixture for each test, so nothing carries over.
class AcceptedSync : public ::testing::Test {
 protected:
  lockwell::sync::SharedVault vault;
  lockwell::testing::RecordingSink events;
  std::ostringstream out;
  lockwell::sync::NoticePrinter notices{out};
  lockwell::sync::SyncTargets targets{vault, events, notices};

  // A sync that may go on, as the session handles it once its body is read.
  Response sync(std::string body) {
    const auto post = request(http::verb::post, "/sync", {json}, std::move(body));
    // Parsing comes first and a failure returns at once, so a bad body never gets as far as the
    // targets.
    auto payload = lockwell::sync::parse_json_body(post.body());
    if (!payload) return lockwell::sync::answer_unparsable_body(post, payload.error());
    return lockwell::sync::accept_sync(post, std::move(*payload), targets);
  }
};

// The vault is seeded with keys in the order updated_at, id, name, and the reply must list them as
// id, name, updated_at. The item sent in the body goes to the page as an event and does not show
// up in the reply's desktop_items.
TEST_F(AcceptedSync, RepliesWithTheSeededVaultSortedAndHandsTheBodyToThePage) {
  vault.replace(boost::json::parse(R"([{"updated_at":1700000000123,"id":"a","name":"Mail"}])"));
  const auto body = R"({"items":[{"id":"b","type":"card"}]})";
  const auto response = sync(body);

  EXPECT_EQ(response.result(), http::status::ok);
  EXPECT_EQ(response[http::field::content_type], "application/json");
  EXPECT_EQ(*response.body(), R"({"desktop_items":[{"id":"a","name":"Mail","updated_at":1700000000123}],)"
                              R"("message":"Data transferred securely.","status":"success"})");
  const auto emitted = events.events();
  ASSERT_EQ(emitted.size(), 1U);
  EXPECT_EQ(emitted[0].name, "vault-sync-received");
  EXPECT_EQ(emitted[0].payload, boost::json::parse(body));
  EXPECT_EQ(out.str(), "Received sync payload from mobile!\n");
}

TEST_F(AcceptedSync, BadJsonIsRefusedWithPositionAndTouchesNothing) {
  const auto response = sync("{\"items\": [}");
  EXPECT_EQ(response.result(), http::status::bad_request);
  // In the body the opening brace is column 1, the key fills 2 to 8, and the colon, space and
  // bracket take 9 to 11, so the stray brace is at 12.
  EXPECT_EQ(*response.body(), "Failed to parse the request body as JSON: syntax error at line 1 column 12");
  EXPECT_TRUE(events.events().empty());
  EXPECT_EQ(out.str(), "");
}

// A value the host accepts reaches the page as text it parses to the same value; anything else
// is refused before it is printed or emitted.
struct MemberCase {
  const char* value;  // an item member, as JSON text
  bool accepted;
};

void PrintTo(const MemberCase& row, std::ostream* out) { *out << row.value; }

// The parameter interface is added by itself because TestWithParam would bring in a second Test
// base beside the fixture's.
class ValueReachingThePage : public AcceptedSync, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(ValueReachingThePage, ParsesThereToTheSameValueOrIsRefused) {
  // The value is pasted in as JSON text, so its spelling, such as 1E+2 or -0.0, reaches the parser
  // unchanged.
  const auto body = std::string(R"({"items":[{"id":"x","updated_at":)") + GetParam().value + "}]}";
  const auto response = sync(body);
  const auto emitted = events.events();
  if (!GetParam().accepted) {
    EXPECT_EQ(response.result(), http::status::bad_request);
    EXPECT_TRUE(response.body()->starts_with("Failed to parse the request body as JSON: "))
        << *response.body();
    // A refusal must leave no trace: neither an event nor a printed notice.
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(out.str(), "");
    return;
  }
  ASSERT_EQ(response.result(), http::status::ok) << *response.body();
  ASSERT_EQ(emitted.size(), 1U);
  // Two separate checks: the host read the value as Boost does, and the text delivered to the page
  // reads back as that value.
  EXPECT_EQ(emitted[0].payload, boost::json::parse(body));
  EXPECT_TRUE(lockwell::testing::reaches_page_intact(emitted[0].payload));
}

INSTANTIATE_TEST_SUITE_P(
    Members, ValueReachingThePage,
    ::testing::Values(MemberCase{"1e308", true}, MemberCase{"-1.7976931348623157e308", true},
                      MemberCase{"5e-324", true},
                      // Below the smallest double: read as zero, which loses nothing a timestamp has.
                      MemberCase{"1e-400", true}, MemberCase{"-1e-400", true}, MemberCase{"-0", true},
                      MemberCase{"-0.0", true}, MemberCase{"1E+2", true},
                      // Integers past 64 bits are read as the nearest double.
                      MemberCase{"18446744073709551616", true}, MemberCase{"-9223372036854775809", true},
                      MemberCase{"123456789012345678901234567890123456789", true},
                      MemberCase{R"("\u00e9\ud83d\ude00\u2028\u2029\u0000\\\"")", true},
                      MemberCase{"\"\xC3\xA9\xE2\x98\x83\"", true}, MemberCase{R"({"__proto__":{}})", true},
                      MemberCase{"1e999", false}, MemberCase{"-1e400", false},
                      MemberCase{"1.797693134862316e308", false}, MemberCase{"[0,[1e400]]", false},
                      // Lone surrogates have no UTF-8 form, so the parser refuses them.
                      MemberCase{R"("\ud800")", false}, MemberCase{R"("\udc00")", false}));

}  // namespace
