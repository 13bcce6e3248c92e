import * as kdbxweb from "kdbxweb";
import { decodeBase64, encodeBase64 } from "../base64";
import { invoke } from "../bridge";

/** The host refused the database's key derivation settings, or gave no key. */
export class KdbxKdfRefused extends Error {}

const ARGON2_VERSION_13 = 0x13;

async function hostArgon2(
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
  let key: unknown;
  try {
    key = await invoke<unknown>("plugin:kdf|argon2", {
      type: type === kdbxweb.CryptoEngine.Argon2TypeArgon2d ? "d" : "id",
      memory,
      iterations,
      parallelism,
      salt: await encodeBase64(new Uint8Array(salt)),
      password: await encodeBase64(new Uint8Array(password)),
      length,
    });
  } catch (error) {
    // The host's error names the parameter it refused, never a value.
    throw new KdbxKdfRefused(String(error));
  }
  const bytes = typeof key === "string" ? decodeBase64(key) : null;
  if (bytes?.length !== length) throw new KdbxKdfRefused("The host gave a key of the wrong length");
  return bytes.buffer;
}

/** kdbxweb has no Argon2 of its own: databases of both kinds derive their key through the host. */
export function routeArgon2ToHost(): void {
  kdbxweb.CryptoEngine.setArgon2Impl(hostArgon2);
}
