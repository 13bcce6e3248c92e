import { generateSalt } from "../cipher";
import { deriveVaultKey, NEW_VAULT_KDF, parseVaultKdf, type StoredKdf } from "../vault/vaultKdf";
import { opensValidation, sealValidation } from "../vault/vaultValidation";
import { decryptVault, encryptVault } from "../vault/vaultCipher";
import type { VaultItem } from "../vault/vaultItem";
import { vaultStore, vaultWritesSettled } from "../vault/vaultStore";
import type { FakeHost } from "./fakeHost";

/**
 * Puts a vault into the fake host's store as a creation leaves it: the e-mail, key parameters,
 * salt, validation value and, unless `items` is null, the encrypted vault. A null `kdf` stores a
 * vault of the earlier kind, which has no "vault_kdf". Gives the vault's key.
 */
export async function storeVault(
  host: FakeHost,
  password: string,
  items: VaultItem[] | null = [],
  email = "ana@example.org",
  kdf: StoredKdf = NEW_VAULT_KDF,
) {
  const salt = generateSalt();
  const key = (await deriveVaultKey(password, salt, kdf))!;
  host.entries.set("user_email", email);
  if (kdf) host.entries.set("vault_kdf", JSON.stringify(kdf));
  host.entries.set("vault_salt", salt);
  host.entries.set("vault_validation", await sealValidation(key));
  if (items) host.entries.set("vault_data", await encryptVault(items, key));
  return { key, salt };
}

/**
 * The key and items that a store's values (the saved file, or the host's memory) hold for this
 * password; null when the password doesn't open them.
 */
export async function openStored(values: Record<string, unknown> | null, password: string) {
  const { vault_kdf: kdf, vault_salt: salt, vault_validation: validation, vault_data: data } = values ?? {};
  const key = await deriveVaultKey(password, String(salt), kdf ? parseVaultKdf(String(kdf)) : null);
  if (key === null || !(await opensValidation(String(validation), key))) return null;
  return { key, items: await decryptVault(String(data), key) };
}

/** The vault stored as `storeVault` does and open in the vault store, its first write settled. */
export async function openTestVault(host: FakeHost, password: string, items: VaultItem[]) {
  const { key } = await storeVault(host, password, items);
  vaultStore.getState().setMasterKey(key);
  vaultStore.getState().setItems(items);
  await vaultWritesSettled();
}

/** Locks the vault store again once its writes have settled, as a test leaves it. */
export async function closeTestVault() {
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
}
