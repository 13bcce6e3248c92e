import { createStore } from "zustand/vanilla";
import type { VaultItem } from "../vaultItem";
import { mergePostedVaults, requestConnectionString, seedHost, withdrawFromHost } from "./deviceSync";

export interface SyncSessionState {
  /** The last connection string the host gave; empty until the first arrives. */
  connection: string;
  /** The last request for the connection string failed. */
  networkError: boolean;
  /** A posted vault has been merged since the screen opened. */
  synced: boolean;
  /** Posts are merged and the host has had the vault: only now may the phone be shown the way. */
  ready: boolean;
}

export type SyncPanelState = "network-error" | "synced" | "waiting" | "loading";

/** The panel shows the first state that applies. */
export function panelState({ connection, networkError, synced, ready }: SyncSessionState): SyncPanelState {
  if (networkError) return "network-error";
  if (synced) return "synced";
  return connection === "" || !ready ? "loading" : "waiting";
}

/** The state of one showing of the sync screen; a new showing starts a new session. */
export function createSyncSession() {
  const state = createStore<SyncSessionState>()(() => ({
    connection: "",
    networkError: false,
    synced: false,
    ready: false,
  }));
  // The vault to seed once the subscription is in place; the newest offered wins.
  let waiting: readonly VaultItem[] | null = null;
  let listening = false;
  let left = false;

  // Results are stored as they arrive, so of several requests under way the last to answer shows.
  function refresh() {
    state.setState({ networkError: false });
    void requestConnectionString().then((text) =>
      state.setState(text === null ? { networkError: true } : { connection: text }),
    );
  }

  function seed(items: readonly VaultItem[]) {
    // A failed seeding (logged) still ends the wait: posts are merged, and the next change seeds again.
    void seedHost(items).then(() => {
      if (!left) state.setState({ ready: true });
    });
  }

  return {
    state,
    /** "Refresh IP". */
    refresh,
    /** Run on opening and after every change of the vault, a merge included. */
    offer(items: readonly VaultItem[]) {
      refresh();
      if (listening) seed(items);
      else waiting = items;
    },
    /**
     * Starts merging what the phone posts, and seeds the host only once that is in place: a post
     * answered before it would be acknowledged and then dropped. The returned function ends it
     * and stops offering the vault to the network, whether the screen is left by navigation or
     * by a lock.
     */
    open(): () => void {
      const posted = mergePostedVaults(() => state.setState({ synced: true }));
      void posted.listening.then((subscribed) => {
        if (!subscribed || left) return;
        listening = true;
        if (waiting !== null) seed(waiting);
        waiting = null;
      });
      return () => {
        left = true;
        // Withdrawn first: a post that the host answers with the vault meanwhile is still merged.
        void withdrawFromHost().then(posted.stop);
      };
    },
  };
}

export type SyncSession = ReturnType<typeof createSyncSession>;
