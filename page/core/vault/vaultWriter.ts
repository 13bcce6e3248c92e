import { createStore, type StoreApi } from "zustand/vanilla";
import type { StoreFailure } from "../secureStore";
import type { VaultItem } from "./vaultItem";

/** How long a failed write waits before it is tried again, unless a new change comes first. */
export const RETRY_DELAY_MS = 5000;

export interface UnsavedState {
  /** Why the last write failed, while the newest change is not on disk; null once it is. */
  failure: string | null;
}

/** Writes the vault in the background on behalf of `VaultStore`. */
export interface VaultWriter {
  /** Queues a write of these items; without a key nothing is queued. Never waits. */
  write(items: readonly VaultItem[], masterKey: string | null): void;
  /** Drops the queued write and the one waiting to be tried again; a write already running finishes. */
  cancel(): void;
  /** Resolves once no write runs and none is queued; a failed one waiting to be tried again aside. */
  idle(): Promise<void>;
  /**
   * Runs `store` once the writes queued before it are done, holding back every write until it ends,
   * since it sets the vault's keys one by one and saves them at once. `store` resolves with the new
   * key once the file holds the vault under it, or null when the file still holds the old one; the
   * writes held back or waiting to be tried again are then made with the key the file holds.
   */
  rekey(store: () => Promise<string | null>): Promise<string | null>;
  /** Once every change is on disk and no write runs, wipes what writes keep between them. */
  forget(): void;
  /** Whether the newest change is on disk, for the frame's banner and the question before closing. */
  readonly unsaved: StoreApi<UnsavedState>;
}

interface Job {
  items: readonly VaultItem[];
  /** Replaced by a re-key that ends while the job waits. */
  masterKey: string;
  /** The `cancel` count when it was queued: a cancelled write is never tried again. */
  round: number;
}

/**
 * A single writer: writes run one at a time in the order of the changes, and changes that arrive
 * while one runs collapse into the newest, since every write carries the whole vault. A write that
 * fails is kept, with the key it was made with, and tried again until one succeeds: a lock between
 * the two does not drop it.
 */
export function createVaultWriter(
  persist: (items: readonly VaultItem[], masterKey: string) => Promise<StoreFailure>,
  wipe: () => void = () => {},
) {
  const unsaved = createStore<UnsavedState>()(() => ({ failure: null }));
  let queued: Job | null = null;
  const rekeys: { store: () => Promise<string | null>; done: (key: string | null) => void }[] = [];
  // Set while the newest change, failed and not yet superseded, waits to be tried again.
  let retry: ReturnType<typeof setTimeout> | null = null;
  let retrying: Job | null = null;
  let running = false;
  let round = 0;
  let wipeWhenIdle = false;
  // The current drain, which ends only once the queue is empty; a finished one when idle.
  let settled = Promise.resolve();

  function stopRetrying() {
    if (retry !== null) clearTimeout(retry);
    retry = null;
    retrying = null;
  }

  function retryLater(job: Job) {
    retrying = job;
    retry = setTimeout(() => {
      retry = null;
      retrying = null;
      queued = job;
      start();
    }, RETRY_DELAY_MS);
  }

  async function attempt(job: Job): Promise<StoreFailure> {
    try {
      return await persist(job.items, job.masterKey);
    } catch (error) {
      // persist logs and reports its own failures; this only keeps a surprise from stalling the rest.
      console.error("Failed to write vault to disk:", error);
      return String(error);
    }
  }

  async function writeQueued(job: Job) {
    queued = null;
    const failure = await attempt(job);
    // A wipe cancelled it meanwhile: trying it again would put the vault back into the empty store.
    if (job.round !== round) return;
    unsaved.setState({ failure });
    // A newer change carries this one's too, and is written next.
    if (failure !== null && queued === null) retryLater(job);
  }

  async function runRekey({ store, done }: (typeof rekeys)[number]) {
    let key: string | null = null;
    try {
      key = await store();
    } catch (error) {
      console.error("Failed to re-key the vault:", error);
    }
    // Written under the old key now, these would no longer match the file's validation value.
    if (key !== null) for (const job of [queued, retrying]) if (job) job.masterKey = key;
    done(key);
  }

  async function drain() {
    running = true;
    for (;;) {
      if (queued) await writeQueued(queued);
      else if (rekeys.length > 0) await runRekey(rekeys.shift()!);
      else break;
    }
    running = false;
    wipeOnceIdle();
  }

  function wipeOnceIdle() {
    if (!wipeWhenIdle || running || retry !== null) return;
    wipeWhenIdle = false;
    wipe();
  }

  function start() {
    if (!running) settled = drain();
  }

  const writer: VaultWriter = {
    write(items, masterKey) {
      if (masterKey === null) return;
      stopRetrying();
      queued = { items, masterKey, round };
      start();
    },
    cancel() {
      round += 1;
      queued = null;
      stopRetrying();
      unsaved.setState({ failure: null });
      wipeOnceIdle();
    },
    idle() {
      return settled;
    },
    rekey(store) {
      return new Promise((done) => {
        rekeys.push({ store, done });
        start();
      });
    },
    forget() {
      wipeWhenIdle = true;
      wipeOnceIdle();
    },
    unsaved,
  };
  return writer;
}
