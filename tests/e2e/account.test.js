// The account screen and the application frame through the real window: creating, unlocking,
// wiping, the title bar's window operations, dragging, and the inactivity lock.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { By } from "selenium-webdriver";
import {
  closeThroughTitleBar,
  dragWindow,
  launchApp,
  sleep,
  suiteSetting,
  waitFor,
  windowPosition,
  x11,
} from "./harness.js";
import { page } from "./pageView.js";

const PASSWORD = "correct horse battery";
const EMAIL = "ana@example.org";

function storeFile(dataHome) {
  return readFileSync(path.join(dataHome, "app.lockwell.desktop", "lockwell_secure.dat"), "utf8");
}

describe("account screen and frame", () => {
  const setting = suiteSetting();

  async function start() {
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    const view = page(setting.app);
    await waitFor(view.mode, { what: "the account screen" });
    return view;
  }

  it("creates a vault, and after closing and starting again offers Unlock with the e-mail filled in", async () => {
    let view = await start();
    assert.equal(await view.mode(), "Create Vault");
    await view.type("Full Name", "Ana Example");
    await view.type("Email Address", EMAIL);
    await view.type("Master Password", PASSWORD);
    await view.type("Confirm Password", PASSWORD);
    await view.press("Initialize Vault");
    await waitFor(async () => (await view.screen()) === "Vault", { what: "the vault list" });
    assert.equal(await view.path(), "/vault");

    const stored = JSON.parse(storeFile(setting.data.dir));
    assert.deepEqual(Object.keys(stored).sort(), [
      "user_email",
      "vault_data",
      "vault_kdf",
      "vault_salt",
      "vault_validation",
    ]);
    assert.equal(stored.user_email, EMAIL);
    assert.ok(!storeFile(setting.data.dir).includes(PASSWORD));
    assert.equal(await closeThroughTitleBar(setting), 0);

    view = await start();
    assert.equal(await view.mode(), "Unlock Vault");
    assert.equal(await (await view.field("Email Address")).getAttribute("value"), EMAIL);
    assert.equal(await view.field("Full Name"), null);
  });

  it("refuses a wrong password and opens /vault with the right one", async () => {
    const view = page(setting.app);
    const before = storeFile(setting.data.dir);
    await view.type("Master Password", "not the password");
    await view.press("Unlock");
    assert.equal(await waitFor(view.general, { what: "the message" }), "Incorrect Master Password.");
    assert.equal(await view.unlocked(), false);
    assert.equal(storeFile(setting.data.dir), before);

    await view.type("Master Password", PASSWORD);
    await view.press("Unlock");
    await waitFor(async () => (await view.screen()) === "Vault", { what: "the vault list" });
    assert.equal(await view.path(), "/vault");
  });

  it("maximizes, restores and minimizes from the title bar, and moves the window on a real drag", async () => {
    const id = await setting.app.windowId();
    // The page lays itself out anew a moment after the window has changed; a click before that
    // lands where the button was. Until the two agree the state counts as neither.
    const maximized = async () => {
      const { ok } = await setting.app.invoke("plugin:window|is_maximized");
      const filling = await setting.app.driver.executeScript("return innerWidth === screen.width");
      return ok === filling ? ok : undefined;
    };
    const titleButton = (label) => setting.app.pointerClick(`button[aria-label=${label}]`);

    await titleButton("Maximize");
    await waitFor(async () => (await maximized()) === true, { what: "maximized" });
    await titleButton("Maximize");
    await waitFor(async () => (await maximized()) === false, { what: "restored" });
    // A double-click on the bar's empty part toggles as well.
    await setting.app.xdotool("mousemove", "--window", id, "500", "16");
    await setting.app.xdotool("click", "--repeat", "2", "--delay", "60", "1");
    await waitFor(async () => (await maximized()) === true, { what: "maximized by a double-click" });
    await titleButton("Maximize");
    await waitFor(async () => (await maximized()) === false, { what: "restored again" });

    // Far enough in time and place from the double-click that the press counts as a new one.
    await sleep(1000);
    const start = await windowPosition(setting.app);
    await dragWindow(setting.app, 300, 16, 120, 80);
    const moved = await waitFor(
      async () => {
        const now = await windowPosition(setting.app);
        return now.x !== start.x || now.y !== start.y ? now : null;
      },
      { what: "the window to move" },
    );
    assert.ok(
      Math.abs(moved.x - start.x - 120) <= 20 && Math.abs(moved.y - start.y - 80) <= 20,
      JSON.stringify({ start, moved }),
    );

    await titleButton("Minimize");
    const state = () => x11(setting.screen.display, "xprop", ["-id", id, "_NET_WM_STATE"]);
    await waitFor(async () => (await state()).includes("_NET_WM_STATE_HIDDEN"), { what: "minimized" });
    await setting.app.activate(id);
    await waitFor(async () => !(await state()).includes("_NET_WM_STATE_HIDDEN"), { what: "shown again" });
  });

  it('locks after a minute without input with "autoLockTime" at "1", and unlocks back to the same path', async () => {
    const view = page(setting.app);
    await setting.app.driver.executeScript(`localStorage.setItem("autoLockTime", "1")`);
    await (
      await setting.app.driver.findElement(By.xpath("//a[normalize-space(.)='Digital Wallet']"))
    ).click();
    await waitFor(async () => (await view.screen()) === "Digital Wallet", { what: "the wallet" });
    // The pointer rests outside the window, so no input reaches the page from here on.
    await setting.app.xdotool("mousemove", "1599", "999");
    const idleSince = Date.now();

    await sleep(45_000);
    assert.equal(await view.unlocked(), true, "locked too early");
    await waitFor(async () => !(await view.unlocked()), { timeout: 30_000, interval: 500, what: "the lock" });
    assert.ok(Date.now() - idleSince >= 55_000);
    assert.equal(await view.mode(), "Unlock Vault");
    assert.equal(await (await view.field("Email Address")).getAttribute("value"), EMAIL);
    assert.equal(await view.path(), "/wallet");

    await view.type("Master Password", PASSWORD);
    await view.press("Unlock");
    await waitFor(async () => (await view.screen()) === "Digital Wallet", { what: "the wallet again" });
    assert.equal(await view.path(), "/wallet");
    assert.equal(await closeThroughTitleBar(setting), 0);
  });

  it('"Forgot Master Password?" then "Wipe Data" leaves Create mode and an empty store file', async () => {
    const view = await start();
    await view.press("Forgot Master Password?");
    await view.press("Wipe Data");
    await waitFor(async () => (await view.mode()) === "Create Vault", { what: "Create mode" });
    assert.equal(await (await view.field("Email Address")).getAttribute("value"), "");
    await waitFor(() => storeFile(setting.data.dir).trim() === "{}", { what: "the empty store file" });
  });
});
