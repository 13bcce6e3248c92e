import { decryptText, deriveMasterKey, encryptText, generateSalt } from "../cipher";
import { clearSecureStore, getSecureItem, readSecureItem, saveStore, setSecureItem } from "../secureStore";
import { pendingWrite } from "../pendingWrites";
import { decryptVault, encryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";
import { vaultStore, vaultWritesSettled } from "./vaultStore";

const EMAIL_KEY = "user_email";

/** Encrypted into "vault_validation"; decrypting it back proves the master password. */
export const CHECK_STRING = "LOCKWELL_OK";

export type UnlockOutcome =
  | "unlocked"
  /** No salt or validation value is stored (or they can't be read). */
  | "no-vault"
  | "wrong-password"
  /** The password is right, but "vault_data" can't be read or decoded; nothing was opened. */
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
  const masterKey = await deriveMasterKey(password, salt);
  // Both are made before the first write, so a failure leaves the store as it was.
  const validation = await encryptText(CHECK_STRING, masterKey);
  const emptyVault = await encryptVault([], masterKey);
  if (validation === null || emptyVault === null) return false;

  await setSecureItem(EMAIL_KEY, email);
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

  const masterKey = await deriveMasterKey(password, salt);
  if ((await decryptText(validation, masterKey)) !== CHECK_STRING) return "wrong-password";

  // Opening writes the vault back at once: a value that was there but couldn't be read must not
  // be taken for an empty vault, or the write would destroy it.
  const stored = await readSecureItem("vault_data");
  if (stored.status === "failed") return "unreadable";
  const items = stored.status === "absent" ? [] : await decryptVault(stored.value, masterKey);
  if (items === null) return "unreadable";

  open(masterKey, items);
  return "unlocked";
});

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
