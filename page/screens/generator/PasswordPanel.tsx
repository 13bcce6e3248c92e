import { Copy, RefreshCw } from "lucide-react";
import { strengthRating, strengthScore } from "../../core/security/strength";

export interface PasswordPanelProps {
  password: string;
  onRegenerate: () => void;
  onCopy: () => void;
}

/** The generated password, its strength, and the regenerate and copy buttons. */
export function PasswordPanel({ password, onRegenerate, onCopy }: PasswordPanelProps) {
  const { label, colour } = strengthRating(strengthScore(password));

  return (
    <div className="mb-8 flex flex-col items-center rounded-2xl border border-border bg-card p-8 text-center">
      <output
        aria-label="Generated password"
        className="mb-4 w-full font-mono text-3xl break-all text-text select-all [font-variant-ligatures:none]"
      >
        {password}
      </output>
      <p className="mb-6 text-sm font-bold tracking-widest uppercase" style={{ color: colour }}>
        {label}
      </p>
      <div className="flex w-full gap-3">
        <button
          type="button"
          title="Regenerate"
          aria-label="Regenerate"
          className="flex h-12 w-12 shrink-0 items-center justify-center rounded-xl bg-inputBg text-primary transition-colors hover:bg-border"
          onClick={onRegenerate}
        >
          <RefreshCw size={20} aria-hidden="true" />
        </button>
        <button
          type="button"
          className="flex h-12 flex-1 items-center justify-center gap-2 rounded-xl bg-primary font-bold text-on-filled transition-colors hover:bg-primary-hover"
          onClick={onCopy}
        >
          <Copy size={18} aria-hidden="true" />
          Copy Password
        </button>
      </div>
    </div>
  );
}
