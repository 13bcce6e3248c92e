import { MAX_LENGTH, MIN_LENGTH, type CharacterOptions } from "../../core/security/passwordGenerator";
import { SwitchRow } from "./Switch";

const SWITCHES: [keyof CharacterOptions, string][] = [
  ["uppercase", "Uppercase (A-Z)"],
  ["lowercase", "Lowercase (a-z)"],
  ["numbers", "Numbers (0-9)"],
  ["symbols", "Symbols (!@#)"],
];

export interface GeneratorOptionsProps {
  length: number;
  options: CharacterOptions;
  onLength: (length: number) => void;
  onOptions: (options: CharacterOptions) => void;
}

/** The length slider and the four character-set switches. */
export function GeneratorOptions({ length, options, onLength, onOptions }: GeneratorOptionsProps) {
  return (
    <>
      <h2 className="mb-3 ml-1 text-xs font-bold tracking-wider text-subText uppercase">Options</h2>
      <div className="divide-y divide-border overflow-hidden rounded-2xl border border-border bg-card">
        <div className="px-5 py-4">
          <span className="mb-3 flex items-center justify-between">
            <span className="text-text">Length</span>
            <span className="font-bold text-primary">{length}</span>
          </span>
          <input
            type="range"
            aria-label="Length"
            min={MIN_LENGTH}
            max={MAX_LENGTH}
            step={1}
            value={length}
            onChange={(event) => onLength(Number(event.target.value))}
            className="h-2 w-full cursor-pointer appearance-none rounded-full bg-inputBg accent-primary [&::-webkit-slider-thumb]:h-5 [&::-webkit-slider-thumb]:w-5 [&::-webkit-slider-thumb]:appearance-none [&::-webkit-slider-thumb]:rounded-full [&::-webkit-slider-thumb]:bg-primary"
          />
        </div>
        {SWITCHES.map(([option, label]) => (
          <SwitchRow
            key={option}
            label={label}
            checked={options[option]}
            onChange={(on) => onOptions({ ...options, [option]: on })}
          />
        ))}
      </div>
    </>
  );
}
