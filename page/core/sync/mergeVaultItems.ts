import type { VaultItem } from "../vaultItem";

/** Only objects with a text `id` can be matched across devices; anything else is not an item. */
export function isVaultItem(value: unknown): value is VaultItem {
  return (
    typeof value === "object" &&
    value !== null &&
    !Array.isArray(value) &&
    typeof (value as { id?: unknown }).id === "string"
  );
}

function stampOf(field: unknown): number {
  return typeof field === "number" && Number.isFinite(field) ? field : 0;
}

/** `updated_at` when set, else `created_at` when set, else 0; a stamp that is no number counts as unset. */
export function itemStamp(item: VaultItem): number {
  return stampOf(item.updated_at) || stampOf(item.created_at);
}

/**
 * Merges by `id`, whole items only: the newer stamp wins, the local item on a tie. Local items keep
 * their order (a later local duplicate takes the earlier one's place); items only the other side
 * has follow in the order received. Nothing is ever dropped, tombstones included. Incoming entries
 * that are not items (see `isVaultItem`) are skipped.
 */
export function mergeVaultItems(local: readonly VaultItem[], incoming: readonly unknown[]): VaultItem[] {
  const merged: VaultItem[] = [];
  const positions = new Map<string, number>();

  function enter(item: VaultItem, wins: (held: VaultItem) => boolean) {
    const position = positions.get(item.id);
    if (position === undefined) {
      positions.set(item.id, merged.length);
      merged.push(item);
    } else if (wins(merged[position]!)) {
      merged[position] = item;
    }
  }

  for (const item of local) {
    // A local entry without an id cannot be matched, but it is the user's data: it keeps its place.
    if (isVaultItem(item)) enter(item, () => true);
    else merged.push(item);
  }
  for (const item of incoming) {
    if (isVaultItem(item)) enter(item, (held) => itemStamp(item) > itemStamp(held));
  }
  return merged;
}
