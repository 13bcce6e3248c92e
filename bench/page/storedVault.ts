// A store file holding a vault of many logins, as creating the vault and adding them would leave it.
import { deriveMasterKey, encryptText, generateSalt } from "../../page/core/cipher";
import { CHECK_STRING } from "../../page/core/vaultAccount";
import { encryptVault } from "../../page/core/vaultCipher";
import { makeVault } from "./cryptoBench";

export async function storeFileWithLogins(password: string, logins: number): Promise<string> {
  const salt = generateSalt();
  const key = await deriveMasterKey(password, salt);
  const store = {
    user_email: "ana@example.org",
    vault_salt: salt,
    vault_validation: await encryptText(CHECK_STRING, key),
    vault_data: await encryptVault(makeVault(logins), key),
  };
  return `${JSON.stringify(store, null, 2)}\n`;
}
