import { useCallback, useEffect, useState } from "react";
import { BrowserRouter } from "react-router";
import { vaultStore } from "../core/vaultStore";
import { answerCloseRequests } from "../core/windowControls";
import { AccountScreen } from "./account/AccountScreen";
import { AppLayout } from "./AppLayout";
import { TitleBar } from "./TitleBar";
import { useAutoLock } from "./useAutoLock";

/**
 * The page's root. It starts locked on every start; locking keeps the path, so unlocking again
 * shows the screen that was open.
 */
export function AppRoot() {
  const [unlocked, setUnlocked] = useState(false);
  const lock = useCallback(() => {
    vaultStore.getState().clearVault();
    setUnlocked(false);
  }, []);
  useAutoLock(unlocked, lock);
  useEffect(answerCloseRequests, []);

  return (
    <BrowserRouter>
      {unlocked ? (
        <AppLayout />
      ) : (
        <div className="flex h-screen flex-col bg-background pt-8">
          <TitleBar />
          {/* Unmounted while unlocked, so every lock shows a fresh screen. */}
          <AccountScreen onUnlock={() => setUnlocked(true)} />
        </div>
      )}
    </BrowserRouter>
  );
}
