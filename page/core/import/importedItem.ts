import { cardName, newCard } from "../cards/cardForm";
import { openForm, savedFields, withUrl } from "../logins/passwordForm";
import type { NewItemFields } from "../vault/vaultItem";
import { cardBrand } from "./cardFields";
import type { ExtraField, SourceCard, SourceLogin } from "./sourceEntry";

/** The fields of a new vault item, with the source's last change when it has one. */
export interface ImportedItem extends NewItemFields {
  updated_at?: number;
}

const IMPORTED_FIELDS_HEADING = "Imported fields:";

/** The notes with every extra appended under its own heading, so nothing from the source is lost. */
function notesWith(notes: string, extras: readonly ExtraField[]): string {
  if (extras.length === 0) return notes;
  const section = [IMPORTED_FIELDS_HEADING, ...extras.map(([label, value]) => `${label}: ${value}`)].join(
    "\n",
  );
  return notes === "" ? section : `${notes}\n\n${section}`;
}

/** A new item, and whether its notes gained an "Imported fields:" section. */
export interface Imported {
  item: ImportedItem;
  withImportedFields: boolean;
}

const when = (updatedAt: number | undefined) => (updatedAt === undefined ? {} : { updated_at: updatedAt });

/** A login as the add screen would save it: its tile and colour come from the editor's rules. */
function loginItem(entry: SourceLogin): Imported {
  const typed = { ...openForm(), name: entry.name, email: entry.username, password: entry.password };
  const form = withUrl({ ...typed, notes: notesWith(entry.notes, entry.extras) }, entry.url, "add");
  const item = { type: "password", ...savedFields(form, "add"), ...when(entry.updatedAt) };
  return { item, withImportedFields: entry.extras.length > 0 };
}

/** A card as the card editor would make it: its name, holder in capitals, colour and tile. */
function cardItem(entry: SourceCard): Imported {
  const number = entry.number.replace(/\D/g, "");
  const type = cardBrand(entry.brand, number);
  const renamed = entry.title !== "" && entry.title !== cardName(type, number);
  const title: ExtraField[] = renamed ? [["Title", entry.title]] : [];
  const extraFields = [...title, ...entry.extras];
  const card = newCard({
    holder: entry.holder,
    number,
    expiry: entry.expiry,
    cvv: entry.cvv,
    type,
    notes: notesWith(entry.notes, extraFields),
  });
  return { item: { ...card, ...when(entry.updatedAt) }, withImportedFields: extraFields.length > 0 };
}

export function importedItem(entry: SourceLogin | SourceCard): Imported {
  return entry.kind === "login" ? loginItem(entry) : cardItem(entry);
}
