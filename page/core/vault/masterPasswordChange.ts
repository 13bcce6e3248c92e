import { pendingWrite } from "../pendingWrites";
import { getSecureItem } from "../secureStore";
import { deriveVaultKey, readStoredKdf } from "./vaultKdf";
import { storeUnderNewKey } from "./vaultRekey";
import { rekeyVault, vaultStore } from "./vaultStore";

/**
 * "failed": the file still holds the vault under the current password (a key could not be made,
 * the store refused a value or the save, or the vault was locked before its turn came).
 */
export type PasswordChange = "changed" | "wrong-password" | "failed";

/** Stores the open vault under a new master password, and keeps it open under the new key. */
export const changeMasterPassword = pendingWrite(
  async (current: string, next: string): Promise<PasswordChange> => {
    const openKey = vaultStore.getState().masterKey;
    if (openKey === null) return "failed";
    const salt = await getSecureItem("vault_salt");
    const kdf = await readStoredKdf();
    if (salt === null || kdf === "damaged") return "failed";
    // The open vault's key is the file's key: the current password must make it again.
    const currentKey = await deriveVaultKey(current, salt, kdf);
    if (currentKey === null) return "failed";
    if (currentKey !== openKey) return "wrong-password";

    const newKey = await rekeyVault(async () => {
      const vault = vaultStore.getState();
      // Locked while waiting for its turn: the items have left memory, and storing none would
      // lose the vault. The file keeps it under the current password.
      if (vault.masterKey !== openKey) return null;
      return storeUnderNewKey(next, vault.items, openKey);
    });
    if (newKey === null) return "failed";
    // A lock during the re-key left nothing to swap; the writes it let finish took the new key.
    if (vaultStore.getState().masterKey === openKey) vaultStore.getState().setMasterKey(newKey);
    return "changed";
  },
);
