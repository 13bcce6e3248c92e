/*
 * Sends store commands with JSON arguments through StoreCommands, backed by a real registry,
 * worker pool and temporary folder. The fixture turns the reply callback into a blocking call, so
 * a test reads as a sequence of requests and answers. The tests cover refused arguments, the
 * answer shape of the operations along one store's life, the sharing of handles between loads, and
 * the error text of a save that fails.
 */
#include "host/store/store_commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <future>
#include <string>

#include "store/test_support.hpp"

namespace {

using lockwell::Result;
using lockwell::testing::PrintTo;
using lockwell::testing::read_bytes;
using lockwell::testing::TempDir;
using lockwell::testing::write_bytes;
namespace json = boost::json;

class StoreCommandsTest : public testing::Test {
 protected:
  // The answer of "plugin:store|<operation>" with `args` given as JSON text.
  Result<json::value> call(std::string_view operation, std::string_view args) {
    // The promise lets the calling thread wait for a reply that may come from another thread. Use
    // this helper only for operations that StoreCommands knows, since one it declines sends no
    // reply to wait for.
    std::promise<Result<json::value>> answer;
    const bool known =
        commands.call("plugin:store|" + std::string(operation), operation, json::parse(args).as_object(),
                      [&](Result<json::value> result) { answer.set_value(std::move(result)); });
    EXPECT_TRUE(known) << operation;
    return answer.get_future().get();
  }

  // Each member is built from those above it and they are destroyed in reverse, so the commands
  // and the registry go before the pool, and the folder goes last.
  TempDir dir;
  lockwell::WorkerPool pool{2};
  lockwell::StoreRegistry stores{pool, dir.path()};
  lockwell::StoreCommands commands{stores};
};

struct RefusalCase {
  const char* name;
  const char* operation;
  const char* args;
  const char* error;
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StoreCommandRefusals : public StoreCommandsTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(StoreCommandRefusals, NameTheArgumentTheCommandAndWhy) {
  auto answer = call(GetParam().operation, GetParam().args);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), GetParam().error);
}

// No store is loaded in these cases, so handle 1 is as unknown as handle 7. That the cases with
// handle 1 still complain about the key or the value shows that arguments are checked before the
// handle is looked up. A key given as null is a wrong type, not a missing key, and a wrong field
// inside the options is reported under `options`.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StoreCommandRefusals,
    testing::Values(
        RefusalCase{"LoadWithoutPath", "load", R"({"options":{}})",
                    "invalid args `path` for command `load`: command load missing required key path"},
        RefusalCase{"LoadPathNotText", "load", R"({"path":5})",
                    "invalid args `path` for command `load`: invalid type: expected a string"},
        RefusalCase{"AbsolutePath", "load", R"({"path":"/tmp/s.dat"})",
                    "invalid args `path` for command `load`: expected a relative file path without `..` "
                    "components"},
        RefusalCase{"PathLeavingTheFolder", "load", R"({"path":"../s.dat"})",
                    "invalid args `path` for command `load`: expected a relative file path without `..` "
                    "components"},
        RefusalCase{"OptionsNotAnObject", "load", R"({"path":"s.dat","options":[]})",
                    "invalid args `options` for command `load`: invalid type: expected an object"},
        RefusalCase{
            "DefaultsNotAnObject", "load", R"({"path":"s.dat","options":{"defaults":"x"}})",
            "invalid args `options` for command `load`: invalid type for `defaults`: expected an object"},
        RefusalCase{
            "AutoSaveNotABoolean", "load", R"({"path":"s.dat","options":{"autoSave":1}})",
            "invalid args `options` for command `load`: invalid type for `autoSave`: expected a boolean"},
        RefusalCase{"GetWithoutRid", "get", R"({"key":"k"})",
                    "invalid args `rid` for command `get`: command get missing required key rid"},
        RefusalCase{"NegativeRid", "save", R"({"rid":-1})",
                    "invalid args `rid` for command `save`: invalid type: expected a non-negative integer"},
        RefusalCase{"RidAsText", "clear", R"({"rid":"1"})",
                    "invalid args `rid` for command `clear`: invalid type: expected a non-negative integer"},
        RefusalCase{"GetWithoutKey", "get", R"({"rid":1})",
                    "invalid args `key` for command `get`: command get missing required key key"},
        RefusalCase{"KeyNotText", "delete", R"({"rid":1,"key":null})",
                    "invalid args `key` for command `delete`: invalid type: expected a string"},
        RefusalCase{"SetWithoutValue", "set", R"({"rid":1,"key":"k"})",
                    "invalid args `value` for command `set`: command set missing required key value"},
        RefusalCase{
            "GetStoreWithoutPath", "get_store", R"({})",
            "invalid args `path` for command `get_store`: command get_store missing required key path"},
        RefusalCase{"UnknownRid", "get", R"({"rid":7,"key":"k"})", "resource id 7 is invalid"},
        RefusalCase{"UnknownRidOnSave", "save", R"({"rid":7})", "resource id 7 is invalid"}),
    lockwell::testing::CaseName());

// This calls the commands directly because the fixture's helper would wait for a reply. A declined
// operation must return false and leave the callback unused, so that the caller can still answer.
TEST_F(StoreCommandsTest, UnknownOperationsAreLeftToTheDispatcher) {
  bool replied = false;
  EXPECT_FALSE(
      commands.call("plugin:store|close", "close", {}, [&](Result<json::value>) { replied = true; }));
  EXPECT_FALSE(replied);
}

// One store walked through every operation; each step's answer is compared as JSON text.
TEST_F(StoreCommandsTest, EachOperationAnswersInItsShape) {
  // The file supplies one key and the defaults another, so the later steps can tell the two
  // sources apart.
  write_bytes(dir / "s.dat", R"({"saved": "on disk"})");
  // With autoSave off, the file keeps what the explicit save step wrote. The reload step depends
  // on this, since the store is cleared just before it.
  const auto rid = call("load", R"({"path":"s.dat","options":{"autoSave":false,"defaults":{"d":1}}})");
  ASSERT_TRUE(rid) << rid.error();
  ASSERT_TRUE(rid->is_uint64() || rid->is_int64());
  // Puts the handle in front of a step's own arguments. With handle 1, "key":"n" becomes
  // {"rid":1,"key":"n"}, and empty arguments become {"rid":1} without a comma.
  const auto with_rid = [&](std::string_view args) {
    return R"({"rid":)" + json::serialize(*rid) + (args.empty() ? "" : ",") + std::string(args) + "}";
  };

  // The steps share one store, so their order matters. A get answers a pair of value and presence:
  // a key set to null gives [null,true], a key never set gives [null,false]. Keys are listed with
  // the default first, then the one from the file, then the new ones in the order they were set.
  // Delete answers whether the key was there, so the second delete of "n" gives false.
  const struct {
    const char* operation;
    const char* args;
    const char* result;
  } steps[] = {
      {"get", R"("key":"never")", "[null,false]"},
      {"get", R"("key":"saved")", R"(["on disk",true])"},
      {"set", R"("key":"n","value":null)", "null"},
      {"get", R"("key":"n")", "[null,true]"},
      {"set", R"("key":"obj","value":{"deep":[1,"ü"]})", "null"},
      {"get", R"("key":"obj")", R"([{"deep":[1,"ü"]},true])"},
      {"has", R"("key":"n")", "true"},
      {"has", R"("key":"never")", "false"},
      {"keys", "", R"(["d","saved","n","obj"])"},
      {"values", "", R"([1,"on disk",null,{"deep":[1,"ü"]}])"},
      {"entries", "", R"([["d",1],["saved","on disk"],["n",null],["obj",{"deep":[1,"ü"]}]])"},
      {"length", "", "4"},
      {"unreadable_file", "", "false"},
      {"delete", R"("key":"n")", "true"},
      {"delete", R"("key":"n")", "false"},
      {"save", "", "null"},
      {"clear", "", "null"},
      {"length", "", "0"},
      {"reload", "", "null"},
      {"length", "", "3"},
      {"reset", "", "null"},
      {"entries", "", R"([["d",1]])"},
  };
  // After "n" is deleted, the save writes "d", "saved" and "obj". Clear empties only the loaded
  // store, so reload brings the length back from 0 to 3. Reset then leaves the defaults alone,
  // which is why the last entries hold just "d".
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.operation) + " " + step.args);
    auto answer = call(step.operation, with_rid(step.args));
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_EQ(json::serialize(*answer), step.result);
  }
}

TEST_F(StoreCommandsTest, LoadAndGetStoreAnswerOneHandlePerFile) {
  // Asking for a store that is not loaded answers null instead of opening it. The same request
  // answers the handle once a load has been made.
  EXPECT_EQ(call("get_store", R"({"path":"s.dat"})").value(), nullptr);
  const auto rid = call("load", R"({"path":"s.dat","options":{"autoSave":false,"defaults":{}}})").value();
  EXPECT_EQ(call("load", R"({"path":"s.dat"})").value(), rid) << "options may be left out";
  EXPECT_EQ(call("get_store", R"({"path":"s.dat"})").value(), rid);
  EXPECT_NE(call("load", R"({"path":"other.dat","options":{}})").value(), rid);
}

TEST_F(StoreCommandsTest, AFailedSaveIsRefusedWithTheSystemsText) {
  // A plain file takes the name of the folder that the store would need, so the save cannot create
  // its path.
  write_bytes(dir / "blocked", "a file where a folder should be");
  // The load itself succeeds although its folder cannot exist; the trouble appears only when
  // saving.
  const auto rid = call("load", R"({"path":"blocked/s.dat","options":{}})").value();
  const auto args = R"({"rid":)" + json::serialize(rid) + "}";

  auto saved = call("save", args);
  ASSERT_FALSE(saved);
#ifdef _WIN32
  // Wine words the codes otherwise than Windows does; the number is the system's on both.
  EXPECT_THAT(saved.error(), testing::EndsWith("(os error 267)"));
#else
  EXPECT_EQ(saved.error(), "Not a directory (os error 20)");
#endif
  EXPECT_EQ(read_bytes(dir / "blocked"), "a file where a folder should be");
}

}  // namespace
