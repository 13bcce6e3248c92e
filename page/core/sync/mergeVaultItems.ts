import type { VaultItem } from "../vault/vaultItem";

/** Only objects with a text `id` can be matched across devices; anything else is not an item. */
export function isVaultItem(value: unknown): value is VaultItem {
  return (
    typeof value === "object" &&
    value !== null &&
    !Array.isArray(value) &&
    typeof (value as { id?: unknown }).id === "string"
  );
}

/** How far ahead of this clock a device's clock may run. */
export const CLOCK_SKEW_MS = 24 * 60 * 60 * 1000;

/**
 * A time stamp that can be believed: a whole number of milliseconds from the epoch to a day from
 * now. A larger one would win every later merge, so that one post could pin an entry for good.
 */
function isStamp(field: unknown, now: number): field is number {
  return Number.isSafeInteger(field) && (field as number) >= 0 && (field as number) <= now + CLOCK_SKEW_MS;
}

function stampOf(field: unknown, now: number): number {
  return isStamp(field, now) ? field : 0;
}

/**
 * `updated_at` when set, else `created_at` when set, else 0; a stamp that is not believable (see
 * `isStamp`) counts as unset, which also lets a sound version replace an entry pinned earlier.
 */
export function itemStamp(item: VaultItem, now = Date.now()): number {
  return stampOf(item.updated_at, now) || stampOf(item.created_at, now);
}

/** An incoming entry that can take part in a merge: an item whose `updated_at` is believable. */
export function isMergeableItem(value: unknown, now = Date.now()): value is VaultItem {
  return isVaultItem(value) && isStamp(value.updated_at, now);
}

/**
 * Merges by `id`, whole items only: the newer stamp wins, the local item on a tie. Local items keep
 * their order (a later local duplicate takes the earlier one's place); items only the other side
 * has follow in the order received. Nothing local is ever dropped, tombstones included. Incoming
 * entries that are malformed (see `isMergeableItem`) are skipped.
 */
export function mergeVaultItems(
  local: readonly VaultItem[],
  incoming: readonly unknown[],
  now = Date.now(),
): VaultItem[] {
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
    if (isMergeableItem(item, now)) enter(item, (held) => itemStamp(item, now) > itemStamp(held, now));
  }
  return merged;
}
