/*
 * Checks a packed resource table against the files it was made from, and the rules that turn a
 * request path into an entry. The table tests inflate entries and compare them with the fixture
 * files on disk. The lookup tests go through resolve(), percent_decode() and finally
 * load_resource(), which joins lookup and inflation.
 */
#include "host/resources.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lockwell {
// Without `extern` a const at namespace scope would have internal linkage and would not refer to
// the table defined elsewhere.
extern const ResourceTable fixture_resources;
}

namespace {

using lockwell::fixture_resources;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string fixture_bytes(const std::string& relative) {
  std::ifstream in(std::filesystem::path(LOCKWELL_TEST_DATA) / "resources" / relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(ResourceTable, EveryPackedFileInflatesToItsOriginalBytes) {
  // Also keeps the loop from passing on an empty table; adding or removing a fixture file means
  // changing this number.
  ASSERT_EQ(fixture_resources.entries().size(), 6U);
  for (const auto& entry : fixture_resources.entries()) {
    auto bytes = lockwell::inflate(entry);
    ASSERT_TRUE(bytes) << entry.path;
    // substr(1) drops the leading slash: joined as "/index.html", the path would count as absolute
    // and replace the fixture folder.
    EXPECT_EQ(*bytes, fixture_bytes(std::string(entry.path.substr(1)))) << entry.path;
  }
}

TEST(ResourceTable, ContentTypesFollowTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-abc123.js", "text/javascript"},
      {"/assets/index-abc123.css", "text/css"},
      {"/logo.png", "image/png"},
  };
  for (const auto& [path, type] : cases) {
    const auto* entry = fixture_resources.find(path);
    ASSERT_NE(entry, nullptr) << path;
    EXPECT_EQ(entry->content_type, type) << path;
  }
}

struct LookupCase {
  const char* request;
  const char* served;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a case as request and
// result.
void PrintTo(const LookupCase& c, std::ostream* out) { *out << '"' << c.request << "\" -> " << c.served; }

class ResourceLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ResourceLookup, ServesTheEntryTheRulesPick) {
  const auto* entry = lockwell::resolve(fixture_resources, GetParam().request);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->path, GetParam().served);
}

// "/about" finds about.html and "/settings" finds the index inside its folder. Paths without an
// entry, such as "/vault", get the root index.html, and so do broken escapes and "/../index.html";
// none of the listed requests ends without an entry.
INSTANTIATE_TEST_SUITE_P(
    Paths, ResourceLookup,
    testing::Values(LookupCase{"/", "/index.html"}, LookupCase{"", "/index.html"},
                    LookupCase{"/index.html", "/index.html"}, LookupCase{"/index.html/", "/index.html"},
                    LookupCase{"/logo%2Epng", "/logo.png"}, LookupCase{"/logo%2epng", "/logo.png"},
                    LookupCase{"/assets/index-abc123.js", "/assets/index-abc123.js"},
                    LookupCase{"/about", "/about.html"}, LookupCase{"/settings", "/settings/index.html"},
                    LookupCase{"/settings/", "/settings/index.html"}, LookupCase{"/vault", "/index.html"},
                    LookupCase{"/view-password/0d9c", "/index.html"},
                    LookupCase{"/favicon.ico", "/index.html"}, LookupCase{"/%", "/index.html"},
                    LookupCase{"/%zz", "/index.html"}, LookupCase{"/../index.html", "/index.html"}));

TEST(ResourceLookup, PercentDecodingKeepsBrokenEscapes) {
  EXPECT_EQ(lockwell::percent_decode("a%20b"), "a b");
  EXPECT_EQ(lockwell::percent_decode("%"), "%");
  EXPECT_EQ(lockwell::percent_decode("%4"), "%4");
  // An invalid escape is passed through whole, and decoding goes on after it without an error.
  EXPECT_EQ(lockwell::percent_decode("%g1x"), "%g1x");
  EXPECT_EQ(lockwell::percent_decode("%E2%82%AC"), "\xE2\x82\xAC");
}

// "/vault" has no entry of its own, so the type and bytes must be those of the index page it falls
// back to.
TEST(ResourceLookup, LoadResourceInflatesWhatItResolves) {
  auto resource = lockwell::load_resource(fixture_resources, "/vault");
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->content_type, "text/html");
  EXPECT_EQ(resource->bytes, fixture_bytes("index.html"));
}

}  // namespace
