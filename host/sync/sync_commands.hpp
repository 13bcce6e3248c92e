#pragma once
// The host commands of sync. Like every host command they run on the main thread and are not
// subject to the permission set.
#include "host/bridge/host_commands.hpp"
#include "host/platform/network_tables.hpp"
#include "host/sync/shared_vault.hpp"
#include "host/sync/sync_consent.hpp"

namespace lockwell::sync {

// get_sync_connection_string: "http://" + the chosen local address + ":8080", computed afresh on
//   every call.
// seed_desktop_vault: replaces the shared vault with the argument `vault`, whatever its form.
// begin_sync_visit, end_sync_visit: the sync screen is shown, or no longer; see SyncConsent.
// answer_sync_request: the user's answer `allow` (a boolean) to the question numbered `request`.
// `vault`, `consent` and `tables` must outlive `commands`.
void register_sync_commands(HostCommands& commands, SharedVault& vault, SyncConsent& consent,
                            const platform::NetworkTables& tables);

}  // namespace lockwell::sync
