import type { VaultItem } from "../vault/vaultItem";
import type { ScanCounts } from "./vaultHealth";

/** A login whose password the breach service knows. */
export interface ExposedEntry {
  id: string;
  name: string;
  /** Times the service has seen the password; above 0. */
  count: number;
}

export interface ScanResult extends ScanCounts {
  /** In scan order. */
  entries: ExposedEntry[];
  /** Items with a password to look up; the others send no request. */
  withPassword: number;
}

/** Times a password was seen, or null when the lookup could not tell. */
export type BreachLookup = (password: string) => Promise<number | null>;

/** The logins a scan covers: every password item in vault order that the user has not deleted. */
export function scannedItems(items: readonly VaultItem[]): VaultItem[] {
  return items.filter((item) => item.type === "password" && item.isDeleted !== true);
}

/**
 * Looks the items' passwords up one at a time, in order, and reports the whole percent done
 * after each item. Stops early, giving null, once `signal` is aborted.
 */
export async function scanVault(
  items: readonly VaultItem[],
  lookup: BreachLookup,
  onProgress: (percent: number) => void,
  signal?: AbortSignal,
): Promise<ScanResult | null> {
  const result: ScanResult = { total: items.length, exposed: 0, failed: 0, withPassword: 0, entries: [] };
  for (const [index, item] of items.entries()) {
    const password = typeof item.password === "string" ? item.password : "";
    if (password !== "") {
      result.withPassword += 1;
      const count = await lookup(password);
      if (signal?.aborted) return null;
      if (count === null) result.failed += 1;
      else if (count > 0) result.entries.push({ id: item.id, name: String(item.name ?? ""), count });
    }
    onProgress(Math.round(((index + 1) * 100) / items.length));
  }
  result.exposed = result.entries.length;
  return result;
}
