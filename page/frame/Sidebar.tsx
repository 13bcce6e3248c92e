import { CreditCard, Lock, Radar, RefreshCw, Settings, Shield, Sparkles } from "lucide-react";
import { Link } from "react-router";
import { sidebarEntryClass, SidebarLink } from "./SidebarLink";

/** The navigation column of the unlocked layout; its top lies under the title bar. */
export function Sidebar({ onLock }: { onLock: () => void }) {
  return (
    <aside className="flex h-full w-56 shrink-0 flex-col border-r border-border bg-card pt-8">
      <div className="flex h-16 shrink-0 items-center gap-3 border-b border-border px-6">
        <Shield size={24} className="text-primary" aria-hidden="true" />
        <span className="text-lg font-bold tracking-wider text-text">Lockwell</span>
      </div>
      <nav aria-label="Main" className="mt-4 flex flex-col gap-2 px-3">
        <SidebarLink to="/vault" label="Vault" icon={Shield} />
        <SidebarLink to="/wallet" label="Digital Wallet" icon={CreditCard} />
        {/* A plain link by design: it never takes the active look. */}
        <Link
          to="/generator"
          className="flex items-center gap-3 rounded-lg p-3 text-text transition-colors hover:bg-inputBg"
        >
          <Sparkles size={20} aria-hidden="true" />
          Generator
        </Link>
        <SidebarLink to="/radar" label="Breach Radar" icon={Radar} />
        <SidebarLink to="/sync" label="Device Sync" icon={RefreshCw} />
      </nav>
      <div className="mt-auto flex flex-col gap-2 border-t border-border p-3">
        <button type="button" className={sidebarEntryClass(false)} onClick={onLock}>
          <Lock size={20} aria-hidden="true" />
          Lock
        </button>
        <SidebarLink to="/settings" label="Settings" icon={Settings} />
      </div>
    </aside>
  );
}
