import { textInPieces } from "../bridge";
import { sealInPieces } from "../cipher";
import { saveStore, setSecureItem, type StoreFailure } from "../secureStore";
import { createVaultJson } from "./vaultJson";
import type { VaultItem } from "./vaultItem";

// The last write's JSON, which the next write builds on.
const vaultJson = createVaultJson();

/**
 * One write of the whole vault to the store file; resolves with why it failed (logged below, never
 * raised), or null once the file holds it. One at a time: a write builds on the JSON of the one
 * before, and its pieces are read from it.
 */
export async function persistVault(items: readonly VaultItem[], masterKey: string): Promise<StoreFailure> {
  // Saving after a failed set would write the store's older vault and report success.
  return (await setVaultData(items, masterKey)) ?? (await saveStore());
}

/**
 * Sets "vault_data" to the items sealed under this key, without saving; under the same rule of one
 * at a time as `persistVault`.
 */
export async function setVaultData(items: readonly VaultItem[], masterKey: string): Promise<StoreFailure> {
  // The JSON is made in slices, and never in the task of the change itself: the first write of
  // thousands of entries takes tens of milliseconds. The key is made meanwhile.
  const sealing = await sealInPieces(vaultJson.write(items), masterKey);
  if (sealing === null) return "the vault could not be encrypted";
  // A large vault's cipher text takes a while to make and to hand to the host: each piece crosses
  // while the next is encrypted.
  return setSecureItem("vault_data", textInPieces(sealing.length, sealing.pieces));
}

/** Wipes the vault's JSON that writes keep between them; never while a write runs. */
export function forgetPersistedVault(): void {
  vaultJson.forget();
}
