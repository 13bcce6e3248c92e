import { csvLogin, type CsvFormat } from "./csvFormat";
import { text } from "./sourceValue";

// Saved app passwords carry the app's signing-key hash before the package name.
const ANDROID_APP = /^android:\/\/[^@/]*@([^/]+)\/?$/;

const COLUMNS = { name: "name", username: "username", password: "password", url: "url", notes: "note" };

/** Chrome, Edge and Brave write the same layout; "note" came later and is optional. */
export const chromeCsv: CsvFormat = {
  name: "Chrome CSV",
  columns: ["name", "url", "username", "password"],
  entry(row) {
    const app = ANDROID_APP.exec(text(row.url))?.[1];
    return csvLogin(row, COLUMNS, app ? { url: app } : {});
  },
};
