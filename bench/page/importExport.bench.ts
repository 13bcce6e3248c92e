// Reading other managers' exports and writing the vault's, with 10,000 logins, in Node: the
// preview of a browser's CSV and of a Bitwarden JSON against a vault of 10,000 (half of them
// duplicates), and a KeePass database written and read back, its key made by Node's Argon2 at the
// vault's settings as the host makes it. Prints a markdown table; asserts nothing.
import { makeVault } from "./cryptoBench";

const LOGINS = 10_000;
const RUNS = 3;
const PASSWORD = "correct horse battery staple";

// The page's modules reach the host through `window.__lockwell`, which the fake host provides;
// the build names the favicon service, which an import never calls.
Object.assign(globalThis, {
  window: globalThis,
  __LOCKWELL_FAVICON_SERVICE__: "http://127.0.0.1:9",
});
const { installFakeHost } = await import("../../page/core/testing/fakeHost");
const { readImport } = await import("../../page/core/import/readImport");
const { exportVault } = await import("../../page/core/export/exportVault");
const { NEW_VAULT_KDF } = await import("../../page/core/vault/vaultKdf");
installFakeHost({ realArgon2: true });

async function median(action: () => Promise<unknown>): Promise<number> {
  const times: number[] = [];
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    await action();
    times.push(performance.now() - start);
  }
  return times.sort((a, b) => a - b)[Math.floor(RUNS / 2)]!;
}

async function derivation(): Promise<number> {
  const { argon2Sync } = await import("node:crypto");
  const start = performance.now();
  argon2Sync("argon2id", {
    message: Buffer.from(PASSWORD),
    nonce: Buffer.alloc(32, 1),
    memory: NEW_VAULT_KDF.memory,
    passes: NEW_VAULT_KDF.iterations,
    parallelism: NEW_VAULT_KDF.parallelism,
    tagLength: 32,
  });
  return performance.now() - start;
}

const vault = makeVault(LOGINS);
// Half the file repeats the vault; the other half is new.
const source = [...vault.slice(0, LOGINS / 2), ...makeVault(LOGINS / 2)];
const csvCell = (text = "") => `"${String(text).replaceAll('"', '""')}"`;
const csv = new TextEncoder().encode(
  [
    "name,url,username,password,note",
    ...source.map((l) => [l.name, l.url, l.email, l.password, l.notes].map(csvCell).join(",")),
  ].join("\n"),
);
const bitwarden = new TextEncoder().encode(
  JSON.stringify({
    encrypted: false,
    folders: [],
    items: source.map((l) => ({
      id: l.id,
      type: 1,
      name: l.name,
      notes: l.notes || null,
      login: { username: l.email, password: l.password, uris: [{ uri: l.url }] },
      revisionDate: new Date(l.updated_at).toISOString(),
    })),
  }),
);

async function preview(bytes: Uint8Array) {
  const outcome = await readImport(bytes, vault);
  if (!outcome.ok) throw new Error(outcome.message);
}

const kdf = await median(derivation);
let database: Uint8Array = new Uint8Array();
const rows: [string, number, string][] = [
  ["preview of a 10,000-login CSV", await median(() => preview(csv)), "≤ 500 ms"],
  ["preview of a 10,000-login Bitwarden JSON", await median(() => preview(bitwarden)), "≤ 500 ms"],
  ["Argon2id alone, at the vault's settings", kdf, "—"],
  [
    "KDBX 4 of 10,000 written",
    await median(async () => (database = await exportVault("kdbx", vault, PASSWORD))),
    `≤ ${(kdf + 1000).toFixed(0)} ms (KDF + 1 s)`,
  ],
  [
    "KDBX 4 of 10,000 read",
    await median(async () => {
      const outcome = await readImport(database, [], PASSWORD);
      if (!outcome.ok) throw new Error(outcome.message);
    }),
    `≤ ${(kdf + 1000).toFixed(0)} ms (KDF + 1 s)`,
  ],
];
console.log(`Node ${process.version}, median of ${RUNS}\n\n| measure | result | target |\n|---|---|---|`);
for (const [name, ms, target] of rows) console.log(`| ${name} | ${ms.toFixed(0)} ms | ${target} |`);
