import Papa from "papaparse";
import { fieldText } from "../fieldText";
import type { VaultItem } from "../vault/vaultItem";

const LOGIN = 1;
const CARD = 3;

const iso = (time: number) => new Date(time).toISOString();

/** "MM/YY" as the month and four-digit year the Bitwarden layout stores. */
function expiryParts(expiry: string): { expMonth: string | null; expYear: string | null } {
  const match = /^(\d{2})\/(\d{2})$/.exec(expiry);
  return match ? { expMonth: match[1]!, expYear: `20${match[2]}` } : { expMonth: null, expYear: null };
}

function jsonItem(item: VaultItem) {
  const common = {
    id: item.id,
    organizationId: null,
    folderId: null,
    name: fieldText(item.name),
    notes: fieldText(item.notes) || null,
    favorite: false,
    reprompt: 0,
    revisionDate: iso(item.updated_at),
    creationDate: iso(item.created_at),
    deletedDate: null,
  };
  if (item.type === "card")
    return {
      ...common,
      type: CARD,
      card: {
        cardholderName: fieldText(item.cardHolder),
        brand: fieldText(item.cardType),
        number: fieldText(item.cardNumber),
        ...expiryParts(fieldText(item.expiry)),
        code: fieldText(item.cvv),
      },
    };
  const url = fieldText(item.url);
  return {
    ...common,
    type: LOGIN,
    login: {
      uris: url ? [{ match: null, uri: url }] : [],
      username: fieldText(item.email),
      password: fieldText(item.password),
      totp: null,
    },
  };
}

/** An unencrypted Bitwarden JSON export of logins and cards. */
export function bitwardenJsonExport(items: readonly VaultItem[]): Uint8Array {
  const json = { encrypted: false, folders: [], items: items.map(jsonItem) };
  return new TextEncoder().encode(JSON.stringify(json, null, 2));
}

const CSV_COLUMNS = [
  "folder",
  "favorite",
  "type",
  "name",
  "notes",
  "fields",
  "reprompt",
  "login_uri",
  "login_username",
  "login_password",
  "login_totp",
];

/** Bitwarden's CSV layout, which holds logins only. */
export function bitwardenCsvExport(items: readonly VaultItem[]): Uint8Array {
  const rows = items
    .filter((item) => item.type === "password")
    .map((item) => ({
      folder: "",
      favorite: "",
      type: "login",
      name: fieldText(item.name),
      notes: fieldText(item.notes),
      fields: "",
      reprompt: "0",
      login_uri: fieldText(item.url),
      login_username: fieldText(item.email),
      login_password: fieldText(item.password),
      login_totp: "",
    }));
  return new TextEncoder().encode(Papa.unparse({ fields: CSV_COLUMNS, data: rows }, { quotes: true }));
}
