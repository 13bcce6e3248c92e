// Standard alphabet with "=" padding and no line breaks, as the stored cipher texts are written.

// A character outside the alphabet, or a "=" anywhere but in the last two places.
const MALFORMED = /[^A-Za-z0-9+/=]|=(?!=?$)/;
// Spreading a whole vault into String.fromCharCode would overflow the argument limit.
const CHUNK = 0x8000;

export function encodeBase64(bytes: Uint8Array): string {
  let binary = "";
  for (let start = 0; start < bytes.length; start += CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(start, start + CHUNK));
  }
  return btoa(binary);
}

/** The decoded bytes, or null for anything but strict padded Base64. */
export function decodeBase64(text: string): Uint8Array<ArrayBuffer> | null {
  // atob alone would accept white space and missing padding.
  if (text.length % 4 !== 0 || MALFORMED.test(text)) return null;
  let binary: string;
  try {
    binary = atob(text);
  } catch {
    return null;
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
