// The security tools through the real window, with the loopback fake of the breach range service:
// a radar scan, complete and incomplete, the generator's copy, the auto-lock choice across a
// restart, and the wipe from the settings.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { sha1Hex, startFakeServices } from "./fakeServices.js";
import { closeThroughTitleBar, launchApp, suiteSetting, waitFor, x11 } from "./harness.js";
import { writeVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";
const login = (id, name, password) => ({
  id,
  type: "password",
  name,
  password,
  created_at: 1,
  updated_at: 1,
});
const LOGINS = [
  login("4f1d2a3e-0001-4000-8000-000000000001", "Mail", "tulip-anchor-42"),
  login("4f1d2a3e-0002-4000-8000-000000000002", "Bank", "password123"),
  login("4f1d2a3e-0003-4000-8000-000000000003", "Forum", "quiet-lantern-77"),
];

/** What the page shows, asked through WebDriver. */
function page(app) {
  const { driver } = app;
  const first = (locator) => driver.findElements(locator).then((found) => found[0] ?? null);
  const button = (text) => first(By.xpath(`//button[normalize-space(.)='${text}']`));
  return {
    first,
    async press(text) {
      await (await waitFor(() => button(text), { what: `the button "${text}"` })).click();
    },
    async open(entry) {
      await (
        await waitFor(() => first(By.xpath(`//aside//a[normalize-space(.)='${entry}']`)), { what: entry })
      ).click();
    },
    screen: async () => (await first(By.css("main section[aria-label]")))?.getAttribute("aria-label"),
    async showing(name) {
      await waitFor(async () => (await this.screen()) === name, { what: `the screen "${name}"` });
    },
    path: () => driver.executeScript("return location.pathname"),
    mode: async () => (await first(By.css("[role=tab][aria-selected=true]")))?.getText(),
    text: async (css) => (await first(By.css(css)))?.getText(),
    health: async () => (await first(By.xpath("//span[.='Health']/preceding-sibling::span")))?.getText(),
    results: async () => (await first(By.css("main [role=group][aria-label]")))?.getAttribute("aria-label"),
  };
}

describe("security tools", () => {
  const setting = suiteSetting();
  let fakes;
  const language = process.env.LANG;
  before(async () => {
    // The web view takes its locale from here; exposure counts are grouped as the locale does.
    process.env.LANG = "en_US.UTF-8";
    fakes = await startFakeServices();
    writeVaultFile(setting.data.dir, { email: "ana@example.org", password: PASSWORD, items: LOGINS });
  });
  after(async () => {
    await fakes?.stop();
    if (language === undefined) delete process.env.LANG;
    else process.env.LANG = language;
  });

  /** Starts the app on the stored vault and unlocks it. */
  async function startUnlocked() {
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    const view = page(setting.app);
    const field = await waitFor(() => view.first(By.css("input[placeholder='Master Password']")), {
      what: "the account screen",
    });
    await field.sendKeys(PASSWORD);
    await view.press("Unlock");
    await view.showing("Vault");
    return view;
  }

  async function scan(view) {
    await view.open("Breach Radar");
    await view.showing("Breach Radar");
    await view.press("Scan Vault");
    await waitFor(view.results, { timeout: 20000, what: "the scan's results" });
  }

  it("finds one exposed login of three at 67 %, and Fix Now opens its editor", async () => {
    fakes.breach("password123", 2_401_234);
    const view = await startUnlocked();
    await scan(view);
    assert.equal(await view.results(), "Compromised Accounts");
    assert.equal(await view.health(), "67%");
    assert.deepEqual(
      fakes.rangeRequests,
      LOGINS.map(({ password }) => sha1Hex(password).slice(0, 5)),
    );
    const row = await view.first(By.css("main li"));
    assert.equal(await row.getAttribute("textContent"), "BankExposed 2,401,234 timesFix Now");
    await view.press("Fix Now");
    await view.showing("Edit Password");
    assert.equal(await view.path(), `/edit-password/${LOGINS[1].id}`);
  });

  it('reads "Scan Incomplete" with the range service gone', async () => {
    const view = page(setting.app);
    await fakes.stopRange();
    try {
      await scan(view);
    } finally {
      await fakes.startRange();
    }
    assert.equal(await view.results(), "Scan Incomplete");
    assert.equal(
      await view.text("main [role=alert]"),
      "3 of 3 passwords could not be checked. Check your connection and scan again.",
    );
    assert.equal(await view.health(), "--");
  });

  it("copies the generated password to the clipboard", async () => {
    const view = page(setting.app);
    await view.open("Generator");
    await view.showing("Generator");
    const shown = await view.text("output[aria-label='Generated password']");
    assert.equal(shown.length, 16);
    await view.press("Copy Password");
    await waitFor(async () => (await view.text("[role=alertdialog] h2")) === "Copied!", { what: "Copied!" });
    assert.equal(await x11(setting.screen.display, "xclip", ["-o", "-selection", "clipboard"]), shown);
    await view.press("OK");
    await waitFor(async () => (await view.first(By.css("[role=alertdialog]"))) === null, {
      what: "the dialog to close",
    });
  });

  it('keeps "Never" across a restart', async () => {
    let view = page(setting.app);
    await view.open("Settings");
    await view.showing("Settings");
    await (await view.first(By.css("select[aria-label='Auto-Lock Vault'] option[value=never]"))).click();
    assert.equal(
      await setting.app.driver.executeScript(`return localStorage.getItem("autoLockTime")`),
      "never",
    );
    // As a user does, so that the web view keeps what it stored.
    assert.equal(await closeThroughTitleBar(setting), 0);

    view = await startUnlocked();
    await view.open("Settings");
    await view.showing("Settings");
    const select = await view.first(By.css("select[aria-label='Auto-Lock Vault']"));
    assert.equal(await select.getAttribute("value"), "never");
  });

  it('"Wipe Data" leaves Create mode, an empty store file and the auto-lock choice as it was', async () => {
    const view = page(setting.app);
    await (await view.first(By.xpath("//button[starts-with(normalize-space(.), 'Wipe All Data')]"))).click();
    await view.press("Wipe Data");
    await waitFor(async () => (await view.mode()) === "Create Vault", { what: "Create mode" });
    assert.equal(
      readFileSync(path.join(setting.data.dir, "app.lockwell.desktop", "lockwell_secure.dat"), "utf8").trim(),
      "{}",
    );
    assert.equal(
      await setting.app.driver.executeScript(`return localStorage.getItem("autoLockTime")`),
      "never",
    );
  });
});
