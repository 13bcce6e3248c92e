import { Suspense, useCallback, useEffect, useState } from "react";
import { lazyScreen } from "../components/lazyScreen";
import { clearSecretClipboard } from "../core/secretClipboard";
import { vaultStore } from "../core/vault/vaultStore";
import { answerCloseRequests } from "../core/windowControls";
import { AccountScreen } from "./account/AccountScreen";
import { CloseQuestion } from "./CloseQuestion";
import { TitleBar } from "./TitleBar";
import { UnsavedChangesBanner } from "./UnsavedChangesBanner";
import { useLockTriggers } from "./useLockTriggers";

// The unlocked layout, with the router and every screen, is fetched while the user types the password.
const AppLayout = lazyScreen(() => import("./AppLayout").then((m) => m.AppLayout));

/**
 * The page's root. It starts locked on every start; locking keeps the path, so unlocking again
 * shows the screen that was open.
 */
export function AppRoot() {
  const [unlocked, setUnlocked] = useState(false);
  // Every way of locking comes here: the writes still running finish under the key they hold.
  const lock = useCallback(() => {
    vaultStore.getState().clearVault();
    setUnlocked(false);
    void clearSecretClipboard();
  }, []);
  useLockTriggers(unlocked, lock);
  useEffect(answerCloseRequests, []);

  // The router lives in the unlocked layout only: the locked one needs no location, which lets
  // the build render it outside a browser into the entry document. The path stays in the
  // history meanwhile, so unlocking again finds it.
  return (
    <div className="flex h-screen flex-col">
      <div className="min-h-0 flex-1">
        {unlocked ? (
          <Suspense fallback={<TitleBar />}>
            <AppLayout onLock={lock} />
          </Suspense>
        ) : (
          <div className="flex h-full flex-col bg-background pt-8">
            <TitleBar />
            <main className="flex min-h-0 flex-1 flex-col">
              {/* Unmounted while unlocked, so every lock shows a fresh screen. */}
              <AccountScreen onUnlock={() => setUnlocked(true)} />
            </main>
          </div>
        )}
      </div>
      {/* Both outlive a lock: the writer keeps trying with the key it holds. */}
      <UnsavedChangesBanner />
      <CloseQuestion />
    </div>
  );
}
