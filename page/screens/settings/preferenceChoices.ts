import { autoLockPreference } from "../../core/autoLock";
import { clipboardClearPreference } from "../../core/secretClipboard";
import type { PreferenceSelectProps } from "./PreferenceSelect";

function select(
  label: string,
  preference: PreferenceSelectProps["preference"],
  defaultChoice: string,
  choices: [value: string, label: string][],
): PreferenceSelectProps {
  return {
    label,
    preference,
    defaultChoice,
    choices: choices.map(([value, text]) => ({ value, label: text })),
  };
}

/** The auto-lock drop-down; the frame reads the choice at the next input. */
export const AUTO_LOCK = select("Auto-Lock Vault", autoLockPreference, "5", [
  ["1", "1 Minute"],
  ["5", "5 Minutes"],
  ["15", "15 Minutes"],
  ["never", "Never"],
]);

/** How long a copied secret stays on the clipboard; read at each copy. */
export const CLIPBOARD_CLEAR = select("Clear Clipboard", clipboardClearPreference, "30", [
  ["10", "10 seconds"],
  ["30", "30 seconds"],
  ["60", "1 minute"],
  ["never", "Never"],
]);
