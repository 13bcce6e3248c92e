// Unlocking a vault of 10,000 logins in the real window: the key's derivation (Argon2id in the
// host) apart from the rest of the unlock, and the one-time upgrade of a vault of the earlier kind
// (PBKDF2) at its unlock. Prints a markdown table; asserts nothing.
import { readFileSync } from "node:fs";
import path from "node:path";
import { By } from "selenium-webdriver";
import { PASSWORD, benchLargeVault, median, nextVaultOnDisk, unlock } from "./largeVault.mjs";

const LOGINS = 10_000;
const ROUNDS = 3;
const ms = (value) => `${value.toFixed(0)} ms`;
const storeOf = (dataHome) => path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat");
const readStore = (dataHome) => JSON.parse(readFileSync(storeOf(dataHome), "utf8"));

// Runs in the page: the host's derivation of the vault's key on its own, timed from the page.
const DERIVE = `const done = arguments[arguments.length - 1];
  const [kdf, salt, password] = arguments;
  const base64 = (text) => btoa(String.fromCharCode(...new TextEncoder().encode(text)));
  const start = performance.now();
  window.__lockwell
    .invoke("plugin:kdf|argon2", {
      type: "id", memory: kdf.memory, iterations: kdf.iterations, parallelism: kdf.parallelism,
      salt: base64(salt), password: base64(password),
    })
    .then(() => done(performance.now() - start), (error) => done(String(error)));`;

const newKey = { kdf: null, derive: [], listed: [], written: [] };
await benchLargeVault({ logins: LOGINS }, async (app, dataHome) => {
  const { driver } = app;
  await driver.manage().setTimeouts({ script: 60000 });
  const store = readStore(dataHome);
  newKey.kdf = JSON.parse(store.vault_kdf);
  for (let round = 0; round < ROUNDS + 2; round++) {
    const time = await driver.executeAsyncScript(
      DERIVE,
      JSON.parse(store.vault_kdf),
      store.vault_salt,
      PASSWORD,
    );
    if (typeof time !== "number") throw new Error(`the derivation failed: ${time}`);
    newKey.derive.push(time);
  }
  for (let round = 0; round < ROUNDS; round++) {
    const written = nextVaultOnDisk(storeOf(dataHome), readStore(dataHome).vault_data);
    const { clicked, listed } = await unlock(driver);
    newKey.listed.push(listed - clicked);
    // An unlock writes the vault back once: one ordinary save of the whole vault.
    newKey.written.push((await written).at - clicked);
    await (await driver.findElement(By.xpath("//aside//*[normalize-space(.)='Lock']"))).click();
  }
  return [];
});

// Each upgrade needs a vault of the earlier kind, so each round starts afresh.
const upgrade = { listed: [], written: [] };
for (let round = 0; round < ROUNDS; round++) {
  await benchLargeVault({ logins: LOGINS, legacy: true }, async (app, dataHome) => {
    const upgraded = nextVaultOnDisk(storeOf(dataHome), readStore(dataHome).vault_data);
    const { clicked, listed } = await unlock(app.driver);
    const disk = await upgraded;
    if (disk.store.vault_kdf === undefined) throw new Error("the vault was not upgraded");
    upgrade.listed.push(listed - clicked);
    upgrade.written.push(disk.at - clicked);
    return [];
  });
}

const derive = median(newKey.derive.slice(2));
console.log("| measure | result | target |\n|---|---|---|");
for (const [name, result, target] of [
  [
    `derivation of the key (Argon2id, ${newKey.kdf.memory / 1024} MiB, t=${newKey.kdf.iterations}, p=${newKey.kdf.parallelism})`,
    ms(derive),
    "about 500 ms",
  ],
  ["unlock, new key: click → list", ms(median(newKey.listed)), "—"],
  [
    "unlock, new key: the rest (list − derivation)",
    ms(median(newKey.listed) - derive),
    "as before the change",
  ],
  ["unlock, new key: click → vault written back", ms(median(newKey.written)), "—"],
  ["upgrade at unlock: click → list", ms(median(upgrade.listed)), "—"],
  [
    "upgrade at unlock: click → new vault on disk",
    ms(median(upgrade.written)),
    `≤ ${ms(median(newKey.written) + 100)} (derivation + one save + 100 ms)`,
  ],
]) {
  console.log(`| ${name} | ${result} | ${target} |`);
}
