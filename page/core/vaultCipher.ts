import { decryptText, encryptBytes } from "./cipher";
import { createVaultJson, type VaultJson } from "./vault/vaultJson";
import type { VaultItem } from "./vaultItem";

/**
 * The cipher text of the compact vault JSON, or null as `encryptBytes` gives it. One write after
 * another of the same vault passes the same `json`, which keeps the last one's JSON to build on;
 * without it, the JSON is wiped once sealed.
 */
export async function encryptVault(
  items: readonly VaultItem[],
  masterKey: string,
  json?: VaultJson,
): Promise<string | null> {
  const writer = json ?? createVaultJson();
  // Made in slices, and never in the task of the change itself: the first write of thousands of
  // entries takes tens of milliseconds. The key is made meanwhile.
  const plain = writer.write(items);
  try {
    return await encryptBytes(plain, masterKey);
  } finally {
    if (json === undefined) writer.forget();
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
