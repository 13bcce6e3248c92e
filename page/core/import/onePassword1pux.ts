import { expiryOfYearMonth } from "./cardFields";
import { array, object, type JsonObject } from "./jsonValue";
import { card, login, skipped, SKIP_REASONS, type ExtraField, type SourceEntry } from "./sourceEntry";
import { exact, extras, text, timeOf } from "./sourceValue";
import type { SourceRead } from "./sourceRead";

const LOGIN = "001";
const CREDIT_CARD = "002";
const PASSWORD = "005";

interface SectionField {
  id: string;
  title: string;
  /** The value's kind ("string", "concealed", "totp", "monthYear", …) and the value. */
  value: JsonObject;
}

const fieldsOf = (details: JsonObject): SectionField[] =>
  array(details.sections).flatMap((section) =>
    array(object(section).fields).map((field) => ({
      id: text(object(field).id),
      title: text(object(field).title),
      value: object(object(field).value),
    })),
  );

/** A field's value whatever its kind; an e-mail field nests its address. */
function valueText(value: JsonObject): string {
  const [kind, inner] = Object.entries(value)[0] ?? ["", ""];
  return kind === "email" ? text(object(inner).email_address) : text(inner);
}

const sectionExtras = (fields: SectionField[]): ExtraField[] =>
  extras(fields.map((field) => [field.title || field.id || "Field", valueText(field.value)]));

function loginEntry(
  item: JsonObject,
  details: JsonObject,
  overview: JsonObject,
  shared: ExtraField[],
): SourceEntry {
  const loginFields = array(details.loginFields).map(object);
  const designated = (designation: string) =>
    loginFields.find((field) => field.designation === designation)?.value;
  const urls = array(overview.urls).map((url) => text(object(url).url));
  const url = text(overview.url) || urls[0] || "";
  return login({
    name: text(overview.title),
    username: text(designated("username")),
    password: exact(designated("password") ?? details.password),
    url,
    notes: exact(details.notesPlain),
    extras: [
      ...extras(urls.filter((other) => other !== url).map((other) => ["Address", other])),
      ...sectionExtras(fieldsOf(details)),
      ...shared,
    ],
    updatedAt: timeOf(item.updatedAt, "s"),
  });
}

// The card's own fields go by these ids; any other section field is an extra.
const CARD_FIELDS = new Set(["cardholder", "type", "ccnum", "cvv", "expiry"]);

function cardEntry(
  item: JsonObject,
  details: JsonObject,
  overview: JsonObject,
  shared: ExtraField[],
): SourceEntry {
  const fields = fieldsOf(details);
  const byId = (id: string) => valueText(fields.find((field) => field.id === id)?.value ?? {});
  return card({
    holder: byId("cardholder"),
    number: byId("ccnum"),
    expiry: expiryOfYearMonth(byId("expiry")),
    cvv: byId("cvv"),
    brand: byId("type"),
    title: text(overview.title),
    notes: exact(details.notesPlain),
    extras: [...sectionExtras(fields.filter((field) => !CARD_FIELDS.has(field.id))), ...shared],
    updatedAt: timeOf(item.updatedAt, "s"),
  });
}

function entry(item: JsonObject, vault: string): SourceEntry {
  if (item.state === "trashed") return skipped(SKIP_REASONS.trash);
  const details = object(item.details);
  const overview = object(item.overview);
  const shared = extras([
    ["Vault", vault],
    ["Tags", array(overview.tags).map(text).join(", ")],
  ]);
  switch (item.categoryUuid) {
    case LOGIN:
    case PASSWORD:
      return loginEntry(item, details, overview, shared);
    case CREDIT_CARD:
      return cardEntry(item, details, overview, shared);
    default:
      return skipped(SKIP_REASONS.unsupported);
  }
}

/** The entries of a 1PUX archive's "export.data": every account's every vault. */
export function read1pux(data: unknown): SourceRead {
  const accounts = array(object(data).accounts);
  if (accounts.length === 0) return { ok: false, message: "This 1Password export holds no accounts." };
  const entries = accounts.flatMap((account) =>
    array(object(account).vaults).flatMap((vault) => {
      const name = text(object(object(vault).attrs).name);
      return array(object(vault).items).map((item) => entry(object(item), name));
    }),
  );
  return { ok: true, format: "1Password (1PUX)", entries };
}
