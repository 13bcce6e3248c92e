// Standard alphabet with "=" padding and no line breaks, as the stored cipher texts are written.
// Table-driven rather than btoa/atob: building btoa's binary string costs seconds for a large
// vault, and atob would accept white space and missing padding.

const ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const PAD = "=".charCodeAt(0);
const DIGITS = new TextEncoder().encode(ALPHABET);
/** Byte → 6-bit value, or -1 for anything outside the alphabet (every non-ASCII byte included). */
const VALUES = new Int8Array(256).fill(-1);
DIGITS.forEach((digit, value) => (VALUES[digit] = value));

/** Writes the digits of `bytes[from, to)` into `out`; `from` is a multiple of 3. */
function encodeRange(bytes: Uint8Array, from: number, to: number, out: Uint8Array) {
  let o = (from / 3) * 4;
  for (let i = from; i < to; i += 3) {
    const left = bytes.length - i;
    const group = (bytes[i]! << 16) | ((left > 1 ? bytes[i + 1]! : 0) << 8) | (left > 2 ? bytes[i + 2]! : 0);
    out[o++] = DIGITS[group >> 18]!;
    out[o++] = DIGITS[(group >> 12) & 63]!;
    out[o++] = left > 1 ? DIGITS[(group >> 6) & 63]! : PAD;
    out[o++] = left > 2 ? DIGITS[group & 63]! : PAD;
  }
}

/** A multiple of 3, so every slice but the last ends on a whole group; well under a millisecond. */
const BYTES_PER_SLICE = 3 * 16384;

/** The engine's own encoder, standard alphabet with padding, where the engine has one. */
type NativeEncoder = (this: Uint8Array) => string;

/**
 * Awaits `between()` after each slice of the input but the last: a large vault's text takes long.
 * An engine with its own encoder does a large vault in a few milliseconds, in one go.
 */
export async function encodeBase64(
  bytes: Uint8Array,
  between: () => Promise<void> = async () => {},
): Promise<string> {
  const native = (bytes as Uint8Array & { toBase64?: NativeEncoder }).toBase64;
  if (native) return native.call(bytes);
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
  for (let from = 0; from < bytes.length; from += BYTES_PER_SLICE) {
    if (from > 0) await between();
    encodeRange(bytes, from, Math.min(from + BYTES_PER_SLICE, bytes.length), out);
  }
  return new TextDecoder().decode(out);
}

/** The decoded bytes, or null for anything but strict padded Base64. */
export function decodeBase64(text: string): Uint8Array<ArrayBuffer> | null {
  // Reading bytes is faster than charCodeAt; text outside ASCII comes out longer and fails below.
  const chars = new TextEncoder().encode(text);
  if (chars.length % 4 !== 0) return null;
  const padding = chars[chars.length - 1] !== PAD ? 0 : chars[chars.length - 2] !== PAD ? 1 : 2;
  const out = new Uint8Array((chars.length / 4) * 3 - padding);
  let o = 0;
  for (let i = 0; i < chars.length; i += 4) {
    const last = i + 4 === chars.length;
    const a = VALUES[chars[i]!]!;
    const b = VALUES[chars[i + 1]!]!;
    // Padding stands for zero bits, and only at the very end.
    const c = last && padding === 2 ? 0 : VALUES[chars[i + 2]!]!;
    const d = last && padding > 0 ? 0 : VALUES[chars[i + 3]!]!;
    if ((a | b | c | d) < 0) return null;
    const group = (a << 18) | (b << 12) | (c << 6) | d;
    out[o++] = group >> 16;
    if (o < out.length) out[o++] = (group >> 8) & 255;
    if (o < out.length) out[o++] = group & 255;
  }
  return out;
}
