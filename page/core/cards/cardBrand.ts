/** The brands the card editor offers. A card's brand is chosen by the user, never read from its number. */
export const CARD_BRANDS = ["visa", "mastercard", "amex"] as const;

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
