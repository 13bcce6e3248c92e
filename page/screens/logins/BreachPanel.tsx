import { ShieldAlert, ShieldCheck, ShieldQuestion } from "lucide-react";
import type { ReactNode } from "react";
import type { BreachLookup } from "./useBreachCount";

function Panel({
  tone,
  icon,
  title,
  children,
}: {
  tone: string;
  icon: ReactNode;
  title: string;
  children: ReactNode;
}) {
  return (
    <div role="status" className={`flex items-start gap-4 rounded-2xl border p-4 ${tone}`}>
      <span className="shrink-0">{icon}</span>
      <div>
        <p className="font-bold">{title}</p>
        <p className="mt-1 text-sm text-text">{children}</p>
      </div>
    </div>
  );
}

/** The password's breach status under the credentials. */
export function BreachPanel({ lookup }: { lookup: BreachLookup }) {
  if (lookup.state === "checking") {
    return (
      <div role="status" className="flex items-center gap-3 rounded-2xl border border-border bg-card p-4">
        <span className="h-5 w-5 shrink-0 animate-spin rounded-full border-2 border-primary border-t-transparent" />
        <span className="text-sm text-subText">Scanning Breach Radar...</span>
      </div>
    );
  }
  const count = lookup.state === "answered" ? lookup.count : 0;
  if (count === null) {
    return (
      <Panel
        tone="border-subText text-subText"
        icon={<ShieldQuestion size={28} aria-hidden="true" />}
        title="Breach Check Unavailable"
      >
        Could not reach the breach database. Check your connection and open this login again.
      </Panel>
    );
  }
  if (count > 0) {
    return (
      <Panel
        tone="border-danger bg-danger/10 text-danger"
        icon={<ShieldAlert size={28} aria-hidden="true" />}
        title="Leaked Password!"
      >
        {/* Formatted here, not by a formatter made when the chunk loads: that happens on the
            locked screen, and the formatter pulls in about a megabyte of locale data. */}
        Found in <strong>{count.toLocaleString()}</strong> data breaches. Change immediately.
      </Panel>
    );
  }
  return (
    <Panel
      tone="border-success bg-success/10 text-success"
      icon={<ShieldCheck size={28} aria-hidden="true" />}
      title="Safe & Secure"
    >
      No leaks detected in known data breaches.
    </Panel>
  );
}
