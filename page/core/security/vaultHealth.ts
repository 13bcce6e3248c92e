/** What a finished scan found, in counts. */
export interface ScanCounts {
  /** Password items scanned, empty passwords included. */
  total: number;
  exposed: number;
  /** Lookups that could not say whether the password is known. */
  failed: number;
}

export const RING_GREEN = "#34C759";
export const RING_RED = "#FF3B30";
const RING_NEUTRAL = "var(--subText)";

/**
 * The health percent over the items that could be checked, or null when none could. An item
 * whose lookup failed is left out rather than counted as safe.
 */
export function vaultHealth({ total, exposed, failed }: ScanCounts): number | null {
  if (total === 0) return 100;
  const checked = total - failed;
  if (checked <= 0) return null;
  // Multiplying first keeps exact halves exact, so they round up as they should.
  return Math.max(0, 100 - Math.round((exposed * 100) / checked));
}

/**
 * The ring's colour once a scan is done: red for any exposure, even one too few to move the
 * rounded health below 100; green only for a complete scan that found nothing (health 100).
 */
export function healthColour({ exposed, failed }: ScanCounts): string {
  if (exposed > 0) return RING_RED;
  return failed === 0 ? RING_GREEN : RING_NEUTRAL;
}
