// The vault cryptography on realistic vaults. Uses only Web Crypto and the clock, so the same
// module runs in Node (crypto.bench.ts) and can be bundled into a page build to run in the web view.

import { derivePbkdf2Key, generateSalt } from "../../page/core/cipher";
import { decryptVault, encryptVault } from "../../page/core/vault/vaultCipher";
import type { VaultItem } from "../../page/core/vault/vaultItem";
import { medianTime } from "./medianTime";

const SIZES = [1_000, 10_000];
const WARM_UP = 2;
const RUNS = 9;
const ICONS = ["other", "mail", "bank", "social", "work", "shopping"];

export interface BenchRow {
  logins: number;
  jsonBytes: number;
  /** Medians, in milliseconds. */
  deriveMs: number;
  encryptMs: number;
  decryptMs: number;
  unlockMs: number;
}

function randomText(length: number): string {
  const pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*";
  return Array.from(crypto.getRandomValues(new Uint8Array(length)), (byte) => pool[byte % pool.length]).join(
    "",
  );
}

/** Logins shaped as the password editor writes them, with a note on one in three. */
export function makeVault(logins: number): VaultItem[] {
  const now = Date.now();
  return Array.from({ length: logins }, (_, i) => {
    const site = `service${i}.example.com`;
    return {
      id: crypto.randomUUID(),
      created_at: now - i * 60_000,
      updated_at: now - i * 30_000,
      type: "password",
      name: `Service ${i}`,
      email: `user${i}@example.com`,
      password: randomText(12 + (i % 13)),
      url: `https://${site}/login`,
      notes: i % 3 === 0 ? `Recovery codes kept offline; account opened in ${2010 + (i % 15)}.` : "",
      icon: i % 2 === 0 ? `https://${site}/favicon.ico` : ICONS[i % ICONS.length]!,
      color: "#8E8E93",
    };
  });
}

/** A browser's export of these logins. */
export function browserCsv(logins: readonly VaultItem[]): string {
  const cell = (text: unknown = "") => `"${String(text).replaceAll('"', '""')}"`;
  return [
    "name,url,username,password,note",
    ...logins.map((l) => [l.name, l.url, l.email, l.password, l.notes].map(cell).join(",")),
  ].join("\n");
}

async function median(action: () => Promise<unknown>): Promise<number> {
  for (let i = 0; i < WARM_UP; i++) await action();
  return medianTime(RUNS, action);
}

export async function runCryptoBench(): Promise<BenchRow[]> {
  const password = "correct horse battery staple";
  const salt = generateSalt();
  const masterKey = await derivePbkdf2Key(password, salt);
  const rows: BenchRow[] = [];
  for (const logins of SIZES) {
    const items = makeVault(logins);
    const stored = (await encryptVault(items, masterKey))!;
    rows.push({
      logins,
      jsonBytes: new TextEncoder().encode(JSON.stringify(items)).length,
      deriveMs: await median(() => derivePbkdf2Key(password, salt)),
      encryptMs: await median(() => encryptVault(items, masterKey)),
      decryptMs: await median(() => decryptVault(stored, masterKey)),
      unlockMs: await median(async () => decryptVault(stored, await derivePbkdf2Key(password, salt))),
    });
  }
  return rows;
}

export function formatBenchTable(rows: BenchRow[], where: string): string {
  const ms = (value: number) => value.toFixed(1);
  return [
    `Vault cryptography in ${where}: medians of ${RUNS} runs, in ms.`,
    "",
    // The Argon2id key of newer vaults comes from the host, and is timed with the app.
    "| logins | vault JSON | PBKDF2 key (earlier vaults) | encryptVault | decryptVault + parse | unlock of an earlier vault (PBKDF2 + decrypt + parse) |",
    "|---:|---:|---:|---:|---:|---:|",
    ...rows.map(
      (row) =>
        `| ${row.logins} | ${(row.jsonBytes / 1024 / 1024).toFixed(2)} MiB | ${ms(row.deriveMs)} | ` +
        `${ms(row.encryptMs)} | ${ms(row.decryptMs)} | ${ms(row.unlockMs)} |`,
    ),
  ].join("\n");
}
