import { fieldText } from "../fieldText";
import type { ItemFields } from "../vault/vaultItem";
import { addressHost } from "./addressHost";

/**
 * What makes two items the same entry: for a login its address host, username and password, for a
 * card its number's digits. Null for other items, which are never duplicates.
 */
export function duplicateKey(item: ItemFields): string | null {
  if (item.type === "password")
    return JSON.stringify([
      addressHost(fieldText(item.url)),
      fieldText(item.email),
      fieldText(item.password),
    ]);
  if (item.type === "card") return `card:${fieldText(item.cardNumber).replace(/\D/g, "")}`;
  return null;
}
