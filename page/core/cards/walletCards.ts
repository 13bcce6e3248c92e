import type { VaultItem } from "../vault/vaultItem";

/** The cards the wallet shows, in the vault's order: soft-deleted ones stay in the vault but not here. */
export function walletCards(items: readonly VaultItem[]): VaultItem[] {
  return items.filter((item) => item.type === "card" && item.isDeleted !== true);
}
