import type { AccountMode } from "../../core/accountForm";

const MODES: [AccountMode, string][] = [
  ["unlock", "Unlock Vault"],
  ["create", "Create Vault"],
];

/** The two-way switch between unlocking and creating; a card-coloured pill marks the current half. */
export function ModeSwitch({ mode, onChange }: { mode: AccountMode; onChange: (mode: AccountMode) => void }) {
  return (
    <div role="tablist" className="relative mb-6 flex rounded-xl bg-inputBg p-1">
      {/* A class, not a style: the entry document paints this switch before any script runs, and
          its policy refuses inline styles. */}
      <div
        aria-hidden="true"
        className={`absolute inset-y-1 left-1 w-[calc(50%-0.25rem)] rounded-lg bg-card shadow-sm transition-transform duration-300 ease-out ${
          mode === "create" ? "translate-x-full" : ""
        }`}
      />
      {MODES.map(([value, label]) => (
        <button
          key={value}
          type="button"
          role="tab"
          aria-selected={mode === value}
          className={`relative flex-1 rounded-lg py-2 text-sm font-semibold transition-colors ${
            mode === value ? "text-text" : "text-subText"
          }`}
          onClick={() => onChange(value)}
        >
          {label}
        </button>
      ))}
    </div>
  );
}
