// The real app in a real window over a store holding a large vault, for the benchmarks that need
// one: makes the vault, starts the display, the loopback fakes and the app, hands the app to the
// measuring code and prints the rows it gives back as a markdown table.
import { readFileSync, watch } from "node:fs";
import path from "node:path";
import { rolldown } from "rolldown";
import { By } from "selenium-webdriver";
import { startFakeServices } from "../tests/e2e/fakeServices.js";
import { launchApp, makeDataHome, startDisplay, waitFor } from "../tests/e2e/harness.js";
import { writeVaultFile } from "../tests/e2e/vaultFile.js";

export const PASSWORD = "correct horse battery staple";
/** Resolves with Date.now() and the vault once the store file has been replaced by one whose vault differs. */
export function nextVaultOnDisk(file, before) {
  return new Promise((resolve) => {
    const check = () => {
      const at = Date.now();
      try {
        const store = JSON.parse(readFileSync(file, "utf8"));
        if (store.vault_data === before) return;
        watcher.close();
        resolve({ at, vault: store.vault_data, store });
      } catch {
        // Not there or not complete yet: the rename that completes it fires again.
      }
    };
    const watcher = watch(path.dirname(file), (_, name) => name === path.basename(file) && check());
  });
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** The page benchmarks' generators (cryptoBench.ts): logins shaped as the editor writes them. */
export async function generators() {
  const bundle = await rolldown({ input: "bench/page/cryptoBench.ts", logLevel: "silent" });
  const { output } = await bundle.generate({ format: "esm" });
  return import(`data:text/javascript,${encodeURIComponent(output[0].code)}`);
}

/**
 * Runs `measure(app, dataHome)` against the app started over a vault of `logins` logins (of the
 * earlier kind, keyed with PBKDF2, when `legacy`), with the extra command-line `args` given as a
 * function of the data home; `measure` gives the rows to print, if any.
 */
export async function benchLargeVault({ logins, args = () => [], legacy = false }, measure) {
  const data = makeDataHome();
  const fakes = await startFakeServices();
  const screen = await startDisplay();
  let rows;
  try {
    writeVaultFile(data.dir, {
      email: "ana@example.org",
      password: PASSWORD,
      items: (await generators()).makeVault(logins),
      legacy,
    });
    const app = await launchApp({
      display: screen.display,
      dataHome: data.dir,
      args: ["--automation", ...args(data.dir)],
    });
    try {
      rows = await measure(app, data.dir);
    } finally {
      await app.quit();
    }
  } finally {
    await screen.stop();
    await fakes.stop();
    data.remove();
  }
  if (rows.length === 0) return;
  console.log("| measure | result | target |\n|---|---|---|");
  for (const [name, result, target] of rows) console.log(`| ${name} | ${result} | ${target} |`);
}

/** Clicks Unlock on the Unlock form; resolves Date.now() at the click and when the list shows. */
export async function unlock(driver) {
  await waitFor(
    () => driver.findElement(By.xpath("//*[@role='tab'][@aria-selected='true'][.='Unlock Vault']")),
    {
      timeout: 60000,
    },
  );
  const field = await driver.findElement(By.css("input[placeholder='Master Password']"));
  await field.clear();
  await field.sendKeys(PASSWORD);
  const clicked = Date.now();
  await (await driver.findElement(By.xpath("//button[normalize-space(.)='Unlock']"))).click();
  await waitFor(
    () => driver.executeScript("return document.querySelectorAll('ul[aria-label=Passwords] li').length > 0"),
    { timeout: 60000, interval: 5, what: "the vault list" },
  );
  return { clicked, listed: Date.now() };
}
