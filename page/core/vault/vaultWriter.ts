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
  /** Once every change is on disk and no write runs, wipes what writes keep between them. */
  forget(): void;
  /** Whether the newest change is on disk, for the frame's banner and the question before closing. */
  readonly unsaved: StoreApi<UnsavedState>;
}

interface Job {
  items: readonly VaultItem[];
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
  // Set while the newest change, failed and not yet superseded, waits to be tried again.
  let retry: ReturnType<typeof setTimeout> | null = null;
  let running = false;
  let round = 0;
  let wipeWhenIdle = false;
  // The current drain, which ends only once the queue is empty; a finished one when idle.
  let settled = Promise.resolve();

  function stopRetrying() {
    if (retry !== null) clearTimeout(retry);
    retry = null;
  }

  function retryLater(job: Job) {
    retry = setTimeout(() => {
      retry = null;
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

  async function drain() {
    running = true;
    while (queued) {
      const job = queued;
      queued = null;
      const failure = await attempt(job);
      // A wipe cancelled it meanwhile: trying it again would put the vault back into the empty store.
      if (job.round !== round) continue;
      unsaved.setState({ failure });
      // A newer change carries this one's too, and is written next.
      if (failure !== null && queued === null) retryLater(job);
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
    forget() {
      wipeWhenIdle = true;
      wipeOnceIdle();
    },
    unsaved,
  };
  return writer;
}
