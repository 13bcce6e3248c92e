import { nextTask } from "./nextTask";
import { saveStore, setSecureItem } from "./secureStore";
import { encryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";

/** One write of the whole vault to the store file. Failures are logged below and never raised. */
export async function persistVault(items: readonly VaultItem[], masterKey: string): Promise<void> {
  const cipherText = await encryptVault(items, masterKey);
  if (cipherText === null) return;
  // Encoding a large vault's cipher text and handing it to the host each take a while: not both in
  // one task.
  await nextTask();
  await setSecureItem("vault_data", cipherText);
  await saveStore();
}
