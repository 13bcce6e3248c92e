import { ChevronDown } from "lucide-react";
import { useState } from "react";
import { readAutoLockPreference, saveAutoLockPreference } from "../../core/autoLock";

const CHOICES = [
  { value: "1", label: "1 Minute" },
  { value: "5", label: "5 Minutes" },
  { value: "15", label: "15 Minutes" },
  { value: "never", label: "Never" },
];
const DEFAULT_CHOICE = "5";

/** The auto-lock drop-down; every choice is stored at once and the frame reads it at the next input. */
export function AutoLockSelect() {
  const [choice, setChoice] = useState(() => readAutoLockPreference() || DEFAULT_CHOICE);

  function choose(value: string) {
    setChoice(value);
    saveAutoLockPreference(value);
  }

  // Drawn by the page rather than the toolkit, whose native look ignores the dark theme.
  return (
    <div className="relative">
      <select
        aria-label="Auto-Lock Vault"
        className="appearance-none rounded-lg border border-border bg-inputBg py-1.5 pr-9 pl-3 text-sm text-text outline-none focus:border-primary"
        value={choice}
        onChange={(event) => choose(event.target.value)}
      >
        {CHOICES.map(({ value, label }) => (
          <option key={value} value={value}>
            {label}
          </option>
        ))}
      </select>
      <ChevronDown
        size={16}
        className="pointer-events-none absolute top-1/2 right-3 -translate-y-1/2 text-subText"
        aria-hidden="true"
      />
    </div>
  );
}
