// Writes a store file holding a vault, encrypted by the page's own code, before the app starts.
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import "./pageModules.js";

const { storeVault } = await import("../../page/core/testing/storedVault.ts");

export function storeFilePath(dataHome) {
  return path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat");
}

export function readStoreFile(dataHome) {
  return readFileSync(storeFilePath(dataHome), "utf8");
}

/** A store file as a vault creation under `password` leaves it, with `items` in the vault. */
export async function writeStoredVault(dataHome, password, items) {
  const store = { entries: new Map() };
  await storeVault(store, password, items);
  const file = storeFilePath(dataHome);
  mkdirSync(path.dirname(file), { recursive: true, mode: 0o700 });
  writeFileSync(file, JSON.stringify(Object.fromEntries(store.entries), null, 2), { mode: 0o600 });
}
