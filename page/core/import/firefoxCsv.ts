import { csvLogin, type CsvFormat } from "./csvFormat";
import { addressHost } from "./addressHost";
import { skipped, SKIP_REASONS } from "./sourceEntry";
import { extras, text, timeOf } from "./sourceValue";

const COLUMNS = { username: "username", password: "password", url: "url" };

export const firefoxCsv: CsvFormat = {
  name: "Firefox CSV",
  columns: ["url", "username", "password", "httpRealm", "formActionOrigin"],
  entry(row) {
    const url = text(row.url);
    // The browser's own account sign-in, stored beside the user's logins; not a site login.
    if (url.startsWith("chrome://")) return skipped(SKIP_REASONS.unsupported);
    return csvLogin(row, COLUMNS, {
      name: addressHost(url),
      extras: extras([["HTTP realm", row.httpRealm]]),
      updatedAt: timeOf(row.timePasswordChanged),
    });
  },
};
