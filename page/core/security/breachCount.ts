import { sha1 } from "@noble/hashes/legacy.js";
import { bytesToHex, utf8ToBytes } from "@noble/hashes/utils.js";
import { invoke } from "../bridge";

// Hashed in the page rather than by crypto.subtle: the web view answers that on another thread,
// and the hop there and back costs a scan more per login than the digest of a password does.
function sha1Hex(text: string): string {
  return bytesToHex(sha1(utf8ToBytes(text))).toUpperCase();
}

/**
 * How often the breach range service has seen `password` (0: never), or null when it could not be
 * checked: no answer, a status outside 200–299, or a reply that is not a range list. The host makes
 * the request, a few milliseconds cheaper than one from the page, and sends only the first five
 * characters of the digest it is given; the password itself never leaves the page.
 */
export async function breachCount(password: string): Promise<number | null> {
  try {
    return await invoke<number>("plugin:breach|count", { digest: sha1Hex(password) });
  } catch (error) {
    console.error("Breach check failed:", error);
    return null;
  }
}
