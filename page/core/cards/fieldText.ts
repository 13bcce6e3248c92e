/**
 * An item field as text. Items arriving through sync are checked only for shape, so a field that
 * should be text may be a number or missing; neither may break a screen.
 */
export function fieldText(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "boolean") return String(value);
  return "";
}
