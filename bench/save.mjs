// One edit of a login in a vault of 10,000, through the real editor in the real window: the time
// from the click on "Update" until the store file on disk has been replaced with the new vault,
// and the longest stretch for which that save kept the page's or the host's main thread busy.
// The host side comes from the test build's trace (--trace), the page side from a timer that
// ticks every few milliseconds in the page. The trace's marks for the parts of the page's large
// calls also split each save's time between the page, the bridge and the host. Also logs the
// host's start-up steps. Prints a markdown table; asserts nothing.
import { readFileSync } from "node:fs";
import path from "node:path";
import { By } from "selenium-webdriver";
import { waitFor } from "../tests/e2e/harness.js";
import { EDIT, STOP_PROBE } from "./editProbe.mjs";
import { PASSWORD, benchLargeVault, median, nextVaultOnDisk } from "./largeVault.mjs";

const LOGINS = 10_000;
const EDITS = 7;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function traceLines(file) {
  return readFileSync(file, "utf8")
    .trim()
    .split("\n")
    .map((line) => line.split(" "))
    .map(([at, ...rest]) => {
      const figure = rest.length > 1 ? Number(rest.at(-1)) : NaN;
      return { at: Number(at), label: (Number.isNaN(figure) ? rest : rest.slice(0, -1)).join(" "), figure };
    });
}

const traceOf = (dataHome) => path.join(dataHome, "trace.log");

await benchLargeVault(
  { logins: LOGINS, args: (dataHome) => [`--trace=${traceOf(dataHome)}`] },
  async (app, dataHome) => {
    const store = path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat");
    const trace = traceOf(dataHome);
    const rows = [];
    const { driver } = app;
    const startup = traceLines(trace);
    const started = startup[0].at;
    for (const step of startup.filter(({ label }) => label !== "main-busy" && label !== "start"))
      rows.push([`start-up: ${step.label}`, `${(step.at - started).toFixed(1)} ms after start`, "—"]);

    await driver.manage().setTimeouts({ script: 300000 });
    await waitFor(() =>
      driver.findElement(By.xpath("//*[@role='tab'][@aria-selected='true'][.='Unlock Vault']")),
    );
    const unlocked = nextVaultOnDisk(store, JSON.parse(readFileSync(store, "utf8")).vault_data);
    await (await driver.findElement(By.css("input[placeholder='Master Password']"))).sendKeys(PASSWORD);
    await (await driver.findElement(By.xpath("//button[normalize-space(.)='Unlock']"))).click();
    // The unlock writes the vault back once; the edits start after that write has landed.
    let { vault } = await unlocked;
    await sleep(1000);

    const times = [];
    // Per save: click → first part of the vault's call at the host, → whole call, → on disk.
    const steps = [[], [], []];
    const pageLongest = [];
    const hostLongest = [];
    for (let edit = 0; edit < EDITS; edit++) {
      const landed = nextVaultOnDisk(store, vault);
      await driver.executeAsyncScript(EDIT, `edited ${edit}`, "Update");
      const disk = await landed;
      vault = disk.vault;
      await sleep(300);
      const { clicked, longest } = await driver.executeScript(STOP_PROBE);
      const lines = traceLines(trace).filter(({ at }) => at >= clicked && at <= disk.at + 300);
      const busy = lines.filter(({ label }) => label === "main-busy");
      // The vault's call is the only one of megabytes; smaller ones never come in parts.
      const complete = lines.find(({ label, figure }) => label === "call-complete" && figure > 1e6);
      const firstPart = lines.find(({ label }) => label === "call-part-received");
      if (complete && firstPart) {
        steps[0].push(firstPart.at - clicked);
        steps[1].push(complete.at - firstPart.at);
        steps[2].push(disk.at - complete.at);
      }
      times.push(disk.at - clicked);
      pageLongest.push(longest);
      hostLongest.push(Math.max(0, ...busy.map(({ figure }) => figure)));
      await sleep(500);
    }
    // The same clicks without a save: what the editor and the screens cost on their own.
    const unsavedLongest = [];
    for (let edit = 0; edit < 3; edit++) {
      await driver.executeAsyncScript(EDIT, "not kept", "Cancel");
      await sleep(800);
      unsavedLongest.push((await driver.executeScript(STOP_PROBE)).longest);
    }
    const ms = (value) => `${value.toFixed(0)} ms`;
    rows.push([
      `one edit with ${LOGINS.toLocaleString("en")} logins → on disk, median of ${EDITS}`,
      ms(median(times)),
      "≤ 150 ms",
    ]);
    rows.push([`the same, worst of ${EDITS}`, ms(Math.max(...times)), "≤ 150 ms"]);
    const stepRows = [
      "of that, from the click until the first part of the vault's call reaches the host (the page: screen change, JSON, encryption, encoding)",
      "of that, the rest of that call through the bridge, until all of it is at the host",
      "of that, from the whole call at the host until on disk (store, file write, sync to disk)",
    ];
    stepRows.forEach((name, step) => {
      if (steps[step].length > 0) rows.push([`${name}, median`, ms(median(steps[step])), "—"]);
    });
    rows.push([
      `longest page main-thread gap during that save (timer ticks, from the click until 300 ms after the disk), worst of ${EDITS}`,
      ms(Math.max(...pageLongest)),
      "≤ 50 ms",
    ]);
    rows.push([
      'the same gap for the same clicks with "Cancel" instead of "Update" (no save), worst of 3',
      ms(Math.max(...unsavedLongest)),
      "—",
    ]);
    rows.push([
      `longest host main-loop iteration during that save (above 8 ms), worst of ${EDITS}`,
      Math.max(...hostLongest) === 0 ? "< 8 ms" : ms(Math.max(...hostLongest)),
      "≤ 50 ms",
    ]);
    return rows;
  },
);
