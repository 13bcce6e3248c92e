// Reads what the app left in its store file, the way an unlock does, with Node's own crypto.
import { createDecipheriv, createHash, pbkdf2Sync } from "node:crypto";
import { readFileSync } from "node:fs";
import path from "node:path";

export function storeFile(dataHome) {
  return readFileSync(path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat"), "utf8");
}

// OpenSSL's salted format: "Salted__", an 8-byte salt, then AES-256-CBC with key and IV from
// EVP_BytesToKey (MD5, one round) over the passphrase.
function decrypt(cipherText, passphrase) {
  const bytes = Buffer.from(cipherText, "base64");
  const salt = bytes.subarray(8, 16);
  let derived = Buffer.alloc(0);
  let block = Buffer.alloc(0);
  while (derived.length < 48) {
    block = createHash("md5")
      .update(Buffer.concat([block, Buffer.from(passphrase), salt]))
      .digest();
    derived = Buffer.concat([derived, block]);
  }
  const decipher = createDecipheriv("aes-256-cbc", derived.subarray(0, 32), derived.subarray(32, 48));
  return Buffer.concat([decipher.update(bytes.subarray(16)), decipher.final()]).toString("utf8");
}

/** The vault items as the store file holds them, opened with the master password. */
export function storedVault(dataHome, password) {
  const store = JSON.parse(storeFile(dataHome));
  const masterKey = pbkdf2Sync(password, store.vault_salt, 5000, 32, "sha256").toString("hex");
  return JSON.parse(decrypt(store.vault_data, masterKey));
}
