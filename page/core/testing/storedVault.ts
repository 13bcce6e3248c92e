import { deriveMasterKey, encryptText, generateSalt } from "../cipher";
import { CHECK_STRING } from "../vault/vaultAccount";
import { encryptVault } from "../vault/vaultCipher";
import type { VaultItem } from "../vault/vaultItem";
import type { FakeHost } from "./fakeHost";

/**
 * Puts a vault into the fake host's store as a creation leaves it: the e-mail, salt, validation
 * value and, unless `items` is null, the encrypted vault. Gives the vault's key.
 */
export async function storeVault(
  host: FakeHost,
  password: string,
  items: VaultItem[] | null = [],
  email = "ana@example.org",
) {
  const salt = generateSalt();
  const key = await deriveMasterKey(password, salt);
  host.entries.set("user_email", email);
  host.entries.set("vault_salt", salt);
  host.entries.set("vault_validation", await encryptText(CHECK_STRING, key));
  if (items) host.entries.set("vault_data", await encryptVault(items, key));
  return { key, salt };
}
