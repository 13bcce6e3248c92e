import { localPreference } from "./localPreference";

/** The window events that count as the user being there. */
export const ACTIVITY_EVENTS = ["mousedown", "mousemove", "keydown", "scroll", "touchstart"] as const;

const DEFAULT_MINUTES = 5;
// setTimeout takes a signed 32-bit delay and fires at once for anything longer.
const LONGEST_DELAY_MS = 2 ** 31 - 1;

/**
 * The inactivity delay for an "autoLockTime" value: the minutes its text begins with, or null for
 * "never". Absent, empty, and values that name no positive number of minutes mean the default.
 */
export function autoLockDelay(preference: string | null): number | null {
  if (preference === "never") return null;
  const minutes = Number(/^\d+/.exec(preference ?? "")?.[0] ?? 0);
  return Math.min((minutes > 0 ? minutes : DEFAULT_MINUTES) * 60_000, LONGEST_DELAY_MS);
}

export const autoLockPreference = localPreference("autoLockTime");

/**
 * Calls `onLock` once after the preferred delay without activity on `target`. The preference is
 * read again at every activity, so a change takes effect with the next one. Gives the function
 * that stops watching.
 */
export function watchInactivity(
  target: Window,
  onLock: () => void,
  readPreference: () => string | null = autoLockPreference.read,
): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;

  function arm() {
    clearTimeout(timer);
    const delay = autoLockDelay(readPreference());
    timer = delay === null ? undefined : setTimeout(lock, delay);
  }

  function stop() {
    clearTimeout(timer);
    // Listening on the window itself: a region scrolling inside the page doesn't re-arm.
    for (const name of ACTIVITY_EVENTS) target.removeEventListener(name, arm);
  }

  function lock() {
    stop();
    onLock();
  }

  for (const name of ACTIVITY_EVENTS) target.addEventListener(name, arm, { passive: true });
  arm();
  return stop;
}
