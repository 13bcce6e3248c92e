import { decryptText, encryptBytes } from "./cipher";
import { itemJsonBytes } from "./vault/itemJsonBytes";
import { reusableBuffer } from "./vault/reusableBuffer";
import { jsonBytesInSlices } from "./vault/slices";
import type { VaultItem } from "./vaultItem";

// Every write of a large vault writes megabytes of JSON. Into memory that the write before used,
// 3 MB take about a millisecond; into new memory, up to ten times that. The buffer holds zeros
// between writes.
const plainJson = reusableBuffer();

/** The cipher text of the compact vault JSON, or null as `encryptBytes` gives it. */
export async function encryptVault(items: readonly VaultItem[], masterKey: string): Promise<string | null> {
  // Made in slices, and never in the task of the change itself: with thousands of entries the
  // JSON alone takes tens of milliseconds. The key is made meanwhile.
  const plain = jsonBytesInSlices(items, itemJsonBytes, plainJson.borrow);
  try {
    return await encryptBytes(plain, masterKey);
  } finally {
    plainJson.giveBack(await plain);
  }
}

function isVault(value: unknown): value is VaultItem[] {
  // Screens read fields of every entry, so one entry that isn't an object makes the vault unusable.
  return (
    Array.isArray(value) &&
    value.every((item) => typeof item === "object" && item !== null && !Array.isArray(item))
  );
}

/** The items a stored "vault_data" value holds, or null when it can't be read under this key. */
export async function decryptVault(stored: string, masterKey: string): Promise<VaultItem[] | null> {
  // Store files of earlier versions hold the vault JSON in plain; it is sealed on the next write.
  const json = stored.startsWith("[") ? stored : await decryptText(stored, masterKey);
  if (json === null) return null;
  try {
    const value: unknown = JSON.parse(json);
    return isVault(value) ? value : null;
  } catch {
    return null;
  }
}
