export type StrengthLabel = "Weak" | "Good" | "Strong";

/**
 * 0 to 5: a point each for more than 8 and more than 12 characters, an upper-case letter, a
 * digit, and anything that is not an ASCII letter or digit. Lower-case letters earn nothing.
 */
export function strengthScore(password: string): number {
  // Counted in code points, so a character outside the BMP is one character, as the user sees it.
  const length = [...password].length;
  const rules = [
    length > 8,
    length > 12,
    /[A-Z]/.test(password),
    /\d/.test(password),
    /[^A-Za-z0-9]/.test(password),
  ];
  return rules.filter(Boolean).length;
}

const DANGER = "var(--danger)";
const ORANGE = "#F97316";
const GREEN = "#22C55E";

/** The label and its CSS colour for a score. */
export function strengthRating(score: number): { label: StrengthLabel; colour: string } {
  if (score >= 4) return { label: "Strong", colour: GREEN };
  if (score === 3) return { label: "Good", colour: ORANGE };
  return { label: "Weak", colour: DANGER };
}
