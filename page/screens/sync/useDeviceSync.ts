import { useEffect, useState } from "react";
import { useStore } from "zustand";
import { createSyncSession } from "../../core/sync/syncSession";
import { vaultStore } from "../../core/vault/vaultStore";

/** The sync screen's session, alive exactly as long as the screen is shown. */
export function useDeviceSync() {
  const [session] = useState(createSyncSession);
  const items = useStore(vaultStore, (state) => state.items);
  const state = useStore(session.state);

  // Declared first so that opening asks for the address and seeds before it subscribes.
  useEffect(() => session.offer(items), [session, items]);
  useEffect(() => session.open(), [session]);

  return { state, refresh: session.refresh, answer: session.answer };
}
