// The store file as the page writes it, made and read outside the app: the key from the master
// password with Node's Argon2id (PBKDF2 for a vault of the earlier kind, which has no "vault_kdf"),
// the vault sealed and opened by the `openssl enc` command.
import { execFileSync } from "node:child_process";
import { argon2Sync, pbkdf2Sync, randomUUID } from "node:crypto";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const CHECK_STRING = "LOCKWELL_OK";
const ENC = ["enc", "-aes-256-cbc", "-md", "md5", "-a", "-A", "-pass", "env:LOCKWELL_VAULT_KEY"];

/** The key parameters a vault made today carries in "vault_kdf", as the page sets them. */
export const VAULT_KDF = {
  algorithm: "argon2id",
  version: 19,
  memory: 65536,
  iterations: 20,
  parallelism: 2,
};

export const storePath = (dataHome) => path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat");

/** Argon2 as the host derives it: raw bytes in, the tag as lowercase hex. */
export function argon2Hex(type, { password, salt, memory, iterations, parallelism, secret, associatedData }) {
  return argon2Sync(type, {
    message: password,
    nonce: salt,
    memory,
    passes: iterations,
    parallelism,
    tagLength: 32,
    ...(secret && { secret }),
    ...(associatedData && { associatedData }),
  }).toString("hex");
}

/** The master key of a store's vault: Argon2id under its "vault_kdf", else PBKDF2 with 5,000 rounds. */
export function masterKey(password, store) {
  if (!store.vault_kdf) {
    return pbkdf2Sync(password, store.vault_salt, 5000, 32, "sha256").toString("hex");
  }
  const kdf = JSON.parse(store.vault_kdf);
  if (kdf.algorithm !== "argon2id" || kdf.version !== 19)
    throw new Error(`unexpected vault_kdf ${store.vault_kdf}`);
  return argon2Hex("argon2id", {
    password: Buffer.from(password, "utf8"),
    salt: Buffer.from(store.vault_salt, "utf8"),
    ...kdf,
  });
}

function openssl(args, input, key) {
  // openssl warns about the legacy key derivation on stderr; only its output matters.
  return execFileSync("openssl", args, {
    input,
    env: { ...process.env, LOCKWELL_VAULT_KEY: key },
    stdio: ["pipe", "pipe", "ignore"],
    // The benchmarks' vaults of thousands of logins seal to far more than the default 1 MiB.
    maxBuffer: 256 * 1024 * 1024,
  })
    .toString("utf8")
    .trim();
}

/**
 * Writes a store file holding an account with these items, as a creation and a save leave it;
 * `legacy` makes a vault of the earlier kind, keyed with PBKDF2 and without "vault_kdf".
 */
export function writeVaultFile(dataHome, { email, password, items, legacy = false }) {
  const header = { vault_salt: randomUUID(), ...(!legacy && { vault_kdf: JSON.stringify(VAULT_KDF) }) };
  const key = masterKey(password, header);
  const store = {
    user_email: email,
    ...header,
    vault_validation: openssl(ENC, CHECK_STRING, key),
    vault_data: openssl(ENC, JSON.stringify(items), key),
  };
  mkdirSync(path.dirname(storePath(dataHome)), { recursive: true, mode: 0o700 });
  writeFileSync(storePath(dataHome), JSON.stringify(store, null, 2), { mode: 0o600 });
}

/** The items of a store's vault, from the store file's parsed content and the master password. */
export function openVault(store, password) {
  const key = masterKey(password, store);
  return JSON.parse(openssl([...ENC, "-d"], `${store.vault_data}\n`, key));
}

/** Whether the master password opens the store's "vault_validation" to its check text. */
export function passwordOpens(store, password) {
  try {
    return (
      openssl([...ENC, "-d"], `${store.vault_validation}\n`, masterKey(password, store)) === CHECK_STRING
    );
  } catch {
    return false;
  }
}

/** The items of the vault in the store file, opened with the master password. */
export function readVaultFile(dataHome, password) {
  return openVault(JSON.parse(readFileSync(storePath(dataHome), "utf8")), password);
}
