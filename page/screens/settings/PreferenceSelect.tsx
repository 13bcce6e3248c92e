import { ChevronDown } from "lucide-react";
import { useState } from "react";

export interface PreferenceSelectProps {
  label: string;
  choices: readonly { value: string; label: string }[];
  /** Shown while nothing is stored; the reader of the setting means the same by nothing. */
  defaultChoice: string;
  preference: { read(): string | null; save(value: string): void };
}

/** A drop-down for a setting of this device; every choice is stored at once and read where it is used. */
export function PreferenceSelect({ label, choices, defaultChoice, preference }: PreferenceSelectProps) {
  const [choice, setChoice] = useState(() => preference.read() || defaultChoice);

  function choose(value: string) {
    setChoice(value);
    preference.save(value);
  }

  // Drawn by the page rather than the toolkit, whose native look ignores the dark theme.
  return (
    <div className="relative">
      <select
        aria-label={label}
        className="appearance-none rounded-lg border border-border bg-inputBg py-1.5 pr-9 pl-3 text-sm text-text outline-none focus:border-primary"
        value={choice}
        onChange={(event) => choose(event.target.value)}
      >
        {choices.map(({ value, label: text }) => (
          <option key={value} value={value}>
            {text}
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
