import { invoke } from "./bridge";
import { localPreference } from "./localPreference";

// Secrets go on the clipboard through the host, which marks them so clipboard managers skip them
// and takes them off again after the chosen delay, if nothing else was copied meanwhile.

const DEFAULT_SECONDS = 30;

export const clipboardClearPreference = localPreference("clipboardClearTime");

/**
 * How long a copied secret stays, in milliseconds, for a "clipboardClearTime" value: its whole
 * seconds, or null for "never". Absent, empty, and values that name no positive number of seconds
 * mean the default.
 */
export function clipboardClearDelay(preference: string | null): number | null {
  if (preference === "never") return null;
  const seconds = /^\d+$/.test(preference ?? "") ? Number(preference) : 0;
  // The host takes an hour at the most.
  return Math.min(seconds > 0 ? seconds : DEFAULT_SECONDS, 3600) * 1000;
}

/**
 * Puts a secret on the clipboard for the chosen time; false when the host refuses. The text is a
 * secret, so a refusal is reported to the caller and never logged.
 */
export async function copySecret(text: string): Promise<boolean> {
  try {
    await invoke("copy_secret", { text, clearAfterMs: clipboardClearDelay(clipboardClearPreference.read()) });
    return true;
  } catch {
    return false;
  }
}

/** Takes our secret off the clipboard now, if it is still there: every lock does. */
export async function clearSecretClipboard(): Promise<void> {
  try {
    await invoke("clear_secret_clipboard", {});
  } catch (error) {
    console.error("Failed to clear the clipboard:", error);
  }
}
