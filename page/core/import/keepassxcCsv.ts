import { csvLogin, type CsvFormat } from "./csvFormat";
import { skipped, SKIP_REASONS } from "./sourceEntry";
import { extras, text, timeOf } from "./sourceValue";

// The recycle bin is a group like any other in the CSV; it goes by its default name.
const RECYCLE_BIN = "Recycle Bin";

const COLUMNS = { name: "Title", username: "Username", password: "Password", url: "URL", notes: "Notes" };

export const keepassxcCsv: CsvFormat = {
  name: "KeePassXC CSV",
  columns: ["Group", "Title", "Username", "Password", "URL", "Notes"],
  entry(row) {
    const path = text(row.Group).split("/");
    if (path.includes(RECYCLE_BIN)) return skipped(SKIP_REASONS.trash);
    return csvLogin(row, COLUMNS, {
      // Every path starts at the root group, which tells nothing.
      extras: extras([
        ["Group", path.slice(1).join("/")],
        ["TOTP", row.TOTP],
      ]),
      updatedAt: timeOf(row["Last Modified"]),
    });
  },
};
