// The preview of other managers' exports with 10,000 logins: a browser's CSV and a Bitwarden JSON
// read against a vault of 10,000, half of them duplicates. Uses only the page's core, so the same
// module runs in Node (preview.bench.ts) and bundled into the app's page (webview.mjs).
import { readImport } from "../../page/core/import/readImport";
import type { VaultItem } from "../../page/core/vault/vaultItem";
import { browserCsv, makeVault } from "./cryptoBench";
import { medianTime } from "./medianTime";

const LOGINS = 10_000;
const RUNS = 3;

function bitwardenJson(logins: readonly VaultItem[]): string {
  return JSON.stringify({
    encrypted: false,
    folders: [],
    items: logins.map((l) => ({
      id: l.id,
      type: 1,
      name: l.name,
      notes: l.notes || null,
      login: { username: l.email, password: l.password, uris: [{ uri: l.url }] },
      revisionDate: new Date(l.updated_at).toISOString(),
    })),
  });
}

/** The table: each file's bytes to the preview's counts. */
export async function runPreviewBench(where: string): Promise<string> {
  const vault = makeVault(LOGINS);
  // Half the file repeats the vault; the other half is new.
  const source = [...vault.slice(0, LOGINS / 2), ...makeVault(LOGINS / 2)];
  const preview = async (text: string) => {
    const outcome = await readImport(new TextEncoder().encode(text), vault);
    if (!outcome.ok) throw new Error(outcome.message);
  };
  const csv = browserCsv(source);
  const json = bitwardenJson(source);
  return [
    `Import previews in ${where}, against a vault of ${LOGINS.toLocaleString("en")}: medians of ${RUNS} runs.`,
    "",
    "| measure | result | target |",
    "|---|---|---|",
    `| preview of a 10,000-login CSV | ${(await medianTime(RUNS, () => preview(csv))).toFixed(0)} ms | ≤ 500 ms |`,
    `| preview of a 10,000-login Bitwarden JSON | ${(await medianTime(RUNS, () => preview(json))).toFixed(0)} ms | ≤ 500 ms |`,
  ].join("\n");
}
