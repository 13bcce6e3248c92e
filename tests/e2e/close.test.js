// Closing the window while the vault is being written: every way of closing lets the page finish
// its writes first, and a page that does not answer does not keep the window open.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { launchApp, makeDataHome, pageView, sleep, suiteSetting, waitFor } from "./harness.js";

const PASSWORD = "correct horse battery";
const EMAIL = "ana@example.org";

const CLOSE_WAYS = [
  [
    "the title bar's Close button",
    // The window may be gone before WebDriver can answer the click.
    (app) =>
      app.driver
        .findElement(By.css("button[aria-label=Close]"))
        .then((close) => close.click().catch(() => {})),
  ],
  ["Alt+F4", (app) => app.xdotool("key", "alt+F4")],
  ["SIGTERM, as the end of the session sends it", (app) => app.app.kill("SIGTERM")],
];

// A change made just before the close, and how to see it after a restart. The password editor's
// add and edit ("two quick changes") join this table once that screen exists.
const CHANGES = [
  [
    "a vault created a moment before",
    async (view) => {
      await view.type("Full Name", "Ana Example");
      await view.type("Email Address", EMAIL);
      await view.type("Master Password", PASSWORD);
      await view.type("Confirm Password", PASSWORD);
      await view.press("Initialize Vault");
    },
    async (view) => {
      await waitFor(view.mode, { what: "the account screen" });
      assert.equal(await view.mode(), "Unlock Vault");
      await view.type("Master Password", PASSWORD);
      await view.press("Unlock");
      await waitFor(async () => (await view.screen()) === "Vault", { what: "the vault list" });
    },
  ],
];

describe("closing the window", () => {
  const setting = suiteSetting();

  async function launch(dataHome) {
    setting.app = await launchApp({ display: setting.screen.display, dataHome });
    // Keys go to the focused window; the window manager takes Alt+F4 for the active one.
    await setting.app.xdotool("windowactivate", "--sync", await setting.app.windowId());
    const view = pageView(setting.app);
    await waitFor(view.mode, { what: "the account screen" });
    return view;
  }

  async function closedWith(way) {
    await way(setting.app);
    assert.equal(await setting.app.exited, 0);
    await setting.app.quit();
    setting.app = null;
  }

  for (const [change, make, check] of CHANGES) {
    for (const [name, way] of CLOSE_WAYS) {
      it(`keeps ${change} when closed at once with ${name}`, async () => {
        const data = makeDataHome();
        try {
          await make(await launch(data.dir));
          await closedWith(way);
          await check(await launch(data.dir));
        } finally {
          await setting.app?.quit();
          setting.app = null;
          data.remove();
        }
      });
    }
  }

  it("closes a page that does not answer after a short wait", async () => {
    await launch(setting.data.dir);
    // Blocks the page's only thread for longer than the test would wait for the exit.
    await setting.app.driver.executeScript(
      "setTimeout(() => { const end = Date.now() + 30000; while (Date.now() < end); }, 100)",
    );
    await sleep(500);
    await setting.app.xdotool("key", "alt+F4");
    const outcome = await Promise.race([setting.app.exited, sleep(15000).then(() => "still open")]);
    assert.equal(outcome, 0);
  });
});
