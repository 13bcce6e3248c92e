// @vitest-environment node
import { readFileSync } from "node:fs";
import { zipSync } from "fflate";
import { beforeAll, describe, expect, it } from "vitest";
import { DEFAULT_COLOR } from "../logins/passwordForm";
import { installFakeHost } from "../testing/fakeHost";
import { installKdbxEnvironment } from "../testing/kdbxEnvironment";
import type { VaultItem } from "../vault/vaultItem";
import { isKdbx, readImport } from "./readImport";

// The KeePass fixtures' password; fixtures/kdbx/make.sh says how they were made.
const KDBX_PASSWORD = "fixture-pw";

const fixture = (name: string) => new Uint8Array(readFileSync(`${import.meta.dirname}/fixtures/${name}`));

// Every fixture holds one entry equal to one of these, and the card fixtures one of this card.
const VAULT: VaultItem[] = [
  {
    id: "mail",
    created_at: 1,
    updated_at: 1,
    type: "password",
    name: "Mail",
    email: "dup@example.org",
    password: "dup-pw",
    url: "https://mail.example.org/",
  },
  {
    id: "card",
    created_at: 1,
    updated_at: 1,
    type: "card",
    name: "VISA ending in 1111",
    cardNumber: "4111111111111111",
  },
  // Deleted items are no longer in the vault as the user sees it: their twins are imported.
  {
    id: "gone",
    created_at: 1,
    updated_at: 1,
    type: "password",
    isDeleted: true,
    email: "heidi",
    password: "shop-pw",
    url: "https://shop.example.com",
  },
];

beforeAll(() => {
  installKdbxEnvironment();
  installFakeHost({ realArgon2: true });
});

const favicon = (host: string) => expect.stringContaining(`domain=${host}&`);
const TOTP = "otpauth://totp/Work?secret=JBSWY3DPEHPK3PXP";
const KEEPASS_LOGINS = [
  {
    name: "Work mail",
    email: "judy",
    password: "work-pw",
    url: "https://mail.work.example.com",
    notes: `Desk 4, "north" wing\nÜnïcode\n\nImported fields:\nTags: mail, work\nTOTP: ${TOTP}`,
    updated_at: Date.UTC(2024, 2, 1, 10),
  },
  {
    name: "Savings",
    email: "judy.k",
    password: "savings-pw",
    notes: "Imported fields:\nGroup: Banking\nAccount number: 12-3456",
    updated_at: Date.UTC(2024, 2, 3, 10),
  },
];

/** A preview's counts, its skipped entries by reason. */
type Counts = [duplicates: number, withImportedFields: number, skipped: Record<string, number>];

const CHROME_CSV = [
  {
    type: "password",
    name: "example.com",
    email: "alice@example.com",
    password: 'pa,ss"word',
    url: "https://www.example.com/login",
    notes: "",
    icon: favicon("example.com"),
    color: DEFAULT_COLOR,
  },
  { name: "Banque", email: "élodie", notes: 'Deux lignes,\navec "guillemets"' },
  // An app's login: the package name stands for the address and, with no name, for the name.
  { name: "com.example.chat", email: "bob", password: "chatpw", url: "com.example.chat" },
];

const FIREFOX_CSV = [
  { name: "example.com", email: "alice", password: "fx-pw", updated_at: 1700000900000 },
  {
    name: "intranet.example.net",
    email: "",
    url: "https://intranet.example.net:8443",
    notes: "Imported fields:\nHTTP realm: Staff area",
  },
];

const KEEPASSXC_CSV = [
  {
    name: "Webmail",
    notes:
      "line one\nline two\n\nImported fields:\nGroup: Email\nTOTP: otpauth://totp/Webmail:carol?secret=JBSWY3DPEHPK3PXP&issuer=Webmail",
    updated_at: Date.UTC(2024, 2, 1, 10),
  },
  { name: "Тест", email: "пользователь", password: "пароль", url: "https://пример.example/" },
];

const ONE_PASSWORD_CSV = [
  {
    name: "Forum",
    password: "forum,pw",
    notes: "Notes, with a comma\n\nImported fields:\nTags: social,forums",
  },
  { name: "Router", notes: "Imported fields:\nTOTP: otpauth://totp/Router?secret=JBSWY3DPEHPK3PXP" },
  { name: "日本語サイト", email: "ユーザー", password: "パスワード" },
];

const BITWARDEN_CSV = [
  {
    name: "Social Site",
    url: "https://social.example.com",
    notes:
      'Hello, "world"\nsecond line\n\nImported fields:\nFolder: Social\nAddress: https://m.social.example.com\n' +
      "TOTP: JBSWY3DPEHPK3PXP\nSecurity question: first pet\nPIN: 1234",
  },
  { name: "Plain", email: "frank", password: "plain-pw", notes: "" },
];

const BITWARDEN_JSON = [
  {
    name: "Bank",
    email: "grace",
    url: "https://bank.example.com/login",
    notes:
      'Branch: "Main", 2nd floor\nAsk for Zoë\n\nImported fields:\nFolder: Finance\nCustomer number: 778899\n' +
      "Address: https://app.bank.example.com\nTOTP: otpauth://totp/Bank?secret=JBSWY3DPEHPK3PXP",
    updated_at: Date.parse("2024-05-06T07:08:09.000Z"),
  },
  {
    type: "card",
    name: "VISA ending in 0002",
    cardHolder: "GRACE HOPPER",
    cardNumber: "4000000000000002",
    expiry: "03/28",
    cvv: "123",
    cardType: "visa",
    notes: "Imported fields:\nTitle: My Visa",
    color: "#007AFF",
    icon: "card",
  },
];

const ONE_PASSWORD_1PUX = [
  {
    name: "Shop",
    email: "heidi",
    password: "shop-pw",
    notes:
      'Delivery: "back door", ring twice\nŁódź\n\nImported fields:\nAddress: https://m.shop.example.com\n' +
      "one-time password: otpauth://totp/Shop?secret=JBSWY3DPEHPK3PXP\nPIN: 4321\nVault: Personal\nTags: shopping",
    updated_at: 1710000000000,
  },
  // A password item has no address: the editor's default tile.
  { name: "Home Wi-Fi", email: "", password: "wifi-pw", url: "", icon: "other" },
  {
    type: "card",
    name: "MASTERCARD ending in 4444",
    cardHolder: "HEIDI LAMAR",
    expiry: "11/27",
    cvv: "321",
    cardType: "mastercard",
    notes: "Travel card\n\nImported fields:\nTitle: Travel Mastercard\nVault: Personal",
  },
];

const PROTON_PASS_ZIP = [
  {
    name: "Game",
    email: "ivan",
    notes:
      'Main, "ranked" account\nΣ server\n\nImported fields:\nVault: Personal\nE-mail: ivan@example.com\n' +
      "Recovery code: ABCD-EFGH",
    updated_at: 1715000000000,
  },
  // The export names no brand the wallet knows: the number tells it.
  {
    type: "card",
    name: "AMEX ending in 0005",
    cardNumber: "378282246310005",
    expiry: "01/29",
    cardType: "amex",
  },
];

describe("readImport over the fixtures", () => {
  it.each<[string, string, Record<string, unknown>[], Counts]>([
    ["chrome.csv", "Chrome CSV", CHROME_CSV, [1, 0, { empty: 1 }]],
    ["firefox.csv", "Firefox CSV", FIREFOX_CSV, [1, 1, { "unsupported type": 1 }]],
    ["keepassxc.csv", "KeePassXC CSV", KEEPASSXC_CSV, [1, 1, { "in the trash": 1 }]],
    ["1password.csv", "1Password CSV", ONE_PASSWORD_CSV, [0, 2, {}]],
    ["bitwarden.csv", "Bitwarden CSV", BITWARDEN_CSV, [1, 1, { "unsupported type": 1 }]],
    [
      "bitwarden.json",
      "Bitwarden JSON",
      BITWARDEN_JSON,
      [1, 2, { "unsupported type": 1, "in the trash": 1 }],
    ],
    ["1password.1pux", "1Password (1PUX)", ONE_PASSWORD_1PUX, [1, 3, { "unsupported type": 1 }]],
    ["proton-pass.zip", "Proton Pass", PROTON_PASS_ZIP, [0, 2, { "in the trash": 1, "unsupported type": 1 }]],
    ["kdbx/keepassxc-3.1.kdbx", "KeePass database", KEEPASS_LOGINS, [1, 2, { "in the trash": 1 }]],
    ["kdbx/keepassxc-4.0.kdbx", "KeePass database", KEEPASS_LOGINS, [1, 2, { "in the trash": 1 }]],
  ])("%s", async (name, format, expectedItems, expectedCounts) => {
    const outcome = await readImport(fixture(name), VAULT, KDBX_PASSWORD);
    if (!outcome.ok) throw new Error(outcome.message);
    const { items, ...counts } = outcome.preview;
    expect(items).toMatchObject(expectedItems);
    const cards = expectedItems.filter((item) => item.type === "card").length;
    const [duplicates, withImportedFields, skipped] = expectedCounts;
    expect(counts).toEqual({
      format,
      logins: expectedItems.length - cards,
      cards,
      duplicates,
      skipped: Object.entries(skipped).map(([reason, count]) => ({ reason, count })),
      withImportedFields,
    });
  });

  it("counts an entry repeated within the file once, the repeat as a duplicate", async () => {
    const csv = "name,url,username,password\nA,https://a.example,u,p\nA again,https://www.a.example/x,u,p\n";
    const outcome = await readImport(new TextEncoder().encode(csv), []);
    expect(outcome).toMatchObject({ ok: true, preview: { logins: 1, duplicates: 1 } });
  });
});

describe("readImport refuses what it can't read, with one line and no throw", () => {
  const bytes = (text: string) => new TextEncoder().encode(text);
  const zipOf = (files: Record<string, string>) =>
    zipSync(Object.fromEntries(Object.entries(files).map(([name, text]) => [name, bytes(text)])));

  it.each<[string, Uint8Array | string, string | undefined, RegExp]>([
    ["a wrong KeePass password", "kdbx/keepassxc-4.0.kdbx", "not-it", /master password is wrong/],
    [
      "a KeePass database without a password",
      "kdbx/keepassxc-3.1.kdbx",
      undefined,
      /needs its master password/,
    ],
    [
      "a KeePass database that needs a key file",
      "kdbx/key-file.kdbx",
      KDBX_PASSWORD,
      /key file.*not supported yet/,
    ],
    [
      "a damaged KeePass database",
      fixture("kdbx/keepassxc-4.0.kdbx").slice(0, 400),
      KDBX_PASSWORD,
      /damaged/,
    ],
    ["a truncated ZIP", "truncated.1pux", undefined, /ZIP file is damaged/],
    ["a ZIP of something else", zipOf({ "readme.txt": "hello" }), undefined, /holds no export/],
    ["a ZIP whose data unpacks to 257 MiB", "oversized.zip", undefined, /unpacks to more than/],
    ["a 1PUX whose data is not JSON", zipOf({ "export.data": "{" }), undefined, /holds no accounts/],
    ["a CSV with no known header", "no-header.csv", undefined, /no header of a format/],
    [
      "a CSV whose quote never ends",
      bytes('name,url,username,password\n"x,https://a,u,p\n'),
      undefined,
      /damaged/,
    ],
    ["an encrypted Bitwarden export", "bitwarden-encrypted.json", undefined, /encrypted/],
    ["JSON of another shape", bytes('{"items": 3}'), undefined, /not an export/],
    ["unknown bytes", "unknown.bin", undefined, /not an export/],
    ["bytes that are not UTF-8", new Uint8Array([0xff, 0xfe, 0x00, 0x41]), undefined, /not an export/],
    ["a file over 50 MB", new Uint8Array(50 * 1024 * 1024 + 1), undefined, /larger than 50 MB/],
  ])("%s", async (_, file, password, message) => {
    const outcome = await readImport(typeof file === "string" ? fixture(file) : file, VAULT, password);
    expect(outcome).toEqual({ ok: false, message: expect.stringMatching(message) });
    if (!outcome.ok) expect(outcome.message).not.toContain("\n");
  });
});

describe("isKdbx", () => {
  it.each([
    ["kdbx/keepassxc-3.1.kdbx", true],
    ["kdbx/keepassxc-4.0.kdbx", true],
    ["1password.1pux", false],
    ["chrome.csv", false],
  ])("%s: %s", (name, expected) => {
    expect(isKdbx(fixture(name))).toBe(expected);
  });
});
