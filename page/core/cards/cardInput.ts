// The editor's input rules, applied to the field's whole text after every change. The length
// limits are also the fields' own, so pasted text is cut before anything is removed from it.

export const NUMBER_MAX_LENGTH = 16;
export const EXPIRY_MAX_LENGTH = 5;
export const CVV_MAX_LENGTH = 4;

const digitsOf = (text: string) => text.replace(/[^0-9]/g, "");

/** Bare digits, at most 16. */
export function filterCardNumber(text: string): string {
  return digitsOf(text.slice(0, NUMBER_MAX_LENGTH));
}

/** The holder is kept in capitals. */
export function filterCardHolder(text: string): string {
  return text.toUpperCase();
}

/**
 * "MM/YY" as it is typed: from two digits on, a slash follows the month, so deleting only the
 * slash brings it back. Month and year are not checked for range.
 */
export function filterExpiry(text: string): string {
  const digits = digitsOf(text.slice(0, EXPIRY_MAX_LENGTH));
  return digits.length < 2 ? digits : `${digits.slice(0, 2)}/${digits.slice(2, 4)}`;
}

/** Up to four digits. */
export function filterCvv(text: string): string {
  return digitsOf(text.slice(0, CVV_MAX_LENGTH));
}
