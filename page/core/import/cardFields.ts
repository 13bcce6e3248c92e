import { EMPTY_CARD_FORM } from "../cards/cardForm";
import { brandOfNumber } from "../cards/cardBrand";

const pad = (month: number) => String(month).padStart(2, "0");

/** "MM/YY" from a month ("3", "03") and a year ("2028", "28"); empty when either is missing or off. */
export function expiryOf(month: unknown, year: unknown): string {
  const m = Number(String(month ?? "").trim());
  const y = String(year ?? "").trim();
  if (!Number.isInteger(m) || m < 1 || m > 12 || !/^(\d{2}|\d{4})$/.test(y)) return "";
  return `${pad(m)}/${y.slice(-2)}`;
}

/** "MM/YY" from "YYYYMM" (as text or a number) or "YYYY-MM"; empty for anything else. */
export function expiryOfYearMonth(value: unknown): string {
  const match = /^(\d{4})-?(\d{1,2})$/.exec(String(value ?? "").trim());
  return match ? expiryOf(match[2], match[1]) : "";
}

const SOURCE_BRANDS = new Map<string, string>([
  ["visa", "visa"],
  ["mastercard", "mastercard"],
  ["master card", "mastercard"],
  ["mc", "mastercard"],
  ["amex", "amex"],
  ["american express", "amex"],
  ["americanexpress", "amex"],
]);

/**
 * The wallet's brand for a card: the source's brand in the wallet's words (other brands kept as
 * they are named), else the one its number shows, else the editor's default.
 */
export function cardBrand(sourceBrand: string, number: string): string {
  const named = sourceBrand.trim().toLowerCase();
  if (named !== "") return SOURCE_BRANDS.get(named) ?? named;
  return brandOfNumber(number) ?? EMPTY_CARD_FORM.type;
}
