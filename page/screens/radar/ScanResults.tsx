import { ShieldCheck } from "lucide-react";
import type { ScanResult } from "../../core/security/vaultScan";
import { ExposedRow } from "./ExposedRow";

function heading({ failed, exposed }: ScanResult): string {
  if (failed > 0) return "Scan Incomplete";
  return exposed > 0 ? "Compromised Accounts" : "All Clear";
}

/** What the last finished scan found. A lookup that failed never reads as a clean password. */
export function ScanResults({ result }: { result: ScanResult }) {
  const title = heading(result);

  return (
    <div role="group" aria-label={title}>
      <h2 className="mb-3 ml-1 text-xs font-bold tracking-wider text-subText uppercase">{title}</h2>
      {result.failed > 0 && (
        <p role="alert" className="mb-3 rounded-2xl border border-subText p-4 text-text">
          {result.failed} of {result.withPassword} passwords could not be checked. Check your connection and
          scan again.
        </p>
      )}
      {result.failed === 0 && result.exposed === 0 && (
        <div className="flex items-center gap-4 rounded-2xl border border-success bg-success/10 p-4">
          <ShieldCheck size={32} className="shrink-0 text-success" aria-hidden="true" />
          <div>
            <p className="font-bold text-success">Your vault is completely secure.</p>
            <p className="text-sm text-text">None of your passwords appear in known public data breaches.</p>
          </div>
        </div>
      )}
      {result.entries.length > 0 && (
        <ul className="flex flex-col gap-3">
          {result.entries.map((entry, index) => (
            <ExposedRow key={`${index}:${entry.id}`} {...entry} />
          ))}
        </ul>
      )}
    </div>
  );
}
