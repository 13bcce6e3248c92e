/*
 * Tests the Argon2 command from the outside: JSON arguments go in through the dispatcher, the
 * service checks them and derives on a worker pool, and the key comes back as Base64. The
 * fixture's derive turns that callback into a plain return value by waiting on a promise. Tables
 * compare keys with those of the reference tool and try each argument at or beyond its bounds; the
 * last test calls the dispatcher directly to show that the caller is not held up.
 */
#include "host/kdf/kdf_service.hpp"

#include <gtest/gtest.h>

#include <boost/asio/post.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <future>
#include <string>
#include <thread>

#include "host/bridge/dispatcher.hpp"
#include "store/test_support.hpp"

namespace {

using lockwell::Result;
using lockwell::testing::CaseName;
using lockwell::testing::PrintTo;
namespace json = boost::json;

// The pool is declared before the service that is built on it, and the dispatcher after the host
// commands it takes, so this order has to stay.
class KdfCommand : public testing::Test {
 protected:
  // The name given here is the part between "plugin:" and the bar in the command the tests send.
  KdfCommand() { dispatcher.add_service("kdf", service); }

  // Calls "plugin:kdf|argon2" as the page does, through the dispatcher and its permission set,
  // and waits for the answer.
  Result<json::value> derive(std::string_view args) {
    // The callback refers to this local and may run on a worker thread. Waiting for the future
    // below keeps the promise alive until the answer has been set.
    std::promise<Result<json::value>> answer;
    dispatcher.dispatch({"plugin:kdf|argon2", json::parse(args).as_object()},
                        [&](Result<json::value> result) { answer.set_value(std::move(result)); });
    return answer.get_future().get();
  }

  lockwell::WorkerPool pool{1};
  lockwell::kdf::KdfService service{pool};
  lockwell::HostCommands host_commands;
  lockwell::Dispatcher dispatcher{host_commands, "main"};
};

struct DerivationCase {
  const char* name;
  const char* args;
  const char* key;
};

class KdfDerivation : public KdfCommand, public testing::WithParamInterface<DerivationCase> {};

TEST_P(KdfDerivation, AnswersTheKeyTheReferenceToolComputes) {
  const auto key = derive(GetParam().args);
  ASSERT_TRUE(key) << key.error();
  // The Base64 is padded, so a key of 32 bytes is compared as 44 characters.
  EXPECT_EQ(key->as_string(), GetParam().key);
}

// Each key is the reference implementation's command-line tool's raw output for the same
// parameters, turned into Base64, e.g. for the first:
//   printf '%s' 'correct horse battery staple' | argon2 lockwell-salt-16 -id -k 8192 -t 2 -p 2 -l 32 -r
INSTANTIATE_TEST_SUITE_P(
    InRange, KdfDerivation,
    testing::Values(
        // 4b79877c3b112df8459ad6eb637afa50aea18e8e1120f1538978baf686f46441; length left to its default
        DerivationCase{"IdAtTheMemoryFloor",
                       R"({"type":"id","memory":8192,"iterations":2,"parallelism":2,
                           "salt":"bG0kt1hhiFlsb8SnoN5zCu==","password":"Y28ihpPnvNNfq9SjFSKjOUL2QTQ9QWN4FAEsEU=="})",
                       "S3mHfDsRLfhFmtbrY3r6UK6hjo4RIPFTiXi69ob0ZEE="},
        // printf '%s' 'pässwörd' | argon2 saltsalt -d -k 9000 -t 1 -p 1 -l 64 -r: 0ad84e1c34867c9c067e6d...
        DerivationCase{
            "DWithAnEightByteSaltAndTheLongestKey",
            R"({"type":"d","memory":9000,"iterations":1,"parallelism":1,
                           "salt":"c2FsdHNhbHQ=","password":"cMLxe8B9a3CyEM==","length":64,
                           "secret":null,"associatedData":null})",
            "CthOHDSGfJwGfm2xF34/exVjStqDtSauNR2eQSG/ydrAgIAZlwtQgFL8CMQPC9yR5maklIkQzac7i5jVb0zKpA=="},
        // printf x | argon2 sixteen-byte-slt -id -k 8192 -t 1 -p 4 -l 16 -r: 954c383dc0c89d1046eccd88605279f1
        DerivationCase{"IdWithFourLanesAndTheShortestKey",
                       R"({"type":"id","memory":8192,"iterations":1,"parallelism":4,
                           "salt":"c2a7wSWrtg3ygNJuJQOexZ==","password":"eA==","length":16})",
                       "lUw4PcDInRBG7M2IYFJ58Q=="}),
    CaseName{});

TEST_F(KdfCommand, TakesTheSecretAndAssociatedDataIntoAccount) {
  // Written without its braces so that each request below can add one more member before closing
  // the object.
  constexpr auto base =
      R"("type":"id","memory":8192,"iterations":1,"parallelism":1,"salt":"c2FsdHNhbHQ=","password":"eA==")";
  const auto plain = derive(std::string("{") + base + "}");
  // The secret decodes to eight bytes of 0x03 and the associated data below to twelve bytes of
  // 0x04.
  const auto with_secret = derive(std::string("{") + base + R"(,"secret":"AwMDAwMDAwM="})");
  const auto with_data = derive(std::string("{") + base + R"(,"associatedData":"BAQEBAQEBAQEBAQE"})");
  // All three must have succeeded before the keys are compared, since reading the value of a
  // failed result would be wrong.
  ASSERT_TRUE(plain && with_secret && with_data);
  EXPECT_NE(*plain, *with_secret);
  EXPECT_NE(*plain, *with_data);
  // Tells the two inputs apart from each other, which comparing each with the plain key alone
  // would not do.
  EXPECT_NE(*with_secret, *with_data);
}

struct RefusalCase {
  const char* name;
  const char* args;   // replaces or adds to a valid request's members
  std::string error;  // empty: accepted
};

// Builds the full error text, so a table row names only the argument and the reason. For
// "iterations" and "expected 1 to 50" it gives "invalid args `iterations` for command `argon2`:
// expected 1 to 50".
std::string refused(std::string_view key, std::string_view reason) {
  return "invalid args `" + std::string(key) + "` for command `argon2`: " + std::string(reason);
}

class KdfArguments : public KdfCommand, public testing::WithParamInterface<RefusalCase> {};

TEST_P(KdfArguments, AreRefusedOutsideTheirBoundsNamingTheArgument) {
  // This request is valid as it stands, so a refusal comes from the change a row makes to it.
  json::object args = json::parse(R"({"type":"id","memory":8192,"iterations":1,"parallelism":1,
                                      "salt":"c2FsdHNhbHQ=","password":"eA=="})")
                          .as_object();
  const auto changes = json::parse(GetParam().args);
  for (const auto& [key, value] : changes.as_object()) {
    // JSON has no way to say that a member is missing, so this marker text stands for removing it.
    // Null cannot serve for that, because it is a value of its own: the LengthNull row sends it
    // and expects a type error, not the default length.
    if (value.is_string() && value.get_string() == "<absent>")
      args.erase(key);
    else
      args[key] = value;
  }
  const auto key = derive(json::serialize(args));
  // An empty error means the request must be accepted. Those rows run a real derivation, which is
  // why they keep to the smallest memory.
  if (GetParam().error.empty()) {
    EXPECT_TRUE(key) << key.error();
  } else {
    ASSERT_FALSE(key);
    EXPECT_EQ(key.error(), GetParam().error);
  }
}

// Most numeric rows step just past a bound: 8191 and 1048577 KiB for memory, 0 and 51 iterations,
// 0 and 9 lanes, 15 and 65 bytes of key. The salt rows show how strict the decoding is.
// "c2FsdHNhbHR=" differs from the valid "c2FsdHNhbHQ=" only in its last letter, whose two lowest
// bits belong to no byte and must be zero: Q is 16 and passes, R is 17 and is refused. Without
// that rule two texts would stand for the same salt.
INSTANTIATE_TEST_SUITE_P(
    Bounds, KdfArguments,
    testing::Values(
        RefusalCase{"MemoryBelowTheFloor", R"({"memory":8191})",
                    refused("memory", "expected 8192 to 1048576 KiB")},
        RefusalCase{"MemoryAboveTheCeiling", R"({"memory":1048577})",
                    refused("memory", "expected 8192 to 1048576 KiB")},
        RefusalCase{"MemoryNegative", R"({"memory":-8192})",
                    refused("memory", "invalid type: expected a non-negative integer")},
        RefusalCase{"MemoryFractional", R"({"memory":8192.5})",
                    refused("memory", "invalid type: expected a non-negative integer")},
        RefusalCase{"MemoryAsText", R"({"memory":"8192"})",
                    refused("memory", "invalid type: expected a non-negative integer")},
        RefusalCase{"MemoryMissing", R"({"memory":"<absent>"})",
                    refused("memory", "command argon2 missing required key memory")},
        RefusalCase{"NoIterations", R"({"iterations":0})", refused("iterations", "expected 1 to 50")},
        RefusalCase{"MostIterations", R"({"iterations":50,"memory":8192})", ""},
        RefusalCase{"TooManyIterations", R"({"iterations":51})", refused("iterations", "expected 1 to 50")},
        RefusalCase{"NoLanes", R"({"parallelism":0})", refused("parallelism", "expected 1 to 8")},
        RefusalCase{"MostLanes", R"({"parallelism":8})", ""},
        RefusalCase{"TooManyLanes", R"({"parallelism":9})", refused("parallelism", "expected 1 to 8")},
        RefusalCase{"KeyTooShort", R"({"length":15})", refused("length", "expected 16 to 64 bytes")},
        RefusalCase{"KeyTooLong", R"({"length":65})", refused("length", "expected 16 to 64 bytes")},
        RefusalCase{"LengthNull", R"({"length":null})",
                    refused("length", "invalid type: expected a non-negative integer")},
        RefusalCase{"TypeI", R"({"type":"i"})", refused("type", "expected \"id\" or \"d\"")},
        RefusalCase{"TypeUpperCase", R"({"type":"ID"})", refused("type", "expected \"id\" or \"d\"")},
        RefusalCase{"TypeAsNumber", R"({"type":2})", refused("type", "invalid type: expected a string")},
        RefusalCase{"SaltOfSevenBytes", R"({"salt":"c2FsdHNhbA=="})",
                    refused("salt", "expected 8 to 1024 bytes")},
        RefusalCase{"SaltNotBase64", R"({"salt":"c2FsdH*hbHQ="})",
                    refused("salt", "expected standard Base64 with padding")},
        RefusalCase{"SaltUnpadded", R"({"salt":"c2FsdHNhbHQ"})",
                    refused("salt", "expected standard Base64 with padding")},
        RefusalCase{"SaltUrlSafe", R"({"salt":"-_-_-_-_-_-_"})",
                    refused("salt", "expected standard Base64 with padding")},
        RefusalCase{"SaltWithSpaces", R"({"salt":"c2Fs dHNh bHQ="})",
                    refused("salt", "expected standard Base64 with padding")},
        RefusalCase{"SaltWithStrayBits", R"({"salt":"c2FsdHNhbHR="})",
                    refused("salt", "expected standard Base64 with padding")},
        RefusalCase{"SaltAsBytes", R"({"salt":[1,2,3,4,5,6,7,8]})",
                    refused("salt", "invalid type: expected a Base64 string")},
        RefusalCase{"EmptyPassword", R"({"password":""})", ""},
        RefusalCase{"PasswordNotBase64", R"({"password":"pass word"})",
                    refused("password", "expected standard Base64 with padding")},
        RefusalCase{"PasswordMissing", R"({"password":"<absent>"})",
                    refused("password", "command argon2 missing required key password")},
        RefusalCase{"SecretNotBase64", R"({"secret":"!!!!"})",
                    refused("secret", "expected standard Base64 with padding")},
        RefusalCase{"AssociatedDataAsNumber", R"({"associatedData":4})",
                    refused("associatedData", "invalid type: expected a Base64 string")}),
    CaseName{});

TEST_F(KdfCommand, BoundsThePasswordAndTheSaltBySizeAfterDecoding) {
  // `bytes` zero bytes as Base64.
  const auto zeros = [](std::size_t bytes) {
    // Three zero bytes are "AAAA", and a remainder of one or two bytes takes a padded group. For
    // 1024 bytes that is 341 full groups and "AA==", 1368 characters in all; 1025 bytes end in
    // "AAA=" instead and have the same length.
    return std::string(bytes / 3 * 4, 'A') + (bytes % 3 == 1 ? "AA==" : bytes % 3 == 2 ? "AAA=" : "");
  };
  // Puts the texts into the JSON unescaped, which works because Base64 contains neither quotes nor
  // backslashes.
  const auto request = [](const std::string& salt, const std::string& password) {
    return R"({"type":"id","memory":8192,"iterations":1,"parallelism":1,"salt":")" + salt +
           R"(","password":")" + password + R"("})";
  };
  EXPECT_TRUE(derive(request(zeros(1024), "eA==")));
  // The text is as long as the accepted one before it, so only a check on the decoded bytes can
  // tell 1025 from 1024.
  const auto long_salt = derive(request(zeros(1025), "eA=="));
  ASSERT_FALSE(long_salt);
  EXPECT_EQ(long_salt.error(), refused("salt", "expected 8 to 1024 bytes"));
  // Exactly 1 MiB once decoded, but 1,398,104 characters as Base64. A limit applied to the text
  // would refuse it.
  EXPECT_TRUE(derive(request("c2FsdHNhbHQ=", zeros(1024 * 1024))));
  const auto long_password = derive(request("c2FsdHNhbHQ=", zeros(1024 * 1024 + 1)));
  ASSERT_FALSE(long_password);
  EXPECT_EQ(long_password.error(), refused("password", "expected 0 to 1048576 bytes"));
}

TEST_F(KdfCommand, AnswersFromAWorkerWithoutHoldingUpTheCaller) {
  // The pool's one thread is kept busy until the call has returned.
  std::promise<void> release;
  // Queued before the request, so on a pool of one thread the derivation cannot start until the
  // release.
  boost::asio::post(pool.executor(), [held = release.get_future().share()] { held.wait(); });

  std::promise<std::thread::id> answered_on;
  // Called directly and not through derive, which would wait for an answer that cannot come before
  // the release further down.
  dispatcher.dispatch({"plugin:kdf|argon2", json::parse(R"({"type":"id","memory":8192,"iterations":1,
                                                            "parallelism":1,"salt":"c2FsdHNhbHQ=",
                                                            "password":"eA=="})")
                                                .as_object()},
                      [&](Result<json::value> result) {
                        EXPECT_TRUE(result) << result.error();
                        // Records the thread the callback runs on, for the comparison at the end.
                        answered_on.set_value(std::this_thread::get_id());
                      });
  auto answer = answered_on.get_future();
  // A wait of zero seconds only asks whether the answer is there. It has to be asked before the
  // release, because afterwards the worker may answer at any moment and the result would prove
  // nothing.
  const bool answered_before_return = answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  release.set_value();
  EXPECT_FALSE(answered_before_return);
  // Waits for the released worker to finish, which also keeps the promise alive until the callback
  // has used it. A derivation run on the calling thread would give this thread's own id.
  EXPECT_NE(answer.get(), std::this_thread::get_id());
}

}  // namespace
