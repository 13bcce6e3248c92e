import { csvLogin, type CsvFormat } from "./csvFormat";
import { extras } from "./sourceValue";

const COLUMNS = { name: "Title", username: "Username", password: "Password", url: "Url", notes: "Notes" };

export const onePasswordCsv: CsvFormat = {
  name: "1Password CSV",
  columns: ["Title", "Url", "Username", "Password", "OTPAuth"],
  entry(row) {
    return csvLogin(row, COLUMNS, {
      extras: extras([
        ["TOTP", row.OTPAuth],
        ["Tags", row.Tags],
      ]),
    });
  },
};
