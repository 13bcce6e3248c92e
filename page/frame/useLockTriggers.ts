import { useEffect } from "react";
import { watchInactivity } from "../core/autoLock";
import { watchLockRequests } from "../core/lockRequests";

function isLockShortcut(event: KeyboardEvent): boolean {
  return (
    event.ctrlKey && !event.altKey && !event.shiftKey && !event.metaKey && event.key.toLowerCase() === "l"
  );
}

/**
 * While `active`, calls `onLock` after the preferred time without input, on Ctrl+L, and when the
 * host asks for a lock (the screen locked, sleep, the session locked) and the user lets it; keep
 * `onLock` stable.
 */
export function useLockTriggers(active: boolean, onLock: () => void) {
  useEffect(() => {
    if (!active) return undefined;
    const stopWatching = watchInactivity(window, onLock);
    const stopListening = watchLockRequests(onLock);
    const onKey = (event: KeyboardEvent) => {
      if (!isLockShortcut(event)) return;
      event.preventDefault();
      onLock();
    };
    window.addEventListener("keydown", onKey);
    return () => {
      stopWatching();
      stopListening();
      window.removeEventListener("keydown", onKey);
    };
  }, [active, onLock]);
}
