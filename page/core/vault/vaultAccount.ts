import { generateSalt } from "../cipher";
import { clearSecureStore, getSecureItem, readSecureItem, saveStore, setSecureItem } from "../secureStore";
import { pendingWrite } from "../pendingWrites";
import { decryptVault, encryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";
import { deriveVaultKey, NEW_VAULT_KDF, readStoredKdf } from "./vaultKdf";
import { storeUnderNewKey } from "./vaultRekey";
import { rekeyVault, vaultStore, vaultWritesSettled } from "./vaultStore";
import { opensValidation, sealValidation } from "./vaultValidation";

const EMAIL_KEY = "user_email";

export type UnlockOutcome =
  | "unlocked"
  /** No salt or validation value is stored (or they can't be read). */
  | "no-vault"
  | "wrong-password"
  /**
   * "vault_kdf" names no key this page can make, no key could be made, or the password is right but
   * "vault_data" can't be read or decoded; nothing was opened and nothing stored was touched.
   */
  | "unreadable";

// Each operation below may end in a write (a creation, the write-back of an unlock, a wipe, the
// creation that follows the check for a stored vault): the window waits for it before closing.

function open(masterKey: string, items: VaultItem[]) {
  const vault = vaultStore.getState();
  vault.setMasterKey(masterKey);
  vault.setItems(items);
}

/**
 * Creates a new vault under this password and opens it. Gives false, storing nothing, when the
 * values can't be encrypted. A store write that fails is logged below and doesn't stop it.
 */
export const createVault = pendingWrite(async (email: string, password: string): Promise<boolean> => {
  // Writes of a vault locked a moment ago still carry its old key: they must not land on top.
  await vaultWritesSettled();
  const salt = generateSalt();
  const masterKey = await deriveVaultKey(password, salt, NEW_VAULT_KDF);
  if (masterKey === null) return false;
  // Both are made before the first write, so a failure leaves the store as it was.
  const validation = await sealValidation(masterKey);
  const emptyVault = await encryptVault([], masterKey);
  if (validation === null || emptyVault === null) return false;

  await setSecureItem(EMAIL_KEY, email);
  await setSecureItem("vault_kdf", JSON.stringify(NEW_VAULT_KDF));
  await setSecureItem("vault_salt", salt);
  await setSecureItem("vault_validation", validation);
  await setSecureItem("vault_data", emptyVault);
  await saveStore();
  open(masterKey, []);
  return true;
});

/** The e-mail address the vault was created with; null when none is stored or it can't be read. */
export function storedEmail(): Promise<string | null> {
  return getSecureItem(EMAIL_KEY);
}

/** Opens the stored vault if the password is right. */
export const unlockVault = pendingWrite(async (password: string): Promise<UnlockOutcome> => {
  // A lock lets the last changes finish writing; read the vault only once they are in the store.
  await vaultWritesSettled();
  const salt = await getSecureItem("vault_salt");
  const validation = await getSecureItem("vault_validation");
  if (salt === null || validation === null) return "no-vault";

  // Damage is found before any key is made, and the store stays as it is.
  const kdf = await readStoredKdf();
  if (kdf === "damaged") return "unreadable";
  const masterKey = await deriveVaultKey(password, salt, kdf);
  if (masterKey === null) return "unreadable";
  if (!(await opensValidation(validation, masterKey))) return "wrong-password";

  // Opening writes the vault back at once: a value that was there but couldn't be read must not
  // be taken for an empty vault, or the write would destroy it.
  const stored = await readSecureItem("vault_data");
  if (stored.status === "failed") return "unreadable";
  const items = stored.status === "absent" ? [] : await decryptVault(stored.value, masterKey);
  if (items === null) return "unreadable";

  if (kdf === null && (await openUnderNewKey(password, items, masterKey))) return "unlocked";
  // A vault whose upgrade failed stays under its old key, which is the key the file holds.
  open(masterKey, items);
  return "unlocked";
});

/**
 * Moves a vault of the earlier kind to a key made with the new vaults' parameters, and opens it.
 * Its re-key is the one write of the vault that opening it needs. False when the file still holds
 * the old vault.
 */
async function openUnderNewKey(password: string, items: VaultItem[], oldKey: string): Promise<boolean> {
  const key = await rekeyVault(() => storeUnderNewKey(password, items, oldKey));
  if (key === null) return false;
  vaultStore.getState().openStored(key, items);
  return true;
}

/**
 * Whether a creation would replace a stored vault. A salt that can't be read counts as one: the
 * vault may well be there.
 */
export const holdsVault = pendingWrite(async (): Promise<boolean> => {
  return (await readSecureItem("vault_salt")).status !== "absent";
});

/** Removes every stored key and drops the vault from memory. */
export const wipeVault = pendingWrite(async (): Promise<void> => {
  // The vault leaves memory first and the last write finishes before the store is emptied, so no
  // write still on its way can put "vault_data" back into the wiped store.
  vaultStore.getState().discardVault();
  await vaultWritesSettled();
  await clearSecureStore();
});
