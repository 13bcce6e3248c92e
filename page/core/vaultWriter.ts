import type { VaultItem } from "./vaultItem";

/** Writes the vault in the background on behalf of `VaultStore`. */
export interface VaultWriter {
  /** Queues a write of these items; without a key nothing is queued. Never waits. */
  write(items: readonly VaultItem[], masterKey: string | null): void;
  /** Drops the queued write, if any; a write already running finishes. */
  cancel(): void;
  /** Resolves once no write runs and none is queued. */
  idle(): Promise<void>;
  /** Once no write runs and none is queued, wipes what writes keep between them. */
  forget(): void;
}

interface Job {
  items: readonly VaultItem[];
  masterKey: string;
}

/**
 * A single writer: writes run one at a time in the order of the changes, and changes that arrive
 * while one runs collapse into the newest, since every write carries the whole vault.
 */
export function createVaultWriter(
  persist: (items: readonly VaultItem[], masterKey: string) => Promise<void>,
  wipe: () => void = () => {},
) {
  let queued: Job | null = null;
  let running = false;
  let wipeWhenIdle = false;
  // The current drain, which ends only once the queue is empty; a finished one when idle.
  let settled = Promise.resolve();

  async function drain() {
    running = true;
    while (queued) {
      const job = queued;
      queued = null;
      try {
        await persist(job.items, job.masterKey);
      } catch (error) {
        // persist logs its own failures; this only keeps a surprise from stalling later writes.
        console.error("Failed to write vault to disk:", error);
      }
    }
    running = false;
    if (wipeWhenIdle) {
      wipeWhenIdle = false;
      wipe();
    }
  }

  const writer: VaultWriter = {
    write(items, masterKey) {
      if (masterKey === null) return;
      queued = { items, masterKey };
      if (!running) settled = drain();
    },
    cancel() {
      queued = null;
    },
    idle() {
      return settled;
    },
    forget() {
      if (running) wipeWhenIdle = true;
      else wipe();
    },
  };
  return writer;
}
