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

/**
 * Whether the password is the open vault's master password: it must make the open vault's key
 * again from the stored salt and parameters. "failed" when that can't be learned.
 */
export async function checkMasterPassword(password: string): Promise<"right" | "wrong-password" | "failed"> {
  const openKey = vaultStore.getState().masterKey;
  if (openKey === null) return "failed";
  const salt = await getSecureItem("vault_salt");
  const kdf = await readStoredKdf();
  if (salt === null || kdf === "damaged") return "failed";
  const key = await deriveVaultKey(password, salt, kdf);
  if (key === null) return "failed";
  return key === openKey ? "right" : "wrong-password";
}

/** Stores the open vault under a new master password, and keeps it open under the new key. */
export const changeMasterPassword = pendingWrite(
  async (current: string, next: string): Promise<PasswordChange> => {
    const openKey = vaultStore.getState().masterKey;
    const check = await checkMasterPassword(current);
    if (check !== "right" || openKey === null) return check === "wrong-password" ? check : "failed";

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
