/** The brands the card editor offers. In the editor the user chooses the brand. */
export const CARD_BRANDS = ["visa", "mastercard", "amex"] as const;

export type CardBrand = (typeof CARD_BRANDS)[number];

/**
 * The brand a card number's leading digits show, for cards that come without one (an imported
 * file's); null when it is none of the editor's brands.
 */
export function brandOfNumber(number: string): CardBrand | null {
  const digits = number.replace(/\D/g, "");
  if (/^4/.test(digits)) return "visa";
  if (/^3[47]/.test(digits)) return "amex";
  const prefix = Number(digits.slice(0, 4));
  if (/^5[1-5]/.test(digits) || (prefix >= 2221 && prefix <= 2720)) return "mastercard";
  return null;
}

export interface BrandGradient {
  /** The top-left colour. */
  from: string;
  /** The bottom-right colour. */
  to: string;
}

// A Map rather than an object literal, so that a synced type such as "constructor" gets the fallback.
const GRADIENTS = new Map<string, BrandGradient>([
  ["visa", { from: "#1A2980", to: "#26D0CE" }],
  ["mastercard", { from: "#FF512F", to: "#DD2476" }],
  ["amex", { from: "#232526", to: "#414345" }],
]);

// Cards from the mobile app may carry brands this editor never offers.
const OTHER_BRAND: BrandGradient = { from: "#4DA0B0", to: "#D39D38" };

export function brandGradient(type: string): BrandGradient {
  return GRADIENTS.get(type) ?? OTHER_BRAND;
}
