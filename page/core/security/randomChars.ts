const RANGE = 2 ** 32;
// getRandomValues fills at most 65,536 bytes per call.
const MAX_BATCH = 16384;

/**
 * `count` characters, each drawn independently and uniformly from `alphabet` (by code point) with
 * the platform's cryptographically secure source. Draws at or above the largest multiple of the
 * alphabet's size are rejected, so no character is favoured by the modulo.
 */
export function randomChars(count: number, alphabet: string): string {
  const pool = Array.from(alphabet);
  if (pool.length === 0) throw new RangeError("randomChars needs a non-empty alphabet");
  const limit = RANGE - (RANGE % pool.length);
  const chosen: string[] = [];
  while (chosen.length < count) {
    const draws = crypto.getRandomValues(new Uint32Array(Math.min(count - chosen.length, MAX_BATCH)));
    for (const draw of draws) {
      if (draw < limit) chosen.push(pool[draw % pool.length]!);
    }
  }
  return chosen.join("");
}
