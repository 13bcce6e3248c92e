/*
 * Tests the choice of local address at two levels. The pure function gets route and adapter lists
 * directly and returns an address or nothing; the function above it reads those lists from a fake
 * set of network tables and turns a missing address or a failed read into an error text. The
 * adapter constants are shared by both levels, and routes refer to adapters by index.
 */
#include "host/sync/local_address.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_network_tables.hpp"

namespace {

using lockwell::platform::Adapter;
using lockwell::sync::first_default_route_address;

struct Choice {
  const char* name;
  std::vector<unsigned> routes;
  std::vector<Adapter> adapters;
  std::optional<std::string> chosen;
};

// GoogleTest finds this overload by argument type and prints the row's name in place of its
// contents.
void PrintTo(const Choice& row, std::ostream* out) { *out << row.name; }

class AddressChoice : public ::testing::TestWithParam<Choice> {};

TEST_P(AddressChoice, TakesTheFirstAddressOfTheFirstAdapterWithADefaultRoute) {
  EXPECT_EQ(first_default_route_address(GetParam().routes, GetParam().adapters), GetParam().chosen);
}

// An adapter is its interface index followed by its IPv4 addresses in order.
const Adapter loopback{1, {"127.0.0.1"}};
const Adapter wired{2, {"192.168.1.20", "192.168.1.21"}};
const Adapter wifi{3, {"10.0.0.7"}};
const Adapter host_only{4, {"192.168.56.1"}};
const Adapter ipv6_only{5, {}};

// Adapters are taken in list order and the routes only say which of them qualify. With routes {3,
// 2} and adapters 1, 2, 3, adapter 1 has no route and adapter 2 does, so its first address wins
// although route 3 is listed first. A routed adapter without an address is passed over and the
// search goes on. Row names become part of the test names, so they must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Tables, AddressChoice,
    ::testing::Values(Choice{"OnlyConnectedAdapter", {2}, {loopback, wired}, "192.168.1.20"},
                      Choice{
                          "AdapterOrderWinsOverRouteOrder", {3, 2}, {loopback, wired, wifi}, "192.168.1.20"},
                      Choice{"SkipsAdaptersWithoutGateway", {3}, {host_only, wired, wifi}, "10.0.0.7"},
                      Choice{"SkipsRoutedAdapterWithoutIpv4", {5, 3}, {ipv6_only, wifi}, "10.0.0.7"},
                      Choice{"DuplicateRoutesChangeNothing", {2, 2}, {wired}, "192.168.1.20"},
                      Choice{"CableUnplugged", {}, {loopback, wired, host_only}, std::nullopt},
                      Choice{"RouteToUnlistedAdapter", {9}, {loopback, wired}, std::nullopt},
                      Choice{"NoAdapters", {2}, {}, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

struct Failure {
  const char* name;
  lockwell::testing::FakeNetworkTables tables;
  const char* error;
};

void PrintTo(const Failure& row, std::ostream* out) { *out << row.name; }

class AddressFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(AddressFailure, ExplainsWhyThereIsNoAddress) {
  const auto result = lockwell::sync::choose_local_address(GetParam().tables);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), GetParam().error);
}

// The default route goes through interface 2 but the one adapter listed has index 4. With both
// failures empty the reads succeed and still no address qualifies, which is the first row below;
// setting one failure makes that read the cause instead.
lockwell::testing::FakeNetworkTables tables(std::optional<std::string> route_failure,
                                            std::optional<std::string> adapter_failure) {
  lockwell::testing::FakeNetworkTables fake;
  fake.routes = {2};
  fake.adapters = {host_only};
  fake.route_failure = std::move(route_failure);
  fake.adapter_failure = std::move(adapter_failure);
  return fake;
}

// A failed read gives a fixed first line with the system's message on the next, whichever table
// failed. Finding no address has its own text, so the two causes can be told apart.
INSTANTIATE_TEST_SUITE_P(
    Tables, AddressFailure,
    ::testing::Values(
        Failure{"NoAdapterWithDefaultRoute", tables(std::nullopt, std::nullopt),
                "The Local IP Address wasn't available in the network interfaces list/table"},
        Failure{"RouteTableUnreadable", tables("Permission denied", std::nullopt),
                "An error occurred executing the underlying strategy error.\nPermission denied"},
        Failure{"AdapterListUnreadable", tables(std::nullopt, "Cannot allocate memory"),
                "An error occurred executing the underlying strategy error.\nCannot allocate memory"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AddressChoiceResult, IsTheChosenAddress) {
  lockwell::testing::FakeNetworkTables fake;
  fake.routes = {3};
  fake.adapters = {loopback, wifi};
  const auto result = lockwell::sync::choose_local_address(fake);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, "10.0.0.7");
}

}  // namespace
