import { RefreshCw } from "lucide-react";
import { SyncPanel } from "./SyncPanel";
import { SyncSteps } from "./SyncSteps";
import { useDeviceSync } from "./useDeviceSync";

/** Shows the phone where to reach this computer and merges the vault it posts. */
export function SyncScreen() {
  const { state, refresh } = useDeviceSync();
  return (
    <section aria-label="Device Sync" className="@container mx-auto max-w-5xl p-8">
      <header className="mb-10 flex items-start justify-between gap-4">
        <div>
          <h1 className="text-3xl font-bold text-text">Device Sync</h1>
          <p className="mt-2 text-subText">Connect your mobile phone to transfer your vault securely.</p>
        </div>
        <button
          type="button"
          onClick={refresh}
          className="flex shrink-0 items-center gap-2 rounded-xl bg-inputBg px-4 py-2 text-text transition-colors hover:bg-border"
        >
          <RefreshCw size={18} aria-hidden="true" />
          Refresh IP
        </button>
      </header>
      <div className="grid items-center gap-10 @2xl:grid-cols-2">
        <SyncSteps />
        <SyncPanel state={state} />
      </div>
    </section>
  );
}
