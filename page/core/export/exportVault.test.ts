// @vitest-environment node
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { readImport } from "../import/readImport";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { installKdbxEnvironment } from "../testing/kdbxEnvironment";
import type { VaultItem } from "../vault/vaultItem";
import { NEW_VAULT_KDF } from "../vault/vaultKdf";
import { exportVault, type ExportFormat } from "./exportVault";

const MASTER = "correct horse battery staple";

const login = (id: string, fields: Partial<VaultItem>): VaultItem => ({
  id,
  created_at: Date.UTC(2024, 0, 1),
  updated_at: Date.UTC(2024, 5, 1),
  type: "password",
  name: "",
  email: "",
  password: "",
  url: "",
  notes: "",
  icon: "other",
  color: "#8E8E93",
  ...fields,
});

const VAULT: VaultItem[] = [
  login("a", {
    name: "Bank",
    email: "ada@example.com",
    password: 'p,a"s\ns',
    url: "https://bank.example.com/login",
    notes: 'Line one, with "quotes"\nLine two',
  }),
  login("b", { name: "Почта", email: "пользователь", password: "пароль", url: "https://почта.example/" }),
  // No address: a login can be a Wi-Fi key. Spaces around a password are part of it.
  login("c", {
    name: "Wi-Fi",
    password: " =1+2 ",
    notes: "Guest network\n",
    updated_at: Date.UTC(2024, 6, 1),
  }),
  {
    id: "d",
    created_at: Date.UTC(2024, 0, 1),
    updated_at: Date.UTC(2024, 7, 1),
    type: "card",
    name: "MASTERCARD ending in 4444",
    cardHolder: "ADA LOVELACE",
    cardNumber: "5555555555554444",
    expiry: "09/29",
    cvv: "321",
    cardType: "mastercard",
    notes: "Travel",
    color: "#007AFF",
    icon: "card",
  },
  login("e", {
    name: "Deleted",
    email: "x",
    password: "gone-pw",
    url: "https://gone.example",
    isDeleted: true,
  }),
];

const LOGIN_FIELDS = ["name", "email", "password", "url", "notes"] as const;
const CARD_FIELDS = ["name", "cardHolder", "cardNumber", "expiry", "cvv", "cardType", "notes"] as const;

const pick = (item: Record<string, unknown>, fields: readonly string[]) =>
  Object.fromEntries(fields.map((field) => [field, item[field]]));

let host: FakeHost;
beforeAll(() => {
  installKdbxEnvironment();
  host = installFakeHost({ realArgon2: true });
});

describe("exportVault, read back by readImport into an empty vault", () => {
  it.each<[ExportFormat, string, boolean]>([
    ["kdbx", "KeePass database", true],
    ["bitwarden-json", "Bitwarden JSON", true],
    ["csv", "Bitwarden CSV", false],
  ])("%s gives the same logins, and cards where it holds them", async (format, formatName, withCards) => {
    const bytes = await exportVault(format, VAULT, MASTER);
    const outcome = await readImport(bytes, [], MASTER);
    if (!outcome.ok) throw new Error(outcome.message);
    const { preview } = outcome;
    const kept = VAULT.filter(
      (item) => !item.isDeleted && (item.type === "password" || (withCards && item.type === "card")),
    );
    const fieldsOf = (item: Record<string, unknown>) =>
      pick(item, item.type === "card" ? CARD_FIELDS : LOGIN_FIELDS);
    expect(preview.format).toBe(formatName);
    expect(preview.items.map(fieldsOf)).toEqual(kept.map(fieldsOf));
    expect(preview.withImportedFields).toBe(0);
    // Formats that carry a last change keep it; Bitwarden's CSV carries none.
    if (withCards)
      expect(preview.items.map((item) => item.updated_at)).toEqual(kept.map((item) => item.updated_at));
  });

  // The key is asked for ahead of the save, which must take that one rather than derive again.
  it("derives a KeePass database's key once", async () => {
    const before = host.calls.length;
    const bytes = await exportVault("kdbx", VAULT, MASTER);
    const derivations = host.calls.slice(before).filter(({ cmd }) => cmd === "plugin:kdf|argon2");
    expect(derivations).toHaveLength(1);
    expect((await readImport(bytes, [], MASTER)).ok).toBe(true);
  });

  it("writes a KeePass database only the master password opens", async () => {
    const bytes = await exportVault("kdbx", VAULT, MASTER);
    expect(await readImport(bytes, [], "not the master password")).toEqual({
      ok: false,
      message: expect.stringMatching(/master password is wrong/),
    });
  });
});

describe("a KeePass database exportVault wrote, opened by keepassxc-cli", () => {
  let folder = "";
  let database = "";
  const cli = (...args: string[]) =>
    execFileSync("keepassxc-cli", [args[0]!, "-q", ...args.slice(1)], {
      input: `${MASTER}\n`,
      encoding: "utf8",
    });

  beforeAll(async () => {
    folder = mkdtempSync(join(tmpdir(), "lockwell-export-"));
    database = join(folder, "export.kdbx");
    writeFileSync(database, await exportVault("kdbx", VAULT, MASTER));
  });
  afterAll(() => rmSync(folder, { recursive: true, force: true }));

  it("finds a KDBX 4 keyed with the vault's own Argon2id settings", () => {
    // The header's version: minor then major, two bytes each, after the eight-byte signature.
    expect(readFileSync(database)[10]).toBe(4);
    const { iterations, memory } = NEW_VAULT_KDF;
    expect(cli("db-info", database)).toContain(`KDF: Argon2id (${iterations} rounds, ${memory} KB)\n`);
  });

  it("lists every entry but the deleted one", () => {
    // Lines that end in "/" are groups: the recycle bin every new database has.
    const titles = cli("ls", database)
      .split("\n")
      .filter((line) => line !== "" && !line.endsWith("/"));
    expect(titles.sort()).toEqual(["Bank", "MASTERCARD ending in 4444", "Wi-Fi", "Почта"]);
  });

  it("shows each login's username, password and address", () => {
    for (const item of VAULT.filter((item) => item.type === "password" && !item.isDeleted)) {
      const shown = cli("show", "-s", database, item.name!);
      expect(shown).toContain(`UserName: ${item.email}\n`);
      expect(shown).toContain(`Password: ${item.password}\n`);
      expect(shown).toContain(`URL: ${item.url}\n`);
    }
  });
});
