import { nextTask } from "./nextTask";
import { saveStore, setSecureItem } from "./secureStore";
import { createVaultJson } from "./vault/vaultJson";
import { encryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";

// The last write's JSON, which the next write builds on.
const vaultJson = createVaultJson();

/**
 * One write of the whole vault to the store file. Failures are logged below and never raised. One
 * at a time: a write builds on the JSON of the one before.
 */
export async function persistVault(items: readonly VaultItem[], masterKey: string): Promise<void> {
  const cipherText = await encryptVault(items, masterKey, vaultJson);
  if (cipherText === null) return;
  // Encoding a large vault's cipher text and handing it to the host each take a while: not both in
  // one task.
  await nextTask();
  await setSecureItem("vault_data", cipherText);
  await saveStore();
}

/** Wipes the vault's JSON that writes keep between them; never while a write runs. */
export function forgetPersistedVault(): void {
  vaultJson.forget();
}
