#pragma once
// The two host commands of sync. Like every host command they run on the main thread and are not
// subject to the permission set.
#include "host/bridge/host_commands.hpp"
#include "host/platform/network_tables.hpp"
#include "host/sync/shared_vault.hpp"

namespace lockwell::sync {

// get_sync_connection_string: "http://" + the chosen local address + ":8080", computed afresh on
//   every call.
// seed_desktop_vault: replaces the shared vault with the argument `vault`, whatever its form.
// `vault` and `tables` must outlive `commands`.
void register_sync_commands(HostCommands& commands, SharedVault& vault,
                            const platform::NetworkTables& tables);

}  // namespace lockwell::sync
