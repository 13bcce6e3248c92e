import { fieldText } from "../fieldText";
import type { ExtraField } from "./sourceEntry";

/** A source value as trimmed text: sources hold nulls, numbers and missing keys alike. */
export const text = (value: unknown): string => fieldText(value).trim();

/** A password or notes as the source holds them: their spaces may matter. */
export const exact = (value: unknown): string => fieldText(value);

/** The extras that have a value, each as text. */
export function extras(pairs: readonly (readonly [string, unknown])[]): ExtraField[] {
  return pairs.map(([label, value]) => [label, text(value)] as const).filter(([, value]) => value !== "");
}

/** Milliseconds for a date the source wrote as text or as epoch seconds; undefined when unreadable. */
export function timeOf(value: unknown, unit: "ms" | "s" = "ms"): number | undefined {
  if (typeof value === "number" || (typeof value === "string" && /^\d+$/.test(value.trim()))) {
    const number = Number(value);
    return number > 0 ? (unit === "s" ? number * 1000 : number) : undefined;
  }
  const parsed = typeof value === "string" && value.trim() !== "" ? Date.parse(value) : NaN;
  return Number.isNaN(parsed) ? undefined : parsed;
}
