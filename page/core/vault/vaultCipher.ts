import { decryptText, encryptBytes } from "../cipher";
import { createVaultJson } from "./vaultJson";
import type { VaultItem } from "./vaultItem";

/** The cipher text of the compact vault JSON, or null as `encryptBytes` gives it. */
export async function encryptVault(items: readonly VaultItem[], masterKey: string): Promise<string | null> {
  const json = createVaultJson();
  try {
    return await encryptBytes(json.write(items), masterKey);
  } finally {
    json.forget();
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
