import * as kdbxweb from "kdbxweb";
import { fieldText } from "../fieldText";
import { KDBX_CARD_FIELDS } from "../import/kdbxCardFields";
import { prepareKdbxweb } from "../import/kdbxEngine";
import { deriveKeyAhead, forgetKeyAhead } from "../import/kdbxHostArgon2";
import { NEW_VAULT_KDF } from "../vault/vaultKdf";
import type { VaultItem } from "../vault/vaultItem";

const protect = (value: unknown) => kdbxweb.ProtectedValue.fromString(fieldText(value));

function writeEntry(db: kdbxweb.Kdbx, item: VaultItem) {
  const entry = db.createEntry(db.getDefaultGroup());
  const plain: [string, unknown][] = [
    ["Title", item.name],
    ["Notes", item.notes],
  ];
  const secret: [string, unknown][] = [];
  if (item.type === "card") {
    plain.push(
      [KDBX_CARD_FIELDS.holder, item.cardHolder],
      [KDBX_CARD_FIELDS.expiry, item.expiry],
      [KDBX_CARD_FIELDS.brand, item.cardType],
    );
    secret.push([KDBX_CARD_FIELDS.number, item.cardNumber], [KDBX_CARD_FIELDS.cvv, item.cvv]);
  } else {
    plain.push(["UserName", item.email], ["URL", item.url]);
    secret.push(["Password", item.password]);
  }
  for (const [name, value] of plain) entry.fields.set(name, fieldText(value));
  for (const [name, value] of secret) entry.fields.set(name, protect(value));
  entry.times.creationTime = new Date(item.created_at);
  entry.times.lastModTime = new Date(item.updated_at);
}

/** A KDBX 4 database under the master password, its key made with the vault's own Argon2id settings. */
export async function kdbxExport(items: readonly VaultItem[], masterPassword: string): Promise<Uint8Array> {
  prepareKdbxweb();
  const db = kdbxweb.Kdbx.create(new kdbxweb.Credentials(protect(masterPassword)), "Lockwell");
  db.setVersion(4);
  db.setKdf(kdbxweb.Consts.KdfId.Argon2id);
  const params = db.header.kdfParameters!;
  const { UInt32, UInt64 } = kdbxweb.VarDictionary.ValueType;
  params.set("M", UInt64, kdbxweb.Int64.from(NEW_VAULT_KDF.memory * 1024));
  params.set("I", UInt64, kdbxweb.Int64.from(NEW_VAULT_KDF.iterations));
  params.set("P", UInt32, NEW_VAULT_KDF.parallelism);
  for (const item of items) writeEntry(db, item);
  // save() draws new salts and builds the whole XML before it asks for the key. Drawn here for this
  // one save instead, they let the host derive the key while the XML is built.
  db.header.generateSalts();
  db.header.generateSalts = () => {};
  await deriveKeyAhead(db, NEW_VAULT_KDF);
  try {
    return new Uint8Array(await db.save());
  } finally {
    forgetKeyAhead();
  }
}
