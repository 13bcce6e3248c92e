import { generateSalt } from "../cipher";
import { readSecureItem, saveStore, setSecureItem, type StoredText } from "../secureStore";
import { setVaultData } from "./persistVault";
import { deriveVaultKey, NEW_VAULT_KDF } from "./vaultKdf";
import type { VaultItem } from "./vaultItem";
import { sealValidation } from "./vaultValidation";

// The values besides "vault_data" that make a vault under one key: a mix of two keys' opens nothing.
const KEY_VALUES = ["vault_kdf", "vault_salt", "vault_validation"] as const;

/**
 * Stores the items, which the store holds under `currentKey`, under a new salt and a key of this
 * password made with the new vaults' parameters: the four values that make a vault, then one save,
 * so the file holds either the old vault or the new one. Gives the new key; or null, with the
 * store's memory holding the vault under the current key again, when any step fails. Only through
 * `rekeyVault`, so that no other save lands between the first set and the save.
 */
export async function storeUnderNewKey(
  password: string,
  items: readonly VaultItem[],
  currentKey: string,
): Promise<string | null> {
  const salt = generateSalt();
  const key = await deriveVaultKey(password, salt, NEW_VAULT_KDF);
  const validation = key === null ? null : await sealValidation(key);
  if (key === null || validation === null) return null;

  // The values in the host's memory, which a later save would write: they may be newer than the file.
  const before = await Promise.all(KEY_VALUES.map((name) => readSecureItem(name)));
  if (before.some((value) => value.status === "failed")) return null;

  const failure =
    (await setSecureItem("vault_kdf", JSON.stringify(NEW_VAULT_KDF))) ??
    (await setSecureItem("vault_salt", salt)) ??
    (await setSecureItem("vault_validation", validation)) ??
    (await setVaultData(items, key)) ??
    (await saveStore());
  if (failure === null) return key;
  await putBack(before, items, currentKey);
  return null;
}

async function putBack(before: StoredText[], items: readonly VaultItem[], currentKey: string) {
  for (const [index, name] of KEY_VALUES.entries()) {
    const value = before[index]!;
    // The page reads "" as absent, so a key the old vault lacked stays lacking.
    await setSecureItem(name, value.status === "present" ? value.value : "");
  }
  // Sealed afresh rather than read before: the old cipher text of a large vault is megabytes to
  // fetch on every re-key, and these are the same items under the same key.
  await setVaultData(items, currentKey);
}
