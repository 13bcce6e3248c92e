import * as kdbxweb from "kdbxweb";
import { KDBX_CARD_FIELDS } from "./kdbxCardFields";
import { prepareKdbxweb } from "./kdbxEngine";
import { KdbxKdfRefused } from "./kdbxHostArgon2";
import { card, login, skipped, SKIP_REASONS, type SourceEntry } from "./sourceEntry";
import { extras } from "./sourceValue";
import type { SourceRead } from "./sourceRead";

const SIGNATURE = [0x03, 0xd9, 0xa2, 0x9a, 0x67, 0xfb, 0x4b, 0xb5];

/** Whether the file is a KeePass database, which needs its master password to be read. */
export const isKdbx = (bytes: Uint8Array) => SIGNATURE.every((byte, i) => bytes[i] === byte);

// KeePassXC keeps an entry's TOTP settings in this attribute.
const OTP_FIELD = "otp";
const STANDARD_FIELDS = new Set(["Title", "UserName", "Password", "URL", "Notes"]);
const CARD_FIELD_NAMES = new Set<string>(Object.values(KDBX_CARD_FIELDS));

const fieldText = (value: kdbxweb.KdbxEntryField | undefined) =>
  value instanceof kdbxweb.ProtectedValue ? value.getText() : (value ?? "");

function entryOf(entry: kdbxweb.KdbxEntry, group: string): SourceEntry {
  const field = (name: string) => fieldText(entry.fields.get(name));
  const isCard = entry.fields.has(KDBX_CARD_FIELDS.number);
  const others = [...entry.fields.keys()].filter(
    (name) => !STANDARD_FIELDS.has(name) && !(isCard && CARD_FIELD_NAMES.has(name)),
  );
  const common = {
    notes: field("Notes"),
    extras: extras([
      ["Group", group],
      ["Tags", entry.tags.join(", ")],
      ...others.map((name) => [name === OTP_FIELD ? "TOTP" : name, field(name)] as const),
    ]),
    updatedAt: entry.times.lastModTime?.getTime(),
  };
  if (isCard)
    return card({
      ...common,
      holder: field(KDBX_CARD_FIELDS.holder),
      number: field(KDBX_CARD_FIELDS.number),
      expiry: field(KDBX_CARD_FIELDS.expiry),
      cvv: field(KDBX_CARD_FIELDS.cvv),
      brand: field(KDBX_CARD_FIELDS.brand),
      title: field("Title"),
    });
  return login({
    ...common,
    name: field("Title").trim(),
    username: field("UserName").trim(),
    password: field("Password"),
    url: field("URL").trim(),
  });
}

/** Every entry below the group; paths leave out the root group, and the recycle bin's are trash. */
function entriesBelow(
  db: kdbxweb.Kdbx,
  group: kdbxweb.KdbxGroup,
  path: string,
  inBin = false,
): SourceEntry[] {
  const bin = db.meta.recycleBinEnabled ? db.meta.recycleBinUuid : undefined;
  return [
    ...group.entries.map((entry) => (inBin ? skipped(SKIP_REASONS.trash) : entryOf(entry, path))),
    ...group.groups.flatMap((child) => {
      const name = child.name ?? "";
      const isBin = inBin || (bin !== undefined && child.uuid.equals(bin));
      return entriesBelow(db, child, path ? `${path}/${name}` : name, isBin);
    }),
  ];
}

function failure(error: unknown): string {
  if (error instanceof KdbxKdfRefused)
    return "This KeePass database asks for key settings Lockwell can't use.";
  if (error instanceof kdbxweb.KdbxError && error.code === kdbxweb.Consts.ErrorCodes.InvalidKey)
    return "The master password is wrong, or the database also needs a key file, which is not supported yet.";
  return "The KeePass database is damaged or of a version Lockwell can't read.";
}

/** The logins and cards of a KDBX 3.1 or 4.x database, from every group but the recycle bin. */
export async function readKeepassDatabase(
  bytes: Uint8Array,
  password: string | undefined,
): Promise<SourceRead> {
  if (password === undefined)
    return { ok: false, message: "This KeePass database needs its master password." };
  prepareKdbxweb();
  try {
    const credentials = new kdbxweb.Credentials(kdbxweb.ProtectedValue.fromString(password));
    const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer;
    const db = await kdbxweb.Kdbx.load(buffer, credentials);
    const root = db.getDefaultGroup();
    return { ok: true, format: "KeePass database", entries: entriesBelow(db, root, "") };
  } catch (error) {
    return { ok: false, message: failure(error) };
  }
}
