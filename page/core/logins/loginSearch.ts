import type { VaultItem } from "../vaultItem";
import { fieldText } from "../cards/fieldText";

// Items are never changed in place, so each one's folded texts can be kept for as long as it lives;
// a keystroke over a large vault then only compares.
const folded = new WeakMap<VaultItem, { name: string; email: string }>();

function foldedTexts(item: VaultItem) {
  let texts = folded.get(item);
  if (!texts) {
    texts = { name: fieldText(item.name).toLowerCase(), email: fieldText(item.email).toLowerCase() };
    folded.set(item, texts);
  }
  return texts;
}

/**
 * The logins the vault list shows, in vault order: live password items whose name, or e-mail,
 * holds the search text. Case is folded with the Unicode default mapping (toLowerCase), which
 * does not depend on the user's locale; the text is used as typed, blanks included.
 */
export function searchLogins(items: readonly VaultItem[], search: string): VaultItem[] {
  const needle = search.toLowerCase();
  return items.filter((item) => {
    if (item.isDeleted === true || item.type !== "password") return false;
    const { name, email } = foldedTexts(item);
    return name.includes(needle) || (email !== "" && email.includes(needle));
  });
}
