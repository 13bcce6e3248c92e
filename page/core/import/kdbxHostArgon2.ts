import * as kdbxweb from "kdbxweb";
import { decodeBase64, encodeBase64 } from "../base64";
import { invoke } from "../bridge";

/** The host refused the database's key derivation settings, or gave no key. */
export class KdbxKdfRefused extends Error {}

const ARGON2_VERSION_13 = 0x13;

/** The arguments of one `plugin:kdf|argon2` call. */
interface Argon2Call {
  type: "id" | "d";
  memory: number;
  iterations: number;
  parallelism: number;
  salt: string;
  password: string;
  length: number;
}

async function deriveOnHost(call: Argon2Call): Promise<Uint8Array<ArrayBuffer>> {
  let key: unknown;
  try {
    key = await invoke<unknown>("plugin:kdf|argon2", { ...call });
  } catch (error) {
    // The host's error names the parameter it refused, never a value.
    throw new KdbxKdfRefused(String(error));
  }
  const bytes = typeof key === "string" ? decodeBase64(key) : null;
  if (bytes?.length !== call.length) throw new KdbxKdfRefused("The host gave a key of the wrong length");
  return bytes;
}

// A key asked for before the call that needs it (see deriveKeyAhead), kept for that one call.
let ahead: { call: string; key: Promise<Uint8Array<ArrayBuffer>> } | null = null;

/** kdbxweb has no Argon2 of its own: databases of both kinds derive their key through the host. */
export async function hostArgon2(
  password: ArrayBuffer,
  salt: ArrayBuffer,
  memory: number,
  iterations: number,
  length: number,
  parallelism: number,
  type: kdbxweb.CryptoEngine.Argon2Type,
  version: kdbxweb.CryptoEngine.Argon2Version,
): Promise<ArrayBuffer> {
  // The host derives Argon2 1.3 only, as every current KeePass database uses.
  if (version !== ARGON2_VERSION_13) throw new KdbxKdfRefused("Argon2 version 1.0");
  const call: Argon2Call = {
    type: type === kdbxweb.CryptoEngine.Argon2TypeArgon2d ? "d" : "id",
    memory,
    iterations,
    parallelism,
    salt: await encodeBase64(new Uint8Array(salt)),
    password: await encodeBase64(new Uint8Array(password)),
    length,
  };
  const kept = ahead?.call === JSON.stringify(call) ? ahead.key : null;
  if (kept) ahead = null;
  else forgetKeyAhead();
  const key = await (kept ?? deriveOnHost(call));
  // kdbxweb wipes the key it is given, so a kept one is handed over as a copy and wiped here.
  if (!kept) return key.buffer;
  const copy = key.slice();
  key.fill(0);
  return copy.buffer;
}

/**
 * Asks the host now for the Argon2id key that a KDBX 4 database's next save will derive, when its
 * salts stay as they are, and keeps it for that save. Resolves once the call has gone out.
 */
export async function deriveKeyAhead(
  db: kdbxweb.Kdbx,
  settings: { memory: number; iterations: number; parallelism: number },
): Promise<void> {
  const salt = db.header.kdfParameters?.get("S");
  if (!(salt instanceof ArrayBuffer)) return;
  const hash = await db.credentials.getHash();
  const call: Argon2Call = {
    type: "id",
    memory: settings.memory,
    iterations: settings.iterations,
    parallelism: settings.parallelism,
    salt: await encodeBase64(new Uint8Array(salt)),
    password: await encodeBase64(new Uint8Array(hash)),
    length: 32,
  };
  kdbxweb.ByteUtils.zeroBuffer(hash);
  const key = deriveOnHost(call);
  // A failure here is the save's to report, when it asks again.
  key.catch(() => {});
  ahead = { call: JSON.stringify(call), key };
}

/** Drops a key kept ahead that no save took, wiping it once it has come. */
export function forgetKeyAhead(): void {
  const dropped = ahead?.key;
  ahead = null;
  dropped?.then(
    (key) => key.fill(0),
    () => {},
  );
}
