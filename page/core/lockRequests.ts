import { subscribe } from "./hostEvents";
import { localPreference } from "./localPreference";

// The host asks for a lock when the screen locks, the machine is about to sleep or the session
// is locked; the user decides whether the vault follows.

const LOCK_REQUESTED = "lock-requested";

const preference = localPreference("lockWhenScreenLocks");

/** Whether the vault locks when the host asks; on unless turned off. */
export function readLockWithScreen(): boolean {
  return preference.read() !== "false";
}

export function saveLockWithScreen(on: boolean): void {
  preference.save(String(on));
}

/**
 * Calls `onLock` at each of the host's lock requests while the setting is on; it is read at each
 * request, so a change takes effect at once. Gives the function that stops listening.
 */
export function watchLockRequests(onLock: () => void): () => void {
  return subscribe(LOCK_REQUESTED, () => readLockWithScreen() && onLock(), "lock requests");
}
