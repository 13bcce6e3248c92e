// Bringing 10,000 logins from a browser's CSV into a vault of 10,000 through the real window, each
// round on a fresh vault: from the file chosen in the system's open dialog until the counts are
// shown; from the click on "Import" until the result is shown, and from there until the Vault
// list shows; the import's one save, beside an ordinary save (one edit) of the 20,000 it leaves.
// Times are Date.now() in node, in the page (at the frame after each thing appears) and in the
// test build's trace, whose "import-file-chosen" is the moment the host has the dialog's answer.
// Prints a markdown table; asserts nothing.
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { chooserKeys, nameInOpenDialog } from "../tests/e2e/fileChooser.js";
import { waitFor } from "../tests/e2e/harness.js";
import { onScreen, page, unlockVault } from "../tests/e2e/pageView.js";
import { EDIT, STOP_PROBE } from "./editProbe.mjs";
import { PASSWORD, benchLargeVault, generators, median, nextVaultOnDisk, unlock } from "./largeVault.mjs";

const LOGINS = 10_000;
const ROUNDS = 3;
const ms = (value) => `${value.toFixed(0)} ms`;
const storeOf = (dataHome) => path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat");
const traceOf = (dataHome) => path.join(dataHome, "trace.log");

// Runs in the page: stamps, at the frame after it, the first moment each watched thing is there.
const WATCH = `const stamps = (window.__importStamps = {});
  const watched = {
    preview: () => document.querySelector("ul[aria-label='What will be imported']"),
    result: () => document.querySelector("section[aria-label='Import Passwords'] [role=status]"),
    list: () => document.querySelectorAll("ul[aria-label=Passwords] li").length > 0,
  };
  new MutationObserver(() => {
    for (const [name, there] of Object.entries(watched))
      if (!(name in stamps) && there()) {
        stamps[name] = null;
        requestAnimationFrame(() => (stamps[name] = Date.now()));
      }
  }).observe(document.body, { childList: true, subtree: true });`;
const stamp = (driver, name) =>
  waitFor(() => driver.executeScript(`return window.__importStamps["${name}"] ?? null`), {
    timeout: 60000,
    interval: 20,
    what: name,
  });
// Runs in the page: clicks the button or sidebar entry of that text, returning Date.now() at the click.
const CLICK = `const [text] = arguments;
  const target = [...document.querySelectorAll("button, aside a")].find((b) => b.textContent.trim() === text);
  const at = Date.now();
  target.click();
  return at;`;

/** When the trace first logged that step. */
function traced(dataHome, step) {
  const line = readFileSync(traceOf(dataHome), "utf8")
    .split("\n")
    .find((entry) => entry.split(" ")[1] === step);
  return Number(line?.split(" ")[0]);
}

const found = {
  dialog: [],
  preview: [],
  read: [],
  result: [],
  list: [],
  importSaved: [],
  editSaved: [],
  wholeSaved: [],
};
const { browserCsv, makeVault } = await generators();
const incoming = browserCsv(makeVault(LOGINS));
for (let round = 0; round < ROUNDS; round++) {
  await benchLargeVault(
    { logins: LOGINS, args: (dataHome) => [`--trace=${traceOf(dataHome)}`] },
    async (app, dataHome) => {
      const { driver } = app;
      const view = page(app);
      const file = path.join(dataHome, "passwords.csv");
      writeFileSync(file, incoming);
      const unlockSaved = nextVaultOnDisk(storeOf(dataHome), null);
      await unlockVault(view, PASSWORD);
      // The unlock writes the vault back once; the import starts after that write.
      let { vault } = await unlockSaved;

      await view.open("Settings");
      await onScreen(view, "Settings");
      await view.pressRow("Import Passwords");
      await onScreen(view, "Import Passwords");
      await driver.executeScript(WATCH);
      await view.press("Choose File");
      await nameInOpenDialog(app, "Import Passwords", file);
      const pressed = Date.now();
      await chooserKeys(app, "Return");
      const shown = await stamp(driver, "preview");
      const chosen = traced(dataHome, "import-file-chosen");
      found.dialog.push(chosen - pressed);
      found.preview.push(shown - chosen);
      found.read.push(traced(dataHome, "import-file-read") - chosen);

      const importSaved = nextVaultOnDisk(storeOf(dataHome), vault);
      const imported = await driver.executeScript(CLICK, "Import");
      found.result.push((await stamp(driver, "result")) - imported);
      const saved = await importSaved;
      found.importSaved.push(saved.at - imported);
      vault = saved.vault;
      // The list is opened once the save is on disk, as a person reading the result would.
      const listed = await driver.executeScript(CLICK, "Vault");
      found.list.push((await stamp(driver, "list")) - listed);

      // An ordinary save of the 20,000: one edit, once the import's save is on disk.
      const editSaved = nextVaultOnDisk(storeOf(dataHome), vault);
      await driver.executeAsyncScript(EDIT, "edited after the import", "Update");
      const edited = await editSaved;
      found.editSaved.push(edited.at - (await driver.executeScript(STOP_PROBE)).clicked);

      // The save that writes every one of the 20,000 entries: an unlock's, from the list shown.
      // An unlock comes back to the screen it left: the list, here.
      await driver.executeScript(CLICK, "Vault");
      await driver.executeScript(CLICK, "Lock");
      const unlockedSaved = nextVaultOnDisk(storeOf(dataHome), edited.vault);
      const { listed: relisted } = await unlock(driver);
      found.wholeSaved.push((await unlockedSaved).at - relisted);
      return [];
    },
  );
}

const m = Object.fromEntries(Object.entries(found).map(([name, times]) => [name, median(times)]));
console.log(`Medians of ${ROUNDS} rounds, each on a fresh vault of ${LOGINS.toLocaleString("en")} logins.\n`);
console.log("| measure | result | target |\n|---|---|---|");
for (const [name, result, target] of [
  ["the open dialog: Enter pressed (xdotool started) → the host has the file's path", ms(m.dialog), "—"],
  ["preview of a 10,000-login CSV: file chosen → counts shown", ms(m.preview), "≤ 500 ms"],
  ["of that, the host reading the file (1.2 MB)", ms(m.read), "—"],
  ["import of those 10,000: click on Import → result shown", ms(m.result), "—"],
  ["then Vault → the list of 20,000 shown", ms(m.list), "—"],
  ["import → list shown, the two together", ms(m.result + m.list), "≤ 1000 ms"],
  ["the import's save: click on Import → on disk", ms(m.importSaved), "no slower than an ordinary save"],
  ["an ordinary save of the 20,000, one edit: click on Update → on disk", ms(m.editSaved), "—"],
  ["a save of all 20,000 entries, an unlock's: the list shown → on disk", ms(m.wholeSaved), "—"],
]) {
  console.log(`| ${name} | ${result} | ${target} |`);
}
