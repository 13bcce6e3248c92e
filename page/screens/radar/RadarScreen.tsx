import { Activity, Search } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useStore } from "zustand";
import { healthColour, vaultHealth } from "../../core/security/vaultHealth";
import { scannedItems, scanVault, type ScanResult } from "../../core/security/vaultScan";
import { breachCount } from "../../core/security/breachCount";
import { vaultStore } from "../../core/vault/vaultStore";
import { HealthRing } from "./HealthRing";
import { ScanResults } from "./ScanResults";

/** Checks every login's password against the breach service and shows the vault's health. */
export function RadarScreen() {
  const logins = scannedItems(useStore(vaultStore, (state) => state.items));
  const [scanning, setScanning] = useState(false);
  const [progress, setProgress] = useState(0);
  const [result, setResult] = useState<ScanResult | null>(null);
  const running = useRef<AbortController | null>(null);

  // A scan stops with the screen: its results would not be shown anyway.
  useEffect(() => () => running.current?.abort(), []);

  async function scan() {
    const controller = new AbortController();
    running.current = controller;
    setScanning(true);
    setResult(null);
    setProgress(0);
    const found = await scanVault(logins, breachCount, setProgress, controller.signal);
    if (found === null) return;
    setResult(found);
    setScanning(false);
  }

  const disabled = scanning || logins.length === 0;
  const ScanIcon = scanning ? Activity : Search;

  return (
    <section aria-label="Breach Radar" className="mx-auto max-w-3xl p-8">
      <div className="mb-8 flex items-start justify-between gap-6">
        <div>
          <h1 className="text-3xl font-bold text-text">Breach Radar</h1>
          <p className="mt-1 text-subText">Scan your entire vault against known data breaches.</p>
        </div>
        <button
          type="button"
          disabled={disabled}
          className="flex shrink-0 items-center gap-2 rounded-full bg-primary px-6 py-3 font-bold text-on-filled transition-colors hover:bg-primary-hover disabled:opacity-50 disabled:hover:bg-primary"
          onClick={() => void scan()}
        >
          {/* Turned in steps: a smooth spin repaints every frame and slows the scan it stands for. */}
          <ScanIcon
            size={18}
            className={scanning ? "animate-[spin_1s_steps(12)_infinite]" : undefined}
            aria-hidden="true"
          />
          {scanning ? "Scanning..." : "Scan Vault"}
        </button>
      </div>

      <div className="mb-8 flex flex-col items-center rounded-2xl border border-border bg-card p-8">
        <HealthRing
          health={result ? vaultHealth(result) : null}
          colour={result ? healthColour(result) : "var(--primary)"}
        />
        {scanning && (
          <div
            role="progressbar"
            aria-label="Scan progress"
            aria-valuenow={progress}
            aria-valuemin={0}
            aria-valuemax={100}
            className="mt-6 h-1.5 w-full max-w-xs overflow-hidden rounded-full bg-inputBg"
          >
            {/* Scaled rather than sized: a new width would lay the page out again on every step. */}
            <div
              className="h-full origin-left bg-primary"
              style={{ transform: `scaleX(${progress / 100})` }}
            />
          </div>
        )}
      </div>

      {result && <ScanResults result={result} />}
    </section>
  );
}
