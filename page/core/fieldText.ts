/**
 * An item field as text. Items from the mobile app may hold any JSON value in a field, or none;
 * a number still shows as itself, anything else as empty, and nothing breaks a screen.
 */
export function fieldText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number") return String(value);
  return "";
}
