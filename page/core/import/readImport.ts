import type { VaultItem } from "../vault/vaultItem";
import { isBitwardenJson, readBitwardenJson } from "./bitwardenJson";
import { readCsv } from "./csvImport";
import { duplicateKey } from "./duplicateKey";
import { importedItem, type ImportedItem } from "./importedItem";
import { object, parseJson } from "./jsonValue";
import { isKdbx, readKeepassDatabase } from "./keepassDatabase";
import { read1pux } from "./onePassword1pux";
import { PROTON_DATA, readProtonPass } from "./protonPass";
import type { SourceEntry } from "./sourceEntry";
import type { SourceRead } from "./sourceRead";
import { isZip, unzip } from "./zipArchive";

export type { ImportedItem } from "./importedItem";
export { isKdbx } from "./keepassDatabase";

export interface ImportPreview {
  /** The source's name, such as "Chrome CSV" or "KeePass database". */
  format: string;
  /** What will be added: duplicates and skipped entries left out. */
  items: ImportedItem[];
  logins: number;
  cards: number;
  /** Entries equal to a vault item, or to an earlier entry of the file. */
  duplicates: number;
  skipped: { reason: string; count: number }[];
  /** Items whose notes gained an "Imported fields:" section. */
  withImportedFields: number;
}

/** `message` is one line for the user. */
export type ImportOutcome = { ok: true; preview: ImportPreview } | { ok: false; message: string };

export const MAX_IMPORT_BYTES = 50 * 1024 * 1024;

const UNKNOWN_FORMAT = "This file is not an export of a format Lockwell imports.";

const ONE_PASSWORD_DATA = "export.data";
const isExportData = (path: string) => path === ONE_PASSWORD_DATA || PROTON_DATA.test(path);

function readArchive(bytes: Uint8Array): SourceRead {
  const files = unzip(bytes, isExportData);
  if (files === "damaged") return { ok: false, message: "The ZIP file is damaged or incomplete." };
  if (files === "too large")
    return { ok: false, message: "The ZIP file unpacks to more than Lockwell reads." };
  const onePassword = files[ONE_PASSWORD_DATA];
  if (onePassword) return read1pux(parseJson(onePassword));
  const proton = Object.keys(files).find((name) => PROTON_DATA.test(name));
  if (proton) return readProtonPass(parseJson(files[proton]!));
  return { ok: false, message: "This ZIP file holds no export that Lockwell imports." };
}

function readText(bytes: Uint8Array): SourceRead {
  let text: string;
  try {
    text = new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    return { ok: false, message: UNKNOWN_FORMAT };
  }
  // Text exports hold no control characters but line ends and tabs; anything else is binary.
  // eslint-disable-next-line no-control-regex
  if (/[\u0000-\u0008\u000e-\u001f]/.test(text)) return { ok: false, message: UNKNOWN_FORMAT };
  if (text.trimStart().startsWith("{")) {
    const json = object(parseJson(bytes));
    return isBitwardenJson(json) ? readBitwardenJson(json) : { ok: false, message: UNKNOWN_FORMAT };
  }
  return readCsv(text);
}

async function readSource(bytes: Uint8Array, kdbxPassword: string | undefined): Promise<SourceRead> {
  if (bytes.length > MAX_IMPORT_BYTES) return { ok: false, message: "The file is larger than 50 MB." };
  if (isKdbx(bytes)) return readKeepassDatabase(bytes, kdbxPassword);
  if (isZip(bytes)) return readArchive(bytes);
  return readText(bytes);
}

/** What an import adds to the vault: the entries, less those skipped and those the vault has. */
function preview(
  format: string,
  entries: readonly SourceEntry[],
  existing: readonly VaultItem[],
): ImportPreview {
  const seen = new Set(existing.filter((item) => item.isDeleted !== true).map(duplicateKey));
  const skipped = new Map<string, number>();
  const items: ImportedItem[] = [];
  let duplicates = 0;
  let withImportedFields = 0;
  for (const entry of entries) {
    if (entry.kind === "skipped") {
      skipped.set(entry.reason, (skipped.get(entry.reason) ?? 0) + 1);
      continue;
    }
    const { item, withImportedFields: extended } = importedItem(entry);
    const key = duplicateKey(item);
    if (seen.has(key)) {
      duplicates += 1;
      continue;
    }
    seen.add(key);
    items.push(item);
    if (extended) withImportedFields += 1;
  }
  return {
    format,
    items,
    logins: items.filter((item) => item.type === "password").length,
    cards: items.filter((item) => item.type === "card").length,
    duplicates,
    skipped: [...skipped].map(([reason, count]) => ({ reason, count })),
    withImportedFields,
  };
}

/**
 * Reads an export of another password manager, its format known from its content alone. Never
 * throws: a file it can't read gives a message instead.
 */
export async function readImport(
  bytes: Uint8Array,
  existing: readonly VaultItem[],
  kdbxPassword?: string,
): Promise<ImportOutcome> {
  try {
    const read = await readSource(bytes, kdbxPassword);
    return read.ok ? { ok: true, preview: preview(read.format, read.entries, existing) } : read;
  } catch {
    // A reader's fault on a hostile file must still leave the user a message, and log no content.
    return { ok: false, message: "Lockwell could not read this file." };
  }
}
