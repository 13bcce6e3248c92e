// The vault list with 10,000 logins in the real web view: how long a search keystroke takes to
// re-render and lay out the list, how long opening "/vault" takes to paint, and how long the
// detail view takes to show a breach status from a reply of real size. Prints a markdown table;
// asserts nothing.
import { By } from "selenium-webdriver";
import { waitFor } from "../tests/e2e/harness.js";
import { PASSWORD, benchLargeVault, median } from "./largeVault.mjs";

const LOGINS = 10_000;
const worst = (values) => Math.max(...values);

// Runs in the page. `frame()` resolves after the next frame has been painted: a timer set from an
// animation frame callback runs once that frame is out.
const IN_PAGE = `
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  const until = (ready) => new Promise((resolve) => {
    const check = () => (ready() ? setTimeout(resolve) : requestAnimationFrame(check));
    requestAnimationFrame(check);
  });
  const rows = () => document.querySelectorAll("ul[aria-label=Passwords] li").length;
  const link = (name) => [...document.querySelectorAll("nav a")].find((a) => a.textContent === name);
`;

await benchLargeVault({ logins: LOGINS }, async (app) => {
  const rows = [];
  const { driver } = app;
  await driver.manage().setTimeouts({ script: 300000 });
  // The account screen first reads the store, then offers Unlock.
  await waitFor(() =>
    driver.findElement(By.xpath("//*[@role='tab'][@aria-selected='true'][.='Unlock Vault']")),
  );
  await (await driver.findElement(By.css("input[placeholder='Master Password']"))).sendKeys(PASSWORD);
  await (await driver.findElement(By.xpath("//button[normalize-space(.)='Unlock']"))).click();
  await waitFor(
    () => driver.executeScript("return document.querySelectorAll('ul[aria-label=Passwords] li').length > 0"),
    {
      timeout: 60000,
      what: "the vault list",
    },
  );

  const opens = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      ${IN_PAGE}
      (async () => {
        const times = [];
        for (let run = 0; run < 12; run++) {
          link("Digital Wallet").click();
          await until(() => rows() === 0);
          await frame();
          const start = performance.now();
          link("Vault").click();
          await until(() => rows() > 0);
          times.push(performance.now() - start);
        }
        done(times.slice(2));
      })();`);

  const keystrokes = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      ${IN_PAGE}
      (async () => {
        // A second with the list in view first, as a user looks before typing: the rapid opens
        // above leave the engine compiling and collecting for a while (it happens without favicons
        // too), which would otherwise land on the first keystrokes.
        await new Promise((resolve) => setTimeout(resolve, 1000));
        const input = document.querySelector("input[placeholder='Search passwords...']");
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
        const typed = "Service 9999";
        const texts = [];
        for (let i = 1; i <= typed.length; i++) texts.push(typed.slice(0, i));
        for (let i = typed.length - 1; i >= 0; i--) texts.push(typed.slice(0, i));
        const times = [];
        for (let round = 0; round < 3; round++) {
          for (const text of texts) {
            await frame();
            const start = performance.now();
            setValue.call(input, text);
            input.dispatchEvent(new Event("input", { bubbles: true }));
            document.body.offsetHeight;
            times.push(performance.now() - start);
          }
        }
        done(times);
      })();`);

  const lookups = await driver.executeAsyncScript(`const done = arguments[arguments.length - 1];
      ${IN_PAGE}
      (async () => {
        const status = () => document.querySelector("[role=status]")?.textContent ?? "";
        const times = [];
        for (let run = 0; run < 7; run++) {
          link("Vault").click();
          await until(() => rows() > 0);
          const start = performance.now();
          document.querySelector("ul[aria-label=Passwords] li button").click();
          await until(() => /Safe|Leaked|Unavailable/.test(status()));
          times.push(performance.now() - start);
        }
        done(times.slice(2));
      })();`);

  rows.push([
    `search keystroke → list re-rendered and laid out (${LOGINS.toLocaleString("en")} logins), median`,
    `${median(keystrokes).toFixed(1)} ms`,
    "≤ 16 ms",
  ]);
  rows.push([
    `search keystroke, worst of ${keystrokes.length}`,
    `${worst(keystrokes).toFixed(1)} ms`,
    "≤ 16 ms",
  ]);
  rows.push([
    "search keystrokes over one frame (16 ms)",
    `${keystrokes.filter((time) => time > 16).length} of ${keystrokes.length}`,
    "none",
  ]);
  rows.push([
    `opening "/vault" → first list frame painted (${LOGINS.toLocaleString("en")} logins), median of 10`,
    `${median(opens).toFixed(1)} ms`,
    "≤ 100 ms",
  ]);
  rows.push([`opening "/vault", worst of 10`, `${worst(opens).toFixed(1)} ms`, "≤ 100 ms"]);
  rows.push([
    "detail view → breach status shown (loopback reply of ~950 lines), median of 5",
    `${median(lookups).toFixed(1)} ms`,
    "—",
  ]);
  return rows;
});
