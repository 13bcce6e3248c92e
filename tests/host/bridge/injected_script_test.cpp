/*
 * Checks that injected_script puts the run key into the script exactly once, as a complete quoted
 * string, and throws for a key of any other form.
 */
#include "host/bridge/injected_script.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/bridge/bridge_message.hpp"

namespace {

TEST(InjectedScript, CarriesTheRunKeyInOnePlaceAsAStringLiteral) {
  const auto key = lockwell::make_run_key();
  const auto script = lockwell::injected_script(key);
  const auto at = script.find(key);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(script.find(key, at + 1), std::string::npos);
  EXPECT_EQ(script[at - 1], '"');
  EXPECT_EQ(script[at + key.size()], '"');
  EXPECT_NE(script.find("\"__lockwell\""), std::string::npos) << "the script defines the bridge";
}

// The key goes inside a string literal of the script: anything but hex could end it.
TEST(InjectedScript, RefusesAKeyThatIsNotSixtyFourLowercaseHexDigits) {
  // The first three keys have the wrong length: 0, 63 and 65. The others are exactly 64 characters
  // long, so only a check of each character, including the final null, can refuse them.
  const std::string hex(64, 'a');
  for (const auto& key : {std::string(), hex.substr(1), hex + "a", std::string(64, 'A'), std::string(64, 'g'),
                          hex.substr(1) + "\"", hex.substr(2) + "\";", std::string(63, 'a') + '\0'}) {
    EXPECT_THROW(lockwell::injected_script(key), std::invalid_argument) << key;
  }
}

}  // namespace
