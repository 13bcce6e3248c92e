/*
 * Registers the commands through which the page drives syncing: it asks for the address to show,
 * seeds the vault that phones receive, opens and closes a sync visit, and answers a pending
 * request. Handlers check their arguments, pass the work on and return null when there is nothing
 * to report. They capture the vault, consent and tables by reference, so those must outlive the
 * registered commands.
 */
#include "host/sync/sync_commands.hpp"

#include <string>

#include "host/bridge/args.hpp"
#include "host/config.hpp"
#include "host/sync/local_address.hpp"

namespace lockwell::sync {

void register_sync_commands(HostCommands& commands, SharedVault& vault, SyncConsent& consent,
                            const platform::NetworkTables& tables) {
  commands.add("get_sync_connection_string",
               [&tables](const boost::json::object&) -> Result<boost::json::value> {
                 auto address = choose_local_address(tables);
                 if (!address) return fail("Could not get local IP: " + address.error());
                 return boost::json::value("http://" + *address + ":" + std::to_string(config::sync_port));
               });

  commands.add("seed_desktop_vault", [&vault](const boost::json::object& args) -> Result<boost::json::value> {
    constexpr std::string_view name = "seed_desktop_vault";
    auto seeded = args::require(args, "vault", name);
    if (!seeded) return Error{seeded.error()};
    // The value still belongs to args, so the vault gets its own copy, made before replace takes
    // its lock.
    vault.replace(**seeded);
    return boost::json::value(nullptr);
  });

  commands.add("begin_sync_visit", [&consent](const boost::json::object&) -> Result<boost::json::value> {
    consent.begin_visit();
    return boost::json::value(nullptr);
  });

  commands.add("end_sync_visit", [&consent](const boost::json::object&) -> Result<boost::json::value> {
    consent.end_visit();
    return boost::json::value(nullptr);
  });

  commands.add("answer_sync_request",
               [&consent](const boost::json::object& args) -> Result<boost::json::value> {
                 constexpr std::string_view name = "answer_sync_request";
                 const auto request = args::require_uint(args, "request", name);
                 if (!request) return Error{request.error()};
                 const auto allow = args::require(args, "allow", name);
                 if (!allow) return Error{allow.error()};
                 // get_bool does not check the kind itself, so anything but a boolean has to be
                 // turned away first.
                 if (!(*allow)->is_bool())
                   return args::invalid("allow", name, "invalid type: expected a boolean");
                 const auto answered = consent.answer(*request, (*allow)->get_bool());
                 if (!answered) return Error{answered.error()};
                 return boost::json::value(nullptr);
               });
}

}  // namespace lockwell::sync
