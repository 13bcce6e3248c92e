import { md5 } from "@noble/hashes/legacy.js";
import { bytesToHex } from "@noble/hashes/utils.js";
import { decodeBase64, encodeBase64 } from "./base64";
import { concatBytes } from "./vault/bytes";
import { reusableBuffer } from "./vault/reusableBuffer";
import { pacer } from "./pacer";

// The cipher text is OpenSSL's salted format ("Salted__", 8-byte salt, AES-256-CBC with PKCS#7),
// key and IV from EVP_BytesToKey with MD5 and one round, so `openssl enc -aes-256-cbc -md md5`
// reads and writes the same texts. Web Crypto does the AES, the PBKDF2 and the randomness.

const PBKDF2_ITERATIONS = 5000;
const MAGIC = new TextEncoder().encode("Salted__");
const SALT_BYTES = 8;
const HEADER_BYTES = MAGIC.length + SALT_BYTES;
const BLOCK_BYTES = 16;
// A whole number of blocks.
const CBC_PIECE_BYTES = 1 << 20;

const encoder = new TextEncoder();
// Megabytes of cipher text for every write of a large vault, written into memory that the write
// before used: into new memory, the first mebibyte alone took over ten milliseconds.
const sealedBytes = reusableBuffer();

/** A new vault salt: a random UUID version 4 in lowercase canonical text. */
export function generateSalt(): string {
  return crypto.randomUUID();
}

/** PBKDF2-HMAC-SHA-256 of the password over the salt text, as 64 lowercase hex characters. */
export async function deriveMasterKey(password: string, salt: string): Promise<string> {
  const material = await crypto.subtle.importKey("raw", encoder.encode(password), "PBKDF2", false, [
    "deriveBits",
  ]);
  const bits = await crypto.subtle.deriveBits(
    { name: "PBKDF2", hash: "SHA-256", salt: encoder.encode(salt), iterations: PBKDF2_ITERATIONS },
    material,
    256,
  );
  return bytesToHex(new Uint8Array(bits));
}

async function aesCbcKey(passphrase: string, salt: Uint8Array, usage: KeyUsage) {
  const secret = concatBytes(encoder.encode(passphrase), salt);
  const d1 = md5(secret);
  const d2 = md5(concatBytes(d1, secret));
  const d3 = md5(concatBytes(d2, secret));
  const key = await crypto.subtle.importKey("raw", concatBytes(d1, d2), "AES-CBC", false, [usage]);
  return { key, iv: concatBytes(d3) };
}

/** The cipher text of the plain text, or null (logged) when encryption is impossible. */
export function encryptText(plainText: string, passphrase: string): Promise<string | null> {
  return encryptBytes(encoder.encode(plainText), passphrase);
}

/**
 * As `encryptText`, for a text already in UTF-8, or one still being written: the key is made
 * meanwhile. A text that fails to be written fails this with its own error.
 */
export async function encryptBytes(
  plainText: Uint8Array<ArrayBuffer> | Promise<Uint8Array<ArrayBuffer>>,
  passphrase: string,
): Promise<string | null> {
  const keying = newSealingKey(passphrase);
  // Its failure is reported below, once the text is there; a text that fails first leaves it unread.
  keying.catch(() => {});
  const plainBytes = await plainText;
  try {
    const { salt, key, iv } = await keying;
    const sealed = sealedBytes.borrow(HEADER_BYTES + paddedLength(plainBytes.length));
    try {
      sealed.set(MAGIC);
      sealed.set(salt, MAGIC.length);
      await encryptCbcInto(sealed.subarray(HEADER_BYTES), plainBytes, key, iv);
      return await encodeBase64(sealed, pacer());
    } finally {
      sealedBytes.giveBack(sealed);
    }
  } catch (error) {
    console.error("Encryption Failed:", error);
    return null;
  }
}

/** A fresh salt, and the key and IV made from it with the passphrase. */
async function newSealingKey(passphrase: string) {
  const salt = crypto.getRandomValues(new Uint8Array(SALT_BYTES));
  return { salt, ...(await aesCbcKey(passphrase, salt, "encrypt")) };
}

/** The cipher text's length for a plain text of this length: PKCS#7 always adds 1 to 16 bytes. */
function paddedLength(plainLength: number): number {
  return plainLength + BLOCK_BYTES - (plainLength % BLOCK_BYTES);
}

/**
 * AES-CBC of `plain` with PKCS#7 padding into `out`, a mebibyte at a time. Each piece's IV is the
 * last cipher block of the one before, so the pieces' cipher texts, without the padding block Web
 * Crypto adds to each, join to the cipher text of the whole. Web Crypto copies its input and its
 * output more than once; in pieces, those copies go to memory of a size that is used again.
 */
async function encryptCbcInto(
  out: Uint8Array,
  plain: Uint8Array<ArrayBuffer>,
  key: CryptoKey,
  iv: Uint8Array<ArrayBuffer>,
) {
  let chain = iv;
  for (let at = 0; ; at += CBC_PIECE_BYTES) {
    const end = Math.min(at + CBC_PIECE_BYTES, plain.length);
    const sealed = new Uint8Array(
      await crypto.subtle.encrypt({ name: "AES-CBC", iv: chain }, key, plain.subarray(at, end)),
    );
    if (end === plain.length) {
      out.set(sealed, at);
      return;
    }
    const piece = sealed.subarray(0, end - at);
    out.set(piece, at);
    chain = piece.subarray(piece.length - BLOCK_BYTES);
  }
}

function hasMagic(bytes: Uint8Array): boolean {
  return MAGIC.every((byte, i) => bytes[i] === byte);
}

/**
 * The plain text, or null for anything that isn't a non-empty text sealed under this passphrase.
 * A wrong passphrase can on rare occasions give other text instead, so callers compare.
 */
export async function decryptText(cipherText: string, passphrase: string): Promise<string | null> {
  try {
    const bytes = decodeBase64(cipherText);
    if (
      !bytes ||
      bytes.length < HEADER_BYTES + BLOCK_BYTES ||
      !hasMagic(bytes) ||
      (bytes.length - HEADER_BYTES) % BLOCK_BYTES !== 0
    ) {
      return null;
    }
    const { key, iv } = await aesCbcKey(passphrase, bytes.subarray(MAGIC.length, HEADER_BYTES), "decrypt");
    // Rejects on bad padding, which is how most wrong passphrases end.
    const plain = await crypto.subtle.decrypt({ name: "AES-CBC", iv }, key, bytes.subarray(HEADER_BYTES));
    // ignoreBOM keeps a leading U+FEFF, as the text was before encryption.
    const text = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(plain);
    return text === "" ? null : text;
  } catch {
    return null;
  }
}
