import type { VaultItem } from "../vaultItem";

// Entries are never changed in place: every change makes a new object, which the screens'
// subscriptions rely on as well. So the JSON of an entry object, once made, stays right, and the
// write after one edit makes the JSON of that one entry anew rather than of thousands. Kept as
// UTF-8, since encoding the whole vault's text again costs a write more than joining the bytes.
const made = new WeakMap<VaultItem, Uint8Array>();
const encoder = new TextEncoder();

/** The UTF-8 bytes of `JSON.stringify(item)`, made once per entry object. */
export function itemJsonBytes(item: VaultItem): Uint8Array {
  let bytes = made.get(item);
  if (bytes === undefined) {
    bytes = encoder.encode(JSON.stringify(item));
    made.set(item, bytes);
  }
  return bytes;
}
