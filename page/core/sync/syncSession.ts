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
}

export type SyncPanelState = "network-error" | "synced" | "waiting" | "loading";

/** The panel shows the first state that applies. */
export function panelState({ connection, networkError, synced }: SyncSessionState): SyncPanelState {
  if (networkError) return "network-error";
  if (synced) return "synced";
  return connection === "" ? "loading" : "waiting";
}

/** The state of one showing of the sync screen; a new showing starts a new session. */
export function createSyncSession() {
  const state = createStore<SyncSessionState>()(() => ({
    connection: "",
    networkError: false,
    synced: false,
  }));

  // Results are stored as they arrive, so of several requests under way the last to answer shows.
  function refresh() {
    state.setState({ networkError: false });
    void requestConnectionString().then((text) =>
      state.setState(text === null ? { networkError: true } : { connection: text }),
    );
  }

  return {
    state,
    /** "Refresh IP". */
    refresh,
    /** Run on opening and after every change of the vault, a merge included. */
    offer(items: readonly VaultItem[]) {
      refresh();
      seedHost(items);
    },
    /**
     * Starts merging what the phone posts; the returned function ends it and stops offering the
     * vault to the network, whether the screen is left by navigation or by a lock.
     */
    open(): () => void {
      const stop = mergePostedVaults(() => state.setState({ synced: true }));
      return () => {
        stop();
        withdrawFromHost();
      };
    },
  };
}

export type SyncSession = ReturnType<typeof createSyncSession>;
