// A KeePass database of 10,000 logins written and read back, with each Argon2id key asked of
// `plugin:kdf|argon2` as the app asks it. Bundled into the app's own page, where the host derives
// the key and the web view's own XML parser and serializer do the XML, as when a user exports and
// imports.
import { invoke } from "../../page/core/bridge";
import { encodeBase64 } from "../../page/core/base64";
import { kdbxExport } from "../../page/core/export/kdbxExport";
import { readKeepassDatabase } from "../../page/core/import/keepassDatabase";
import { NEW_VAULT_KDF } from "../../page/core/vault/vaultKdf";
import { makeVault } from "./cryptoBench";
import { medianTime } from "./medianTime";

const LOGINS = 10_000;
const RUNS = 3;
const PASSWORD = "correct horse battery staple";

async function derivation(): Promise<void> {
  const bytes = (text: string) => encodeBase64(new TextEncoder().encode(text));
  await invoke("plugin:kdf|argon2", {
    type: "id",
    memory: NEW_VAULT_KDF.memory,
    iterations: NEW_VAULT_KDF.iterations,
    parallelism: NEW_VAULT_KDF.parallelism,
    salt: await bytes("a salt of thirty-two bytes here!"),
    password: await bytes(PASSWORD),
  });
}

/** The table: the KDF alone, then the database written and read, each against the KDF + 1 s. */
export async function runKdbxBench(where: string): Promise<string> {
  const vault = makeVault(LOGINS);
  const kdf = await medianTime(RUNS, derivation);
  let database: Uint8Array = new Uint8Array();
  const written = await medianTime(RUNS, async () => (database = await kdbxExport(vault, PASSWORD)));
  const read = await medianTime(RUNS, async () => {
    const outcome = await readKeepassDatabase(database, PASSWORD);
    if (!outcome.ok || outcome.entries.length !== LOGINS) throw new Error("the database did not read back");
  });
  const target = `≤ ${(kdf + 1000).toFixed(0)} ms (KDF + 1 s)`;
  return [
    `KeePass database of ${LOGINS.toLocaleString("en")} logins in ${where}: medians of ${RUNS} runs.`,
    "",
    "| measure | result | target |",
    "|---|---|---|",
    `| Argon2id alone, at the vault's settings | ${kdf.toFixed(0)} ms | — |`,
    `| KDBX 4 written (${(database.length / 1024 / 1024).toFixed(1)} MiB) | ${written.toFixed(0)} ms | ${target} |`,
    `| KDBX 4 read | ${read.toFixed(0)} ms | ${target} |`,
  ].join("\n");
}
