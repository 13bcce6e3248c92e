import { expiryOf } from "./cardFields";
import { array, object, type JsonObject } from "./jsonValue";
import { card, login, skipped, SKIP_REASONS, type SourceEntry } from "./sourceEntry";
import { exact, extras, text, timeOf } from "./sourceValue";
import type { SourceRead } from "./sourceRead";

const LOGIN = 1;
const CARD = 3;

/** Whether the JSON has the shape of a Bitwarden export, encrypted or not. */
export const isBitwardenJson = (json: JsonObject) =>
  typeof json.encrypted === "boolean" && (Array.isArray(json.items) || typeof json.data === "string");

function entry(item: JsonObject, folders: Map<string, string>): SourceEntry {
  if (text(item.deletedDate) !== "") return skipped(SKIP_REASONS.trash);
  const common = {
    notes: exact(item.notes),
    updatedAt: timeOf(item.revisionDate),
  };
  const shared = [
    ["Folder", folders.get(text(item.folderId))],
    ...array(item.fields).map((field) => [text(object(field).name) || "Field", object(field).value] as const),
  ] as const;
  if (item.type === LOGIN) {
    const fields = object(item.login);
    const [url = "", ...more] = array(fields.uris).map((uri) => text(object(uri).uri));
    return login({
      ...common,
      name: text(item.name),
      username: text(fields.username),
      password: exact(fields.password),
      url,
      extras: extras([
        ...shared,
        ...more.map((address) => ["Address", address] as const),
        ["TOTP", fields.totp],
      ]),
    });
  }
  if (item.type === CARD) {
    const fields = object(item.card);
    return card({
      ...common,
      holder: text(fields.cardholderName),
      number: text(fields.number),
      expiry: expiryOf(fields.expMonth, fields.expYear),
      cvv: text(fields.code),
      brand: text(fields.brand),
      title: text(item.name),
      extras: extras(shared),
    });
  }
  return skipped(SKIP_REASONS.unsupported);
}

export function readBitwardenJson(json: JsonObject): SourceRead {
  if (json.encrypted !== false)
    return {
      ok: false,
      message: "This Bitwarden export is encrypted; export the vault again as unencrypted JSON or CSV.",
    };
  const folders = new Map(
    array(json.folders).map((folder) => [text(object(folder).id), text(object(folder).name)]),
  );
  return {
    ok: true,
    format: "Bitwarden JSON",
    entries: array(json.items).map((item) => entry(object(item), folders)),
  };
}
