import { RefreshCw } from "lucide-react";
import { useState } from "react";
import { AlertDialog } from "../../components/AlertDialog";
import type { SyncRequest } from "../../core/sync/deviceSync";
import { SyncPanel } from "./SyncPanel";
import { SyncSteps } from "./SyncSteps";
import { useDeviceSync } from "./useDeviceSync";

function requestText({ address, loopback }: SyncRequest): string {
  return `A device at ${loopback ? "this computer" : address} wants to exchange vaults with this computer.`;
}

/**
 * Shows the phone where to reach this computer and merges the vault it posts, once the user has
 * allowed the device.
 */
export function SyncScreen() {
  const { state, refresh, answer } = useDeviceSync();
  // The dialog fades out after the answer: it keeps the question it showed meanwhile.
  const [shown, setShown] = useState<SyncRequest | null>(null);
  if (state.question !== null && state.question !== shown) setShown(state.question);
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
      <AlertDialog
        visible={state.question !== null}
        type="warning"
        title="Allow Sync?"
        message={shown === null ? "" : requestText(shown)}
        buttons={[
          { text: "Deny", style: "cancel", onPress: () => answer(false) },
          { text: "Allow", onPress: () => answer(true) },
        ]}
        onClose={() => {}}
      />
    </section>
  );
}
