import { expiryOfYearMonth } from "./cardFields";
import { array, object, type JsonObject } from "./jsonValue";
import { card, login, skipped, SKIP_REASONS, type SourceEntry } from "./sourceEntry";
import { exact, extras, text, timeOf } from "./sourceValue";
import type { SourceRead } from "./sourceRead";

const TRASHED = 2;

function entry(item: JsonObject, vault: string): SourceEntry {
  if (item.state === TRASHED) return skipped(SKIP_REASONS.trash);
  const data = object(item.data);
  const metadata = object(data.metadata);
  const content = object(data.content);
  const custom = array(data.extraFields).map((field) => {
    const { fieldName, data: value } = object(field);
    return [text(fieldName) || "Field", object(value).content] as const;
  });
  const common = {
    notes: exact(metadata.note),
    updatedAt: timeOf(item.modifyTime, "s"),
  };
  if (data.type === "login") {
    const [url = "", ...more] = array(content.urls).map(text);
    // Newer exports split the old "username" into an e-mail and a username; either may be empty.
    const username = text(content.itemUsername) || text(content.itemEmail) || text(content.username);
    const email = text(content.itemEmail);
    return login({
      ...common,
      name: text(metadata.name),
      username,
      password: exact(content.password),
      url,
      extras: extras([
        ["Vault", vault],
        ["E-mail", email === username ? "" : email],
        ...more.map((address) => ["Address", address] as const),
        ["TOTP", content.totpUri],
        ...custom,
      ]),
    });
  }
  if (data.type === "creditCard") {
    return card({
      ...common,
      holder: text(content.cardholderName),
      number: text(content.number),
      expiry: expiryOfYearMonth(content.expirationDate),
      cvv: text(content.verificationNumber),
      // The export names the brand by a number of its own; the card number tells it instead.
      brand: "",
      title: text(metadata.name),
      extras: extras([["Vault", vault], ["PIN", content.pin], ...custom]),
    });
  }
  return skipped(SKIP_REASONS.unsupported);
}

export const PROTON_DATA = /(^|\/)Proton Pass\/data\.json$/;

/** The entries of a Proton Pass export's "data.json": every vault's items. */
export function readProtonPass(data: unknown): SourceRead {
  const json = object(data);
  if (json.encrypted === true)
    return {
      ok: false,
      message: "This Proton Pass export is encrypted; export it again without encryption.",
    };
  const entries = Object.values(object(json.vaults)).flatMap((vault) =>
    array(object(vault).items).map((item) => entry(object(item), text(object(vault).name))),
  );
  return { ok: true, format: "Proton Pass", entries };
}
