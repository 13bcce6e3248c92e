/*
 * Loads a store to obtain a real handle, then closes it through the resource command. The first
 * close succeeds, while a repeated close and one without a handle are answered with error texts.
 * An operation other than close is declined by returning false.
 */
#include "host/store/resource_commands.hpp"

#include <gtest/gtest.h>

#include <future>

#include "store/test_support.hpp"

namespace {

TEST(ResourceCommands, ClosesStoreHandlesOnce) {
  lockwell::testing::TempDir dir;
  lockwell::WorkerPool pool{2};
  lockwell::StoreRegistry stores{pool, dir.path()};
  std::promise<lockwell::StoreRegistry::Handle> loaded;
  stores.load("a.dat", {}, [&](auto rid) { loaded.set_value(rid.value()); });
  const auto rid = loaded.get_future().get();

  lockwell::ResourceCommands resources(stores);
  auto close = [&](boost::json::object args) {
    // The optional is read as soon as call returns, so the close command has to reply before then.
    std::optional<lockwell::Result<boost::json::value>> answer;
    EXPECT_TRUE(
        resources.call("plugin:resources|close", "close", args,
                       [&](lockwell::Result<boost::json::value> r) { answer.emplace(std::move(r)); }));
    return std::move(*answer);
  };
  EXPECT_TRUE(close({{"rid", rid}}).ok());
  EXPECT_EQ(close({{"rid", rid}}).error(), "resource id " + std::to_string(rid) + " is invalid");
  EXPECT_EQ(close({}).error(),
            "invalid args `rid` for command `close`: command close missing required key rid");
  EXPECT_FALSE(resources.call("plugin:resources|open", "open", {}, [](auto) {}));
}

}  // namespace
