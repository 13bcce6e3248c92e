import { login, type SourceEntry, type SourceLogin } from "./sourceEntry";
import { text } from "./sourceValue";

/** One CSV row by header name; a short row lacks its last columns. */
export type CsvRow = Partial<Record<string, string>>;

/** A CSV layout, known by the header names it must have, whatever their order. */
export interface CsvFormat {
  name: string;
  columns: readonly string[];
  entry(row: CsvRow): SourceEntry;
}

/** The columns that hold a login's own fields, by the layout's names for them. */
export interface LoginColumns {
  name?: string;
  username: string;
  password: string;
  url: string;
  notes?: string;
}

/** A row's login; `more` gives what its columns don't hold as they stand. */
export function csvLogin(row: CsvRow, columns: LoginColumns, more: Partial<Omit<SourceLogin, "kind">> = {}) {
  const cell = (column: string | undefined) => (column === undefined ? "" : (row[column] ?? ""));
  return login({
    name: text(cell(columns.name)),
    username: text(cell(columns.username)),
    // Passwords and notes are kept exactly, spaces and all.
    password: cell(columns.password),
    url: text(cell(columns.url)),
    notes: cell(columns.notes),
    extras: [],
    ...more,
  });
}
