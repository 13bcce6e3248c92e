/*
 * Two tables of raw header values, each paired with the verdict it must get, are fed straight to
 * the Content-Type and Host predicates, so no request or socket is involved. A row becomes a test
 * case of its own, and the value is streamed into the failure text to show which row went wrong.
 */
#include "host/sync/header_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using lockwell::sync::is_direct_host;
using lockwell::sync::is_json_content_type;

struct Verdict {
  std::string value;
  bool accepted;
};

class ContentType : public ::testing::TestWithParam<Verdict> {};

TEST_P(ContentType, AcceptsJsonMediaTypesOnly) {
  EXPECT_EQ(is_json_content_type(GetParam().value), GetParam().accepted) << GetParam().value;
}

// The last row passes its length because the text holds a NUL: 16 characters of "application/json"
// plus the NUL make 17. Built from the bare literal, the string would end at the NUL and equal the
// accepted first row.
INSTANTIATE_TEST_SUITE_P(
    Values, ContentType,
    ::testing::Values(
        Verdict{"application/json", true}, Verdict{"Application/JSON", true},
        Verdict{"application/json; charset=utf-8", true}, Verdict{"application/json;charset=UTF-8", true},
        Verdict{"application/vnd.api+json", true}, Verdict{"application/ld+json; profile=x", true},
        Verdict{"application/json\t; charset=utf-8", true}, Verdict{"", false}, Verdict{"text/plain", false},
        Verdict{"text/json", false}, Verdict{"application/xml", false}, Verdict{"application/+json", false},
        Verdict{"application/jsonx", false}, Verdict{"application/json-patch", false},
        Verdict{"application", false}, Verdict{"application/", false},
        Verdict{"application/json garbage", false}, Verdict{"multipart/vnd+json", false},
        // Not visible ASCII.
        Verdict{"application/json; charset=\xC3\xA9", false},
        Verdict{std::string("application/json\0", 17), false}));

class Host : public ::testing::TestWithParam<Verdict> {};

TEST_P(Host, AcceptsIpLiteralsAndLocalhostOnly) {
  EXPECT_EQ(is_direct_host(GetParam().value), GetParam().accepted) << GetParam().value;
}

// Several refused rows start with an accepted host, such as 192.168.1.20.nip.io, so matching a
// prefix is not enough. A colon must be followed by a whole port number no greater than 65535,
// which rules out an empty port, 99999 and 80x. IPv6 literals count only inside brackets.
INSTANTIATE_TEST_SUITE_P(
    Values, Host,
    ::testing::Values(Verdict{"192.168.1.20:8080", true}, Verdict{"192.168.1.20", true},
                      Verdict{"127.0.0.1:8080", true}, Verdict{"localhost", true},
                      Verdict{"LocalHost:8080", true}, Verdict{"[::1]:8080", true},
                      Verdict{"[fe80::1]", true}, Verdict{"", false}, Verdict{"evil.example", false},
                      Verdict{"evil.example:8080", false}, Verdict{"192.168.1.20.nip.io:8080", false},
                      Verdict{"localhost.evil.example", false}, Verdict{"192.168.1.20:", false},
                      Verdict{"192.168.1.20:99999", false}, Verdict{"192.168.1.20:80x", false},
                      Verdict{"1.2.3", false}, Verdict{"::1", false}, Verdict{"[::1", false},
                      Verdict{"[::1]x", false}, Verdict{"[evil.example]:8080", false}));

}  // namespace
