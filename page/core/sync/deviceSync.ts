import { invoke, listen, unlisten } from "../bridge";
import type { VaultItem } from "../vault/vaultItem";
import { vaultStore } from "../vault/vaultStore";
import { isMergeableItem, mergeVaultItems } from "./mergeVaultItems";

// The sync screen's dealings with the host. None of the console lines here may carry the vault,
// the payload or any item: counts and the host's error texts only.

const SYNC_EVENT = "vault-sync-received";
const APPROVAL_EVENT = "sync-approval-requested";

/** A device that has posted to the sync service and waits for the user's answer. */
export interface SyncRequest {
  request: number;
  address: string;
  loopback: boolean;
}

function isSyncRequest(payload: unknown): payload is SyncRequest {
  if (typeof payload !== "object" || payload === null) return false;
  const { request, address, loopback } = payload as Record<string, unknown>;
  return typeof request === "number" && typeof address === "string" && typeof loopback === "boolean";
}

/**
 * Starts a visit to the sync screen: from now on the host holds every post of a device the user
 * has not allowed and asks through `onRequest`, until the returned function ends the visit (which
 * refuses whatever is still held and forgets every allowed device). Resolves once the host asks.
 */
export async function beginVisit(onRequest: (request: SyncRequest) => void): Promise<() => Promise<void>> {
  const subscribed = await listen<unknown>(APPROVAL_EVENT, ({ payload }) => {
    if (isSyncRequest(payload)) onRequest(payload);
  });
  await invoke("begin_sync_visit");
  return async () => {
    await invoke("end_sync_visit").catch((error: unknown) =>
      console.error("Failed to end the sync visit:", error),
    );
    await unlisten(APPROVAL_EVENT, subscribed).catch(() => {});
  };
}

/** The user's answer to a held post; an answer the host no longer waits for is logged and dropped. */
export function answerRequest(request: number, allow: boolean): void {
  invoke("answer_sync_request", { request, allow }).catch((error: unknown) =>
    console.error("Failed to answer the sync request:", error),
  );
}

/** The sync service's address on the local network, or null when the host finds none. */
export async function requestConnectionString(): Promise<string | null> {
  try {
    return await invoke<string>("get_sync_connection_string");
  } catch (error) {
    console.error("Failed to get the sync connection string:", error);
    return null;
  }
}

/**
 * Hands the host the vault it answers the phone with; resolves once the host has answered. The
 * outcome goes to the console only: a failed seeding is made good by the next, on the next change.
 */
export function seedHost(items: readonly VaultItem[]): Promise<void> {
  console.info(`Handing ${items.length} vault items to the sync service`);
  return invoke("seed_desktop_vault", { vault: items }).then(
    () => console.info("The sync service now holds the desktop vault"),
    (error: unknown) => console.error("Failed to hand the vault to the sync service:", error),
  );
}

/** Stops offering the vault to the local network: the host answers the phone with an empty list. */
export function withdrawFromHost(): Promise<void> {
  return seedHost([]);
}

/** The item list of a posted payload, or null when it has none. */
function postedItems(payload: unknown): unknown[] | null {
  if (typeof payload !== "object" || payload === null || !("items" in payload)) return null;
  return Array.isArray(payload.items) ? payload.items : null;
}

/**
 * Merges a vault the phone posted into the vault as it is at this moment and stores the result.
 * Gives false, and changes nothing, when the payload carries no item list or the vault is locked.
 */
export function mergePostedVault(payload: unknown): boolean {
  console.log("Got data from mobile!");
  const incoming = postedItems(payload);
  const { items, masterKey, setItems } = vaultStore.getState();
  if (incoming === null || masterKey === null) return false;
  const now = Date.now();
  const skipped = incoming.filter((item) => !isMergeableItem(item, now)).length;
  if (skipped > 0) console.warn(`Skipped ${skipped} synced entries that are not vault items`);
  setItems(mergeVaultItems(items, incoming, now));
  return true;
}

/** One subscription to the vaults the phone posts. */
export interface PostedVaults {
  /** Resolves true once the host delivers posts to it, false when it could not subscribe (logged). */
  listening: Promise<boolean>;
  /** Ends it, also before the host has confirmed it. */
  stop(): void;
}

/**
 * Merges every vault the phone posts until stopped, calling `onMerged` after each merge. One
 * subscription serves the whole time, so no post falls into a gap between two.
 */
export function mergePostedVaults(onMerged: () => void): PostedVaults {
  let ended = false;
  const subscribed = listen<unknown>(SYNC_EVENT, ({ payload }) => {
    if (!ended && mergePostedVault(payload)) onMerged();
  });
  return {
    listening: subscribed.then(
      () => true,
      (error: unknown) => {
        console.error("Failed to listen for synced vaults:", error);
        return false;
      },
    ),
    stop() {
      ended = true;
      // A failed listen was logged above; after a failed unlisten `ended` keeps the handler silent.
      subscribed.then((id) => unlisten(SYNC_EVENT, id)).catch(() => {});
    },
  };
}
