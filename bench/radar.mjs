// The breach radar in the real app: a scan of 1,000 logins against the loopback range fake, which
// answers every prefix with a reply of real size. The fake's own time per request is measured on
// its side, so what remains is the app's cost per login: hashing in the page, the bridge call, the
// host's request and its reading of the reply, drawing the progress. Prints a markdown table;
// asserts nothing.
import { subscribe } from "node:diagnostics_channel";
import { By } from "selenium-webdriver";
import { REAL_RANGE_LINES, startFakeServices } from "../tests/e2e/fakeServices.js";
import { launchApp, makeDataHome, startDisplay, waitFor } from "../tests/e2e/harness.js";
import { writeVaultFile } from "../tests/e2e/vaultFile.js";

const LOGINS = 1000;
const RUNS = 3;
const PASSWORD = "correct horse battery";
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The fake's own time: from a range request's arrival to the end of its reply.
let fakeMs = 0;
const arrivals = new WeakMap();
subscribe("http.server.request.start", ({ request, response }) => {
  if (request.url?.startsWith("/range/")) arrivals.set(response, performance.now());
});
subscribe("http.server.response.finish", ({ response }) => {
  const arrived = arrivals.get(response);
  if (arrived !== undefined) fakeMs += performance.now() - arrived;
});

const logins = Array.from({ length: LOGINS }, (_, index) => ({
  id: crypto.randomUUID(),
  type: "password",
  name: `Site ${index}`,
  password: `bench-password-${index}`,
  created_at: 1,
  updated_at: 1,
}));

const fakes = await startFakeServices();
// One in twenty is exposed, so the scan also draws a long result list.
for (const [index, { password }] of logins.entries()) if (index % 20 === 0) fakes.breach(password, index + 1);

const screen = await startDisplay();
const data = makeDataHome();
writeVaultFile(data.dir, { email: "ana@example.org", password: PASSWORD, items: logins });
const app = await launchApp({ display: screen.display, dataHome: data.dir });
const rows = [];
try {
  const { driver } = app;
  const field = await waitFor(
    () => driver.findElements(By.css("input[placeholder='Master Password']")).then((f) => f[0]),
    {
      what: "the account screen",
    },
  );
  await field.sendKeys(PASSWORD);
  await driver.findElement(By.xpath("//button[normalize-space(.)='Unlock']")).click();
  const radar = await waitFor(
    () =>
      driver
        .findElements(By.xpath("//aside//a[normalize-space(.)='Breach Radar']"))
        .then((found) => found[0]),
    { what: "the sidebar" },
  );
  await radar.click();
  await waitFor(() =>
    driver.findElements(By.css("main section[aria-label='Breach Radar']")).then((f) => f[0]),
  );
  await driver.manage().setTimeouts({ script: 600000 });

  const totals = [];
  const fakes_ = [];
  for (let run = 0; run < RUNS; run++) {
    fakeMs = 0;
    const requestsBefore = fakes.rangeRequests.length;
    // Timed inside the page: from the press to the results being in the document.
    const total = await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const button = [...document.querySelectorAll("main button")].find((b) => b.textContent === "Scan Vault");
      const started = performance.now();
      const observer = new MutationObserver(() => {
        if (document.querySelector("main [role=group]")) {
          observer.disconnect();
          done(performance.now() - started);
        }
      });
      observer.observe(document.querySelector("main"), { childList: true, subtree: true });
      button.click();`);
    if (fakes.rangeRequests.length - requestsBefore !== LOGINS) throw new Error("the scan skipped logins");
    totals.push(total);
    fakes_.push(fakeMs);
  }
  const total = median(totals);
  const fake = fakes_[totals.indexOf(total)];
  rows.push([
    `scan of ${LOGINS.toLocaleString("en")} logins, median of ${RUNS}`,
    `${(total / 1000).toFixed(2)} s`,
    "—",
  ]);
  rows.push(["the fake's own time in that scan", `${(fake / 1000).toFixed(2)} s`, "—"]);
  rows.push([
    "overhead per login beyond the fake's time",
    `${((total - fake) / LOGINS).toFixed(2)} ms`,
    "≤ 2 ms",
  ]);
} finally {
  await app.quit();
  await screen.stop();
  data.remove();
  await fakes.stop();
}

console.log(`Replies of ${REAL_RANGE_LINES} lines (about 35 kB) per prefix; WebKitGTK web view.\n`);
console.log("| measure | value | target |\n|---|---:|---:|");
for (const row of rows) console.log(`| ${row.join(" | ")} |`);
