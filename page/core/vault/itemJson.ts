import type { VaultItem } from "../vaultItem";

// Entries are never changed in place: every change makes a new object, which the screens'
// subscriptions rely on as well. So the JSON of an entry object, once made, stays right, and the
// write after one edit makes the JSON of that one entry anew rather than of thousands.
const made = new WeakMap<VaultItem, string>();

/** `JSON.stringify(item)`, made once per entry object. */
export function itemJson(item: VaultItem): string {
  let json = made.get(item);
  if (json === undefined) {
    json = JSON.stringify(item);
    made.set(item, json);
  }
  return json;
}
