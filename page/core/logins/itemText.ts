/**
 * A text field of an item as a string. Items are open objects that a sync may fill with anything;
 * a field that is missing or not text counts as the empty string.
 */
export function itemText(value: unknown): string {
  return typeof value === "string" ? value : "";
}
