// The merge of a posted vault into the desktop's. Uses only the clock, so the same module runs in
// Node (merge.bench.ts) and bundled inside the app's web view (webview.mjs).

import { mergeVaultItems } from "../../page/core/sync/mergeVaultItems";
import type { VaultItem } from "../../page/core/vault/vaultItem";
import { makeVault } from "./cryptoBench";

const SIZE = 10_000;
const WARM_UP = 3;
const RUNS = 21;

export interface MergeBenchRow {
  local: number;
  incoming: number;
  overlapping: number;
  /** Median, in milliseconds. */
  mergeMs: number;
}

/**
 * The phone's side: every second desktop item, half of them edited later and half earlier than
 * the desktop's version, followed by as many items of its own.
 */
function phoneVault(local: readonly VaultItem[]): VaultItem[] {
  const shared = local
    .filter((_, i) => i % 2 === 0)
    .map((item, i) => ({ ...item, updated_at: item.updated_at + (i % 2 === 0 ? 1000 : -1000) }));
  return [...shared, ...makeVault(SIZE - shared.length)];
}

export function runMergeBench(): MergeBenchRow {
  const local = makeVault(SIZE);
  const incoming = phoneVault(local);
  for (let i = 0; i < WARM_UP; i++) mergeVaultItems(local, incoming);
  const times: number[] = [];
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now();
    mergeVaultItems(local, incoming);
    times.push(performance.now() - start);
  }
  return {
    local: local.length,
    incoming: incoming.length,
    overlapping: SIZE / 2,
    mergeMs: times.sort((a, b) => a - b)[Math.floor(RUNS / 2)]!,
  };
}

export function formatMergeTable(row: MergeBenchRow, where: string): string {
  return [
    `Vault merge in ${where}: median of ${RUNS} runs.`,
    "",
    "| measure | result | target |",
    "|---|---|---|",
    `| merge of ${row.local} local with ${row.incoming} incoming items, ${row.overlapping} overlapping | ` +
      `${row.mergeMs.toFixed(2)} ms | ≤ 50 ms |`,
  ].join("\n");
}
