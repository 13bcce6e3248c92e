/** The letter avatars' fills, in the order `avatarColor` indexes them. */
export const AVATAR_PALETTE = ["#007AFF", "#FF9500", "#FF3B30", "#5856D6", "#34C759", "#AF52DE"] as const;

/**
 * A palette colour for a name. The accumulator itself is kept exact and only its shifted copy wraps
 * to 32 bits, so long names land elsewhere than with the usual 32-bit string hash. A double holds
 * the accumulator exactly for names of up to four million UTF-16 units.
 */
export function avatarColor(name: string): string {
  let h = 0;
  for (let i = 0; i < name.length; i++) {
    // `| 0` reduces to a signed 32-bit value; `<< 5` multiplies by 32 with wrap-around.
    const shifted = (h | 0) << 5;
    h = name.charCodeAt(i) + shifted - h;
  }
  return AVATAR_PALETTE[Math.abs(h) % AVATAR_PALETTE.length]!;
}
