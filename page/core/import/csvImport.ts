import Papa from "papaparse";
import { bitwardenCsv } from "./bitwardenCsv";
import { chromeCsv } from "./chromeCsv";
import type { CsvFormat, CsvRow } from "./csvFormat";
import { firefoxCsv } from "./firefoxCsv";
import { keepassxcCsv } from "./keepassxcCsv";
import { onePasswordCsv } from "./onePasswordCsv";
import type { SourceRead } from "./sourceRead";

const FORMATS: readonly CsvFormat[] = [chromeCsv, firefoxCsv, bitwardenCsv, keepassxcCsv, onePasswordCsv];

export const NO_KNOWN_HEADER = "This CSV file has no header of a format Lockwell imports.";

/** The entries of a CSV export, its format known from the header's names alone. */
export function readCsv(text: string): SourceRead {
  const parsed = Papa.parse<CsvRow>(text, {
    header: true,
    skipEmptyLines: true,
    transformHeader: (h) => h.trim(),
  });
  const header = new Set(parsed.meta.fields ?? []);
  const format = FORMATS.find((candidate) => candidate.columns.every((column) => header.has(column)));
  if (!format) return { ok: false, message: NO_KNOWN_HEADER };
  // An unclosed quote swallows the rest of the file into one cell: better no import than a wrong one.
  if (parsed.errors.some((error) => error.type === "Quotes"))
    return { ok: false, message: "The CSV file is damaged: a quoted value never ends." };
  return { ok: true, format: format.name, entries: parsed.data.map((row) => format.entry(row)) };
}
