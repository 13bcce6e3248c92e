// The store file as the page writes it, made and read outside the app: the key from the master
// password with Argon2id by the `argon2` command (or, for a vault of the earlier kind without
// "vault_kdf", with PBKDF2), the vault sealed and opened by the `openssl enc` command.
import { execFileSync } from "node:child_process";
import { pbkdf2Sync, randomUUID } from "node:crypto";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const CHECK_STRING = "LOCKWELL_OK";
const ENC = ["enc", "-aes-256-cbc", "-md", "md5", "-a", "-A", "-pass", "env:LOCKWELL_VAULT_KEY"];

const storePath = (dataHome) => path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat");
const pbkdf2Key = (password, salt) => pbkdf2Sync(password, salt, 5000, 32, "sha256").toString("hex");

/** The master key of a store's vault, made as the store's "vault_kdf" says. */
function masterKey(store, password) {
  if (!store.vault_kdf) return pbkdf2Key(password, store.vault_salt);
  const { memory, iterations, parallelism } = JSON.parse(store.vault_kdf);
  const args = [store.vault_salt, "-id", "-t", iterations, "-k", memory, "-p", parallelism, "-l", "32", "-r"];
  return execFileSync("argon2", args.map(String), { input: password }).toString("utf8").trim();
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
 * Writes a store file holding an account with these items, as a creation of the earlier kind and a
 * save leave it; the app moves it to an Argon2id key at its first unlock.
 */
export function writeVaultFile(dataHome, { email, password, items }) {
  const salt = randomUUID();
  const key = pbkdf2Key(password, salt);
  const store = {
    user_email: email,
    vault_salt: salt,
    vault_validation: openssl(ENC, CHECK_STRING, key),
    vault_data: openssl(ENC, JSON.stringify(items), key),
  };
  mkdirSync(path.dirname(storePath(dataHome)), { recursive: true, mode: 0o700 });
  writeFileSync(storePath(dataHome), JSON.stringify(store, null, 2), { mode: 0o600 });
}

/** The items of a store's vault, from the store file's parsed content and the master password. */
export function openVault(store, password) {
  const key = masterKey(store, password);
  return JSON.parse(openssl([...ENC, "-d"], `${store.vault_data}\n`, key));
}

/** The items of the vault in the store file, opened with the master password. */
export function readVaultFile(dataHome, password) {
  return openVault(JSON.parse(readFileSync(storePath(dataHome), "utf8")), password);
}
