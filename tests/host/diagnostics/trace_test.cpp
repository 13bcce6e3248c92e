/*
 * Checks the trace log through its whole life in one sequence: silent before the start, still off
 * after a failed start, then one line per mark with a time stamp, a label and an optional figure.
 */
#include "host/diagnostics/trace.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::testing::TempDir;

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One test: the log is process-wide and, once started, stays on.
TEST(Trace, WritesNothingUntilStartedThenOneStampedLinePerMark) {
  TempDir dir;
  namespace trace = lockwell::trace;
  trace::mark("before");
  EXPECT_FALSE(trace::enabled());
  // A start that cannot open its file must report this and leave tracing off.
  EXPECT_FALSE(trace::start(dir / "missing-folder" / "trace.log"));
  EXPECT_FALSE(trace::enabled());

  const auto file = dir / "trace.log";
  const auto now_ms = [] {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  const double from = now_ms();
  ASSERT_TRUE(trace::start(file));
  trace::mark("load-issued");
  trace::mark("main-busy", 12.5);
  const double to = now_ms();

  std::istringstream lines(read_all(file));
  double at = 0;
  std::string label;
  lines >> at >> label;
  // Being the first label, this also shows that the earlier "before" mark was not kept and written
  // later.
  EXPECT_EQ(label, "load-issued");
  // One millisecond of slack on either side allows for rounding in the written stamp.
  EXPECT_GE(at, from - 1);
  EXPECT_LE(at, to + 1);
  std::string figure;
  lines >> at >> label >> figure;
  EXPECT_EQ(label, "main-busy");
  EXPECT_EQ(figure, "12.500");
  // A final newline leaves eof unset until another read is tried; a further line would yield a
  // word and fail the check.
  EXPECT_TRUE(lines.eof() || (lines >> label, lines.eof()));
}

}  // namespace
