import { decryptText, encryptText } from "../cipher";

/** Encrypted into "vault_validation"; decrypting it back proves the master password. */
export const CHECK_STRING = "LOCKWELL_OK";

/** The "vault_validation" value for this key, or null (logged) when it can't be encrypted. */
export function sealValidation(masterKey: string): Promise<string | null> {
  return encryptText(CHECK_STRING, masterKey);
}

/** Whether the stored validation value was sealed under this key. */
export async function opensValidation(validation: string, masterKey: string): Promise<boolean> {
  return (await decryptText(validation, masterKey)) === CHECK_STRING;
}
