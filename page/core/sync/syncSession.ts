import { createStore } from "zustand/vanilla";
import type { VaultItem } from "../vault/vaultItem";
import {
  answerRequest,
  beginVisit,
  mergePostedVaults,
  requestConnectionString,
  seedHost,
  withdrawFromHost,
  type SyncRequest,
} from "./deviceSync";

/** How long the host holds a device's post for the user's answer before it refuses it. */
export const QUESTION_TIMEOUT_MS = 60_000;

export interface SyncSessionState {
  /** The last connection string the host gave; empty until the first arrives. */
  connection: string;
  /** The last request for the connection string failed. */
  networkError: boolean;
  /** A posted vault has been merged since the screen opened. */
  synced: boolean;
  /** Posts are merged and the host has had the vault: only now may the phone be shown the way. */
  ready: boolean;
  /** The device whose post waits for the user's answer, if any. */
  question: SyncRequest | null;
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
    question: null,
  }));
  // The vault to seed once the subscription is in place; the newest offered wins.
  let waiting: readonly VaultItem[] | null = null;
  let listening = false;
  let left = false;
  let questionTimer: ReturnType<typeof setTimeout> | undefined;

  function ask(question: SyncRequest | null) {
    clearTimeout(questionTimer);
    state.setState({ question });
    // The host refuses the post by itself by then; the question must not outlive it.
    if (question !== null) questionTimer = setTimeout(() => ask(null), QUESTION_TIMEOUT_MS);
  }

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
    /** The user's answer to the open question. */
    answer(allow: boolean) {
      const { question } = state.getState();
      if (question === null) return;
      ask(null);
      answerRequest(question.request, allow);
    },
    /**
     * Starts merging what the phone posts and has the host ask before it answers a device, and
     * seeds the host only once both are in place: a post answered before would either be
     * acknowledged and then dropped, or get the vault unasked. The returned function ends it all
     * and stops offering the vault to the network, whether the screen is left by navigation or
     * by a lock.
     */
    open(): () => void {
      const posted = mergePostedVaults(() => state.setState({ synced: true }));
      const visit = beginVisit(ask).catch((error: unknown) => {
        console.error("Failed to start asking before syncing:", error);
        return null;
      });
      void Promise.all([posted.listening, visit]).then(([subscribed, endVisit]) => {
        if (!subscribed || endVisit === null || left) return;
        listening = true;
        if (waiting !== null) seed(waiting);
        waiting = null;
      });
      return () => {
        left = true;
        ask(null);
        // Withdrawn first, so that no post gets the vault once nobody is asked; a post the host
        // answers meanwhile is still merged.
        void withdrawFromHost()
          .then(() => visit)
          .then((endVisit) => endVisit?.())
          .then(posted.stop);
      };
    },
  };
}

export type SyncSession = ReturnType<typeof createSyncSession>;
