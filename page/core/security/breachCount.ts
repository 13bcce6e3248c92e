import { sha1 } from "@noble/hashes/legacy.js";
import { bytesToHex, utf8ToBytes } from "@noble/hashes/utils.js";
import { BREACH_SERVICE } from "./serviceAddresses";

// A lookup that never answers would hold the detail view's spinner, or a whole scan, for good.
const TIMEOUT_MS = 15000;
// Some line of the reply looks like a range line: the rest of a digest and a colon after any
// leading white space. `[^\S\n]` is the white space that trim() removes, short of the line feed.
const RANGE_LINE = /(?:^|\n)[^\S\n]*[0-9A-F]{35}:/i;

// Hashed in the page rather than by crypto.subtle: the web view answers that on another thread,
// and the hop there and back costs a scan more per login than the digest of a password does.
function sha1Hex(text: string): string {
  return bytesToHex(sha1(utf8ToBytes(text))).toUpperCase();
}

/**
 * The first line (split at line feeds) that begins with `suffix` once trimmed. Searched in the
 * reply as it came: a scan reads a reply of about a thousand lines per login, and splitting it
 * would cost more than the rest of the page's work on it.
 */
function lineStartingWith(reply: string, suffix: string): string | undefined {
  for (let at = reply.indexOf(suffix); at >= 0; at = reply.indexOf(suffix, at + 1)) {
    const start = reply.lastIndexOf("\n", at) + 1;
    if (reply.slice(start, at).trim() === "") {
      const end = reply.indexOf("\n", at);
      return reply.slice(start, end < 0 ? undefined : end);
    }
  }
  return undefined;
}

/** The count on the reply's line for `suffix`, 0 when no line has it; throws on a reply it cannot read. */
function countInRange(reply: string, suffix: string): number {
  const line = lineStartingWith(reply, suffix);
  if (line === undefined) {
    // An empty body or a proxy's page is no proof that the password is unknown.
    if (!RANGE_LINE.test(reply)) throw new Error("the reply is not a range list");
    return 0;
  }
  const colon = line.indexOf(":");
  const digits =
    colon < 0
      ? null
      : /^\d+/.exec(
          line
            .slice(colon + 1)
            .split(":")[0]!
            .trim(),
        );
  if (!digits) throw new Error("the matching line carries no count");
  return Number(digits[0]);
}

/**
 * How often the breach range service has seen `password` (0: never), or null when it could not be
 * checked: no answer, a status outside 200–299, or a reply that is not a range list. Only the first
 * five characters of the password's SHA-1 digest leave the machine.
 */
export async function breachCount(password: string): Promise<number | null> {
  try {
    const digest = sha1Hex(password);
    const response = await fetch(`${BREACH_SERVICE}/range/${digest.slice(0, 5)}`, {
      signal: AbortSignal.timeout(TIMEOUT_MS),
    });
    if (!response.ok) return null;
    return countInRange(await response.text(), digest.slice(5));
  } catch (error) {
    console.error("Breach check failed:", error);
    return null;
  }
}
