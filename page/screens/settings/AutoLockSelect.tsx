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

  return (
    <select
      aria-label="Auto-Lock Vault"
      className="rounded-lg border border-border bg-inputBg px-3 py-1.5 text-sm text-text outline-none focus:border-primary"
      value={choice}
      onChange={(event) => choose(event.target.value)}
    >
      {CHOICES.map(({ value, label }) => (
        <option key={value} value={value}>
          {label}
        </option>
      ))}
    </select>
  );
}
