// The sync screen in the real app: a phone posts a 2 MiB vault on loopback; measured from the
// request until the frame that shows "Vault Synced!" has been painted, and until the phone has
// its reply. The user has allowed the phone on this visit beforehand, with a post that holds no
// item list, so the time measured is the machine's, not the user's. Prints a markdown table;
// asserts nothing.
import { randomUUID } from "node:crypto";
import { By } from "selenium-webdriver";
import { launchApp, makeDataHome, post, startDisplay, waitFor } from "../tests/e2e/harness.js";
import { page } from "../tests/e2e/pageView.js";
import { writeVaultFile } from "../tests/e2e/vaultFile.js";

const PASSWORD = "correct horse battery staple";
const BODY_LIMIT = 2 * 1024 * 1024;
const RUNS = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** A phone vault of logins whose JSON comes as close to the service's 2 MiB limit as whole items allow. */
function phoneBody() {
  const items = [];
  let length = 2 + 9; // {"items":[ ... ]}
  for (let i = 0; ; i++) {
    const now = 1734260000000 + i;
    const item = {
      id: randomUUID(),
      created_at: now,
      updated_at: now,
      type: "password",
      name: `Phone entry ${i}`,
      email: `user${i}@example.com`,
      password: `pw-${randomUUID()}`,
      url: `https://service${i}.example.com/login`,
      notes: i % 3 === 0 ? "Recovery codes kept offline." : "",
      icon: "other",
      color: "#8E8E93",
    };
    const next = JSON.stringify(item).length + 1;
    if (length + next > BODY_LIMIT) break;
    items.push(item);
    length += next;
  }
  return JSON.stringify({ items });
}

// Resolves once "Vault Synced!" is in the document and a frame has been painted with it: the
// callback of the next animation frame runs before that paint, the task it queues after it.
const WATCH_FOR_SYNCED = `
  const done = arguments[arguments.length - 1];
  window.__syncedPaintedAt = null;
  const observer = new MutationObserver(() => {
    if (!document.body.textContent.includes("Vault Synced!")) return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => (window.__syncedPaintedAt = Date.now())));
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  done();`;

const screen = await startDisplay();
const data = makeDataHome();
writeVaultFile(data.dir, { email: "bench@example.org", password: PASSWORD, items: [] });
const app = await launchApp({ display: screen.display, dataHome: data.dir });
const { driver } = app;
const body = phoneBody();
const painted = [];
const replied = [];
try {
  const view = page(app);
  await view.type("Master Password", PASSWORD);
  await view.press("Unlock");
  const link = (name) =>
    waitFor(() => driver.findElement(By.xpath(`//nav//a[normalize-space(.)='${name}']`)));
  for (let run = 0; run < RUNS; run++) {
    // Each showing of the screen starts without the synced flag, so every run paints it anew.
    await (await link("Vault")).click();
    await (await link("Device Sync")).click();
    await waitFor(() =>
      driver.findElement(By.xpath("//*[normalize-space(text())='Waiting for mobile connection...']")),
    );
    const allowed = post("/sync", "{}");
    await waitFor(view.dialog, { what: "the question" });
    await view.press("Allow");
    if ((await allowed).status !== 200) throw new Error("the phone was not allowed");
    await driver.executeAsyncScript(WATCH_FOR_SYNCED);
    const sent = Date.now();
    const reply = await post("/sync", body);
    if (reply.status !== 200) throw new Error(`the service answered ${reply.status}`);
    replied.push(Date.now() - sent);
    const at = await waitFor(() => driver.executeScript("return window.__syncedPaintedAt"), {
      timeout: 60000,
      interval: 5,
      what: "Vault Synced!",
    });
    painted.push(at - sent);
  }
} finally {
  await app.quit();
  await screen.stop();
  data.remove();
}

const size = `${(body.length / 1024 / 1024).toFixed(2)} MiB`;
console.log("| measure | result | target |\n|---|---|---|");
console.log(
  `| ${size} sync round trip until "Vault Synced!" is painted, first (into an empty vault) | ${painted[0]} ms | — |`,
);
console.log(
  `| same, median of the ${RUNS - 1} repeats (into the merged vault) | ${median(painted.slice(1))} ms | — |`,
);
console.log(`| ${size} sync: the phone's reply, median of ${RUNS} | ${median(replied)} ms | — |`);
