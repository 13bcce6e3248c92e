/*
 * Calls OpenerService's open_url with one address at a time and checks both the reply and what
 * reached the launcher. An accepted address is launched once; a refused one gives an error and
 * launches nothing.
 */
#include "host/bridge/opener_service.hpp"

#include <gtest/gtest.h>

namespace {

// Reports success for whatever it is given, so an error in the reply can come only from the
// service's own check.
struct RecordingLauncher : lockwell::UriLauncher {
  std::vector<std::string> launched;
  lockwell::Status launch(const std::string& uri) override {
    launched.push_back(uri);
    return lockwell::ok_status();
  }
};

struct LinkCase {
  const char* url;
  bool opens;
};

class OpenLink : public testing::TestWithParam<LinkCase> {};

TEST_P(OpenLink, OpensOnlyWebMailAndPhoneAddresses) {
  RecordingLauncher launcher;
  lockwell::OpenerService opener(launcher);
  std::optional<lockwell::Result<boost::json::value>> answer;
  // call() returns true for refused addresses too: it says that the operation is known, while the
  // verdict comes through the reply.
  ASSERT_TRUE(opener.call("plugin:opener|open_url", "open_url", {{"url", GetParam().url}},
                          [&](lockwell::Result<boost::json::value> r) { answer.emplace(std::move(r)); }));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->ok(), GetParam().opens) << GetParam().url;
  EXPECT_EQ(launcher.launched.size(), GetParam().opens ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenLink,
    testing::Values(LinkCase{"https://haveibeenpwned.com/Passwords", true},
                    LinkCase{"http://example.org", true}, LinkCase{"HTTPS://EXAMPLE.ORG", true},
                    LinkCase{"mailto:help@example.org", true}, LinkCase{"tel:+4912345", true},
                    LinkCase{"file:///etc/passwd", false}, LinkCase{"/etc/passwd", false},
                    LinkCase{"javascript:alert(1)", false}, LinkCase{"lockwell://localhost/", false},
                    LinkCase{"https:relative", false}, LinkCase{"https://", false},
                    LinkCase{"https://a b", false}, LinkCase{"https://a\nb", false}, LinkCase{"", false},
                    LinkCase{"smb://server/share", false}, LinkCase{"1https://x", false}));

// The error names both the argument and the operation, so the page's author can see which key was
// left out.
TEST(OpenLink, AMissingUrlNamesTheArgument) {
  RecordingLauncher launcher;
  lockwell::OpenerService opener(launcher);
  std::string error;
  opener.call("plugin:opener|open_url", "open_url", {},
              [&](lockwell::Result<boost::json::value> r) { error = r.error(); });
  EXPECT_EQ(error, "invalid args `url` for command `open_url`: command open_url missing required key url");
}

}  // namespace
