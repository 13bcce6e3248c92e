/**
 * Writes text to the system clipboard; false when the web view refuses. The text is often a
 * secret, so a refusal is reported to the caller and never logged.
 */
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}
