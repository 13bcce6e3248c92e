import { BREACH_SERVICE } from "./serviceAddresses";

// A lookup that never answers would hold the detail view's spinner, or a whole scan, for good.
const TIMEOUT_MS = 15000;
// What every line of a range reply looks like: the rest of a digest, a colon, the count.
const RANGE_LINE = /^[0-9A-F]{35}:/i;

async function sha1Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-1", new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, "0"))
    .join("")
    .toUpperCase();
}

/** The count on the reply's line for `suffix`, 0 when no line has it; throws on a reply it cannot read. */
function countInRange(reply: string, suffix: string): number {
  const lines = reply.split("\n");
  const line = lines.find((candidate) => candidate.trim().startsWith(suffix));
  if (line === undefined) {
    // An empty body or a proxy's page is no proof that the password is unknown.
    if (!lines.some((candidate) => RANGE_LINE.test(candidate.trim()))) {
      throw new Error("the reply is not a range list");
    }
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
    const digest = await sha1Hex(password);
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
