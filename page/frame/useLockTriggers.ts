import { useEffect } from "react";
import { watchInactivity } from "../core/autoLock";

/** Calls `onLock` after the preferred time without input while `active`; keep `onLock` stable. */
export function useAutoLock(active: boolean, onLock: () => void) {
  useEffect(() => (active ? watchInactivity(window, onLock) : undefined), [active, onLock]);
}
