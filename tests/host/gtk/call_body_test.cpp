#include "host/platform/gtk/call_body.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/platform/gtk/gobject_ptr.hpp"
#include "store/test_support.hpp"

namespace {

using lockwell::gtk::GObjectPtr;
using lockwell::gtk::read_call_body;
using lockwell::testing::CaseName;
using lockwell::testing::PrintTo;

// A body as WebKit hands it over: a memory stream made of several pieces.
GObjectPtr<GInputStream> body_of(const std::vector<std::string>& pieces) {
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new());
  for (const auto& piece : pieces) {
    GBytes* bytes = g_bytes_new(piece.data(), piece.size());
    g_memory_input_stream_add_bytes(G_MEMORY_INPUT_STREAM(stream.get()), bytes);
    g_bytes_unref(bytes);
  }
  return stream;
}

struct BodyCase {
  const char* name;
  std::vector<std::string> pieces;
};

class CallBody : public testing::TestWithParam<BodyCase> {};

TEST_P(CallBody, ReadsEveryByteInOrder) {
  std::string whole;
  for (const auto& piece : GetParam().pieces) whole += piece;
  // Whatever length was expected: shorter, the same, longer.
  for (const std::size_t expected : {std::size_t{0}, whole.size(), 2 * whole.size() + 100}) {
    auto body = body_of(GetParam().pieces);
    EXPECT_EQ(read_call_body(body.get(), whole.size(), expected), whole) << "expected " << expected;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CallBody,
    testing::Values(BodyCase{"Empty", {}}, BodyCase{"Small", {R"({"key":"k","cmd":"x"})"}},
                    // Bytes outside ASCII and a NUL pass untouched; the JSON parser judges them.
                    BodyCase{"RawBytes", {std::string("\xc3\xa9\0\xff", 4)}},
                    BodyCase{"LargerThanOneRead",
                             {std::string(3 * 1024 * 1024 + 5, 'A'), std::string(7, 'b')}}),
    CaseName());

TEST(CallBodyLimit, RefusesABodyLargerThanTheLimit) {
  auto body = body_of({std::string(1000, 'x')});
  EXPECT_EQ(read_call_body(body.get(), 999, 1000), std::nullopt);
}

TEST(CallBodyLimit, RefusesAStreamThatFails) {
  // Closed streams fail every read.
  auto body = body_of({"abc"});
  ASSERT_TRUE(g_input_stream_close(body.get(), nullptr, nullptr));
  EXPECT_EQ(read_call_body(body.get(), 100, 100), std::nullopt);
}

}  // namespace
