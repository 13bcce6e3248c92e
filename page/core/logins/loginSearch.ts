import type { VaultItem } from "../vault/vaultItem";
import { fieldText } from "../fieldText";

// Items are never changed in place, so each one's folded texts can be kept for as long as it lives;
// after a vault change only the changed items are folded again.
const folded = new WeakMap<VaultItem, { name: string; email: string }>();

function foldedTexts(item: VaultItem) {
  let texts = folded.get(item);
  if (!texts) {
    texts = { name: fieldText(item.name).toLowerCase(), email: fieldText(item.email).toLowerCase() };
    folded.set(item, texts);
  }
  return texts;
}

/** One search's result: the kept positions in the index, and the logins at them. */
interface Search {
  needle: string;
  kept: number[];
  shown: VaultItem[];
}

/** The listable logins of one item list, with their folded texts side by side. */
interface SearchIndex {
  logins: VaultItem[];
  names: string[];
  emails: string[];
  /**
   * The searches along the text being typed, each one's text holding the one before it. Typing on
   * narrows the last one; erasing goes back to one already made, without a scan or a new list.
   */
  trail: Search[];
}

// Item lists are replaced, never changed in place, so an index holds for as long as its list lives.
// A keystroke over a large vault then runs over plain arrays, and narrows while the user types on.
const indexes = new WeakMap<readonly VaultItem[], SearchIndex>();

function searchIndex(items: readonly VaultItem[]): SearchIndex {
  let index = indexes.get(items);
  if (!index) {
    index = { logins: [], names: [], emails: [], trail: [] };
    for (const item of items) {
      if (item.isDeleted === true || item.type !== "password") continue;
      const { name, email } = foldedTexts(item);
      index.logins.push(item);
      index.names.push(name);
      index.emails.push(email);
    }
    indexes.set(items, index);
  }
  return index;
}

/**
 * The logins the vault list shows, in vault order: live password items whose name, or e-mail,
 * holds the search text. Case is folded with the Unicode default mapping (toLowerCase), which
 * does not depend on the user's locale; the text is used as typed, blanks included.
 */
export function searchLogins(items: readonly VaultItem[], search: string): readonly VaultItem[] {
  const index = searchIndex(items);
  const { logins, names, emails, trail } = index;
  const needle = search.toLowerCase();
  while (trail.length > 0 && !needle.includes(trail.at(-1)!.needle)) trail.pop();
  const from = trail.at(-1);
  if (from?.needle === needle) return from.shown;
  const matches = (at: number) =>
    names[at]!.includes(needle) || (emails[at] !== "" && emails[at]!.includes(needle));
  // A keystroke that keeps every login shown (the first letters of a name most logins share) hands
  // back the same list: nothing new for the collector, and nothing for the list to re-place.
  if (from?.kept.every(matches)) {
    trail.push({ ...from, needle });
    return from.shown;
  }
  let kept: number[];
  if (from) kept = from.kept.filter(matches);
  else {
    kept = [];
    for (let at = 0; at < logins.length; at++) if (matches(at)) kept.push(at);
  }
  const result = { needle, kept, shown: kept.map((at) => logins[at]!) };
  trail.push(result);
  return result.shown;
}
