import { invoke } from "./bridge";

/**
 * Asks the host to open an address in the system's default program and returns at once. A
 * refusal (a scheme the host won't open, no handler) changes nothing on screen, so it is only
 * logged.
 */
export function openLink(url: string): void {
  invoke("plugin:opener|open_url", { url }).catch((error: unknown) => {
    console.error("Failed to open link:", error);
  });
}
