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
