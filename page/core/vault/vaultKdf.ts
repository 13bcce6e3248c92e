import { bytesToHex } from "@noble/hashes/utils.js";
import { invoke } from "../bridge";
import { decodeBase64, encodeBase64 } from "../base64";
import { derivePbkdf2Key } from "../cipher";
import { readSecureItem } from "../secureStore";

/** How a vault's master key is made from its password, as stored in "vault_kdf". */
export interface VaultKdf {
  algorithm: "argon2id";
  version: 19;
  /** KiB. */
  memory: number;
  iterations: number;
  parallelism: number;
}

/**
 * New vaults and every re-key use these: 64 MiB over two lanes, with 20 passes rather than 3 so
 * that the derivation takes about half a second on a two-core desktop (bench/unlock.sh measures it).
 */
export const NEW_VAULT_KDF: VaultKdf = {
  algorithm: "argon2id",
  version: 19,
  memory: 65536,
  iterations: 20,
  parallelism: 2,
};

/** Vaults made before "vault_kdf" existed hold a PBKDF2 key; null names that kind. */
export type StoredKdf = VaultKdf | null;

// The host refuses anything outside these; a stored value outside them is damage, not a setting.
const LIMITS = {
  memory: [8192, 1048576],
  iterations: [1, 50],
  parallelism: [1, 8],
} as const;

const KEY_BYTES = 32;

/** The parameters a "vault_kdf" text names, or null for a text this page can't derive with. */
export function parseVaultKdf(text: string): VaultKdf | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null || Array.isArray(value)) return null;
  const kdf = value as Record<string, unknown>;
  if (kdf.algorithm !== "argon2id" || kdf.version !== 19) return null;
  for (const [name, [least, most]] of Object.entries(LIMITS)) {
    const number = kdf[name];
    if (!Number.isInteger(number) || (number as number) < least || (number as number) > most) return null;
  }
  return {
    algorithm: "argon2id",
    version: 19,
    memory: kdf.memory as number,
    iterations: kdf.iterations as number,
    parallelism: kdf.parallelism as number,
  };
}

const encoder = new TextEncoder();

/**
 * The master key for this password and "vault_salt" text, as 64 lowercase hex characters, or null
 * (logged without its input) when the host would not derive it.
 */
export async function deriveVaultKey(password: string, salt: string, kdf: StoredKdf): Promise<string | null> {
  if (kdf === null) return derivePbkdf2Key(password, salt);
  try {
    const key = await invoke<unknown>("plugin:kdf|argon2", {
      type: "id",
      memory: kdf.memory,
      iterations: kdf.iterations,
      parallelism: kdf.parallelism,
      salt: await encodeBase64(encoder.encode(salt)),
      password: await encodeBase64(encoder.encode(password)),
    });
    const bytes = typeof key === "string" ? decodeBase64(key) : null;
    if (bytes?.length !== KEY_BYTES) throw new TypeError("The host gave a key of the wrong form");
    return bytesToHex(bytes);
  } catch (error) {
    // The host's error names the field it refused, never its value.
    console.error("Failed to derive the master key:", error);
    return null;
  }
}

/**
 * The stored "vault_kdf": its parameters, null for a vault of the earlier kind that has none, or
 * "damaged" when it is there but can't be read or names nothing this page can derive with.
 */
export async function readStoredKdf(): Promise<StoredKdf | "damaged"> {
  const stored = await readSecureItem("vault_kdf");
  if (stored.status === "absent") return null;
  return (stored.status === "present" && parseVaultKdf(stored.value)) || "damaged";
}
