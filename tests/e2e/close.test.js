// Closing the window while the vault is being written: every way of closing lets the page finish
// its writes first, and a page that does not answer does not keep the window open.
import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { launchApp, makeDataHome, sleep, suiteSetting, waitFor } from "./harness.js";
import { onScreen, page } from "./pageView.js";
import { readVaultFile, writeVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";
const EMAIL = "ana@example.org";
const CARD = {
  id: "5b0f3c52-8d0e-4c1e-9a57-2f1f4f0c9b11",
  created_at: 1767225600000,
  updated_at: 1767225600000,
  type: "card",
  name: "VISA ending in 1111",
  cardHolder: "ANA EXAMPLE",
  cardNumber: "4111111111111111",
  expiry: "12/29",
  cvv: "123",
  cardType: "visa",
  notes: "",
  color: "#007AFF",
  icon: "card",
};

const CLOSE_WAYS = [
  ["the title bar's Close button", (app) => app.pointerClick("button[aria-label=Close]")],
  ["Alt+F4", (app) => app.xdotool("key", "alt+F4")],
  ["SIGTERM, as the end of the session sends it", (app) => app.app.kill("SIGTERM")],
];

describe("closing the window", () => {
  const setting = suiteSetting();

  async function launch(dataHome) {
    setting.app = await launchApp({ display: setting.screen.display, dataHome });
    // The window manager takes Alt+F4 for the active window.
    await setting.app.activate(await setting.app.windowId());
    const view = page(setting.app);
    await waitFor(view.mode, { what: "the account screen" });
    return view;
  }

  // Changes made just before the close: what the store holds at the start, the change, and how
  // to see it afterwards.
  const CHANGES = [
    [
      "a vault created a moment before",
      () => {},
      async (view) => {
        await view.type("Full Name", "Ana Example");
        await view.type("Email Address", EMAIL);
        await view.type("Master Password", PASSWORD);
        await view.type("Confirm Password", PASSWORD);
        await view.press("Initialize Vault");
      },
      async (dataHome) => {
        const view = await launch(dataHome);
        assert.equal(await view.mode(), "Unlock Vault");
        await view.type("Master Password", PASSWORD);
        await view.press("Unlock");
        await onScreen(view, "Vault");
      },
    ],
    [
      "a login saved from the password editor",
      (dataHome) => writeVaultFile(dataHome, { email: EMAIL, password: PASSWORD, items: [] }),
      async (view) => {
        await view.type("Master Password", PASSWORD);
        await view.press("Unlock");
        await onScreen(view, "Vault");
        await view.press("Add Password");
        await onScreen(view, "Add Password");
        await view.type("e.g. Netflix", "Harbor Mail");
        await view.type("name@example.com", EMAIL);
        await view.type("Required", "tide-and-anchor-42");
        await view.press("Save");
        await onScreen(view, "Vault");
      },
      async (dataHome) => {
        const [login] = readVaultFile(dataHome, PASSWORD);
        assert.deepEqual(
          [login.name, login.email, login.password],
          ["Harbor Mail", EMAIL, "tide-and-anchor-42"],
        );
      },
    ],
    [
      "a card edited and then deleted in quick succession",
      (dataHome) => writeVaultFile(dataHome, { email: EMAIL, password: PASSWORD, items: [CARD] }),
      async (view) => {
        await view.type("Master Password", PASSWORD);
        await view.press("Unlock");
        await onScreen(view, "Vault");
        await setting.app.driver.findElement(By.xpath("//a[normalize-space(.)='Digital Wallet']")).click();
        await onScreen(view, "Digital Wallet");
        await (await view.find("main section[aria-label='Digital Wallet'] li")).click();
        await onScreen(view, "View Card");
        await view.press("Edit");
        await onScreen(view, "Edit Card");
        await view.type("0000 0000 0000 0000", "5555555555554444");
        await view.press("Update");
        await onScreen(view, "View Card");
        await view.press("Delete Card");
        await view.press("Delete");
      },
      async (dataHome) => {
        const [card] = readVaultFile(dataHome, PASSWORD);
        assert.equal(card.cardNumber, "5555555555554444");
        assert.equal(card.isDeleted, true);
      },
    ],
  ];

  for (const [change, prepare, make, check] of CHANGES) {
    for (const [name, close] of CLOSE_WAYS) {
      it(`keeps ${change} when closed at once with ${name}`, async () => {
        const data = makeDataHome();
        try {
          prepare(data.dir);
          await make(await launch(data.dir));
          await close(setting.app);
          assert.equal(await setting.app.exited, 0);
          await setting.app.quit();
          await check(data.dir);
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
    // Blocks the page's only thread for longer than the test waits for the exit.
    await setting.app.driver.executeScript(
      "setTimeout(() => { const end = Date.now() + 30000; while (Date.now() < end); }, 100)",
    );
    await sleep(500);
    await setting.app.xdotool("key", "alt+F4");
    assert.equal(await Promise.race([setting.app.exited, sleep(15000).then(() => "still open")]), 0);
  });
});
