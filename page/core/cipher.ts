import { md5 } from "@noble/hashes/legacy.js";
import { bytesToHex } from "@noble/hashes/utils.js";
import { decodeBase64, encodeBase64 } from "./base64";
import { concatBytes } from "./bytes/bytes";
import { reusableBuffer } from "./bytes/reusableBuffer";
import { pacer } from "./pacer";

// The cipher text is OpenSSL's salted format ("Salted__", 8-byte salt, AES-256-CBC with PKCS#7),
// key and IV from EVP_BytesToKey with MD5 and one round, so `openssl enc -aes-256-cbc -md md5`
// reads and writes the same texts. Web Crypto does the AES, the PBKDF2 and the randomness.

const PBKDF2_ITERATIONS = 5000;
const MAGIC = new TextEncoder().encode("Salted__");
const SALT_BYTES = 8;
const HEADER_BYTES = MAGIC.length + SALT_BYTES;
const BLOCK_BYTES = 16;
// A whole number of blocks and of Base64 groups, whose Base64 is a mebibyte of text: a large call
// crosses the bridge in parts of that size.
const CBC_PIECE_BYTES = 3 << 18;

const encoder = new TextEncoder();
// Megabytes of cipher text for every write of a large vault, written into memory that the write
// before used: into new memory, the first mebibyte alone took over ten milliseconds.
const sealedBytes = reusableBuffer();

/** A new vault salt: a random UUID version 4 in lowercase canonical text. */
export function generateSalt(): string {
  return crypto.randomUUID();
}

/** PBKDF2-HMAC-SHA-256 of the password over the salt text, as 64 lowercase hex characters. */
export async function derivePbkdf2Key(password: string, salt: string): Promise<string> {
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
  const sealing = await sealInPieces(plainText, passphrase);
  if (sealing === null) return null;
  try {
    let cipherText = "";
    for await (const piece of sealing.pieces) cipherText += piece;
    return cipherText;
  } catch (error) {
    console.error("Encryption Failed:", error);
    return null;
  }
}

/** A cipher text as it is made: `length` characters in all, in pieces that join into it. */
export interface SealedPieces {
  length: number;
  pieces: AsyncIterable<string>;
}

/**
 * The cipher text of UTF-8 bytes, as `encryptBytes` gives it, in pieces: each is encrypted once the
 * one before has been asked for, so a reader can send one while the next is made. Null (logged)
 * when no key can be made; a piece that fails to be encrypted fails the iteration. The plain bytes
 * must stay as they are until the pieces are read or the reader stops.
 */
export async function sealInPieces(
  plainText: Uint8Array<ArrayBuffer> | Promise<Uint8Array<ArrayBuffer>>,
  passphrase: string,
): Promise<SealedPieces | null> {
  const keying = newSealingKey(passphrase);
  // Its failure is reported below, once the text is there; a text that fails first leaves it unread.
  keying.catch(() => {});
  const plainBytes = await plainText;
  try {
    const sealing = await keying;
    const sealedLength = HEADER_BYTES + paddedLength(plainBytes.length);
    return {
      length: Math.ceil(sealedLength / 3) * 4,
      pieces: sealedPieces(plainBytes, sealing, sealedLength),
    };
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
 * The Base64 of the salted cipher text, a piece of AES-CBC at a time. Each piece's IV is the last
 * cipher block of the one before, so the pieces' cipher texts, without the padding block Web Crypto
 * adds to each, join to the cipher text of the whole; each piece's Base64 ends on a whole group of
 * three bytes, so the texts join as well. The bytes are sealed into memory that every write uses
 * again, since Web Crypto copies its input and its output more than once.
 */
async function* sealedPieces(
  plain: Uint8Array<ArrayBuffer>,
  { salt, key, iv }: Awaited<ReturnType<typeof newSealingKey>>,
  sealedLength: number,
): AsyncGenerator<string, void, undefined> {
  const sealed = sealedBytes.borrow(sealedLength);
  try {
    sealed.set(MAGIC);
    sealed.set(salt, MAGIC.length);
    let chain = iv;
    let encoded = 0;
    for (let at = 0; ; at += CBC_PIECE_BYTES) {
      const end = Math.min(at + CBC_PIECE_BYTES, plain.length);
      const last = end === plain.length;
      const piece = new Uint8Array(
        await crypto.subtle.encrypt({ name: "AES-CBC", iv: chain }, key, plain.subarray(at, end)),
      );
      sealed.set(last ? piece : piece.subarray(0, end - at), HEADER_BYTES + at);
      const ready = last ? sealed.length : HEADER_BYTES + end - ((HEADER_BYTES + end) % 3);
      yield await encodeBase64(sealed.subarray(encoded, ready), pacer());
      if (last) return;
      encoded = ready;
      chain = sealed.subarray(HEADER_BYTES + end - BLOCK_BYTES, HEADER_BYTES + end);
    }
  } finally {
    sealedBytes.giveBack(sealed);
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
