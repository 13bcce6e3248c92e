import { fieldText } from "../fieldText";
import { addressHost } from "./addressHost";

/** A value the vault has no field for, kept in the notes under "Imported fields:". */
export type ExtraField = readonly [label: string, value: string];

/** A login as a source file describes it, before the editor's rules make it an item. */
export interface SourceLogin {
  kind: "login";
  name: string;
  username: string;
  password: string;
  url: string;
  notes: string;
  extras: ExtraField[];
  /** Milliseconds since the Unix epoch, when the source says. */
  updatedAt?: number;
}

/** A payment card as a source file describes it; `expiry` is already "MM/YY" or empty. */
export interface SourceCard {
  kind: "card";
  holder: string;
  number: string;
  expiry: string;
  cvv: string;
  /** The source's own brand name, or empty. */
  brand: string;
  /** The source's name for the card, kept when it is not the name the wallet gives it. */
  title: string;
  notes: string;
  extras: ExtraField[];
  updatedAt?: number;
}

export const SKIP_REASONS = {
  empty: "empty",
  unsupported: "unsupported type",
  trash: "in the trash",
} as const;

export type SkipReason = (typeof SKIP_REASONS)[keyof typeof SKIP_REASONS];

export interface SkippedEntry {
  kind: "skipped";
  reason: SkipReason;
}

export type SourceEntry = SourceLogin | SourceCard | SkippedEntry;

export const skipped = (reason: SkipReason): SkippedEntry => ({ kind: "skipped", reason });

/** A source value as trimmed text: sources hold nulls, numbers and missing keys alike. */
export const text = (value: unknown): string => fieldText(value).trim();

/** A password or notes as the source holds them: their spaces may matter. */
export const exact = (value: unknown): string => fieldText(value);

/** The extras that have a value, each as text. */
export function extras(pairs: readonly (readonly [string, unknown])[]): ExtraField[] {
  return pairs.map(([label, value]) => [label, text(value)] as const).filter(([, value]) => value !== "");
}

/**
 * A login, named after its site or username when the source gave it no name; "empty" when it has
 * nothing to sign in with.
 */
export function login(fields: Omit<SourceLogin, "kind">): SourceLogin | SkippedEntry {
  if (fields.username === "" && fields.password === "" && fields.url === "")
    return skipped(SKIP_REASONS.empty);
  return { kind: "login", ...fields, name: fields.name || addressHost(fields.url) || fields.username };
}

/** A card, or "empty" when it has no number. */
export function card(fields: Omit<SourceCard, "kind">): SourceCard | SkippedEntry {
  if (fields.number.replace(/\D/g, "") === "") return skipped(SKIP_REASONS.empty);
  return { kind: "card", ...fields };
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
