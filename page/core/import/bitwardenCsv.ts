import { csvLogin, type CsvFormat } from "./csvFormat";
import { skipped, SKIP_REASONS, type ExtraField } from "./sourceEntry";
import { extras, text } from "./sourceValue";

/** Custom fields come as "name: value" lines in one cell. */
function customFields(cell: string): ExtraField[] {
  return extras(
    cell
      .split(/\r?\n/)
      .filter((line) => line.trim() !== "")
      .map((line) => {
        const colon = line.indexOf(": ");
        return colon < 0
          ? (["Field", line] as const)
          : ([line.slice(0, colon), line.slice(colon + 2)] as const);
      }),
  );
}

const COLUMNS = {
  name: "name",
  username: "login_username",
  password: "login_password",
  url: "login_uri",
  notes: "notes",
};

export const bitwardenCsv: CsvFormat = {
  name: "Bitwarden CSV",
  columns: ["folder", "type", "name", "login_uri", "login_username", "login_password"],
  entry(row) {
    if (text(row.type) !== "login") return skipped(SKIP_REASONS.unsupported);
    // Several addresses share the cell, separated by commas.
    const [url = "", ...more] = text(row.login_uri)
      .split(",")
      .map((address) => address.trim())
      .filter(Boolean);
    return csvLogin(row, COLUMNS, {
      url,
      extras: [
        ...extras([
          ["Folder", row.folder],
          ...more.map((address) => ["Address", address] as const),
          ["TOTP", row.login_totp],
        ]),
        ...customFields(row.fields ?? ""),
      ],
    });
  },
};
