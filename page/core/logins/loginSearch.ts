import type { VaultItem } from "../vaultItem";
import { itemText } from "./itemText";

/**
 * The logins the vault list shows, in vault order: live password items whose name, or e-mail,
 * holds the search text. Case is folded with the Unicode default mapping (toLowerCase), which
 * does not depend on the user's locale; the text is used as typed, blanks included.
 */
export function searchLogins(items: readonly VaultItem[], search: string): VaultItem[] {
  const needle = search.toLowerCase();
  return items.filter(
    (item) =>
      item.isDeleted !== true &&
      item.type === "password" &&
      (itemText(item.name).toLowerCase().includes(needle) ||
        (itemText(item.email) !== "" && itemText(item.email).toLowerCase().includes(needle))),
  );
}
