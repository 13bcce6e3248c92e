// The device sync screen in the real window with a scripted phone on loopback: the QR code as
// painted, the user's consent, a post merged into the vault and the store file, the replies, and
// the vault withdrawn once the screen is left.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { isDeepStrictEqual, promisify } from "node:util";
import { before, describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { launchApp, post, sleep, suiteSetting, waitFor, x11 } from "./harness.js";
import { page } from "./pageView.js";
import { readVaultFile, writeVaultFile } from "./vaultFile.js";

const run = promisify(execFile);
const PASSWORD = "correct horse battery";

const DESK_LOGIN = {
  id: "0d9f1c1e-6a61-4f5e-9b7a-2f7c1d2a9b01",
  created_at: 1734260000000,
  updated_at: 1734260000000,
  type: "password",
  name: "Desk Mail",
  email: "ana@example.org",
  password: "desk-only-secret",
  url: "https://mail.example.org",
  notes: "",
  icon: "other",
  color: "#8E8E93",
};
const DESK_CARD = {
  id: "3b0f5a52-8c3e-4a0e-a7c4-5d7e3e0f6c02",
  created_at: 1734260001000,
  updated_at: 1734260001000,
  type: "card",
  name: "VISA ending in 4242",
  cardHolder: "ANA EXAMPLE",
  cardNumber: "4242424242424242",
  expiry: "12/29",
  cvv: "123",
  cardType: "visa",
  notes: "",
  color: "#007AFF",
  icon: "card",
};
// What the phone holds: a login of its own, a newer edit of the desktop's login, the desktop's
// card deleted later than it was made, and two entries that are no items at all.
const PHONE_LOGIN = {
  id: "7c2e9d4b-1f3a-4b6c-8d5e-9f0a1b2c3d03",
  created_at: 1734260005000,
  updated_at: 1734260005123,
  type: "password",
  name: "Phone Bank",
  email: "ana@bank.example",
  password: "phone-only-secret",
  url: "https://bank.example",
  notes: "",
  icon: "bank",
  color: "#34C759",
  mobile_folder: { name: "Money", pinned: true },
};
const EDITED_LOGIN = { ...DESK_LOGIN, name: "Desk Mail (edited on phone)", updated_at: 1734260009000 };
const DELETED_CARD = { ...DESK_CARD, isDeleted: true, updated_at: 1734260008000 };
const PHONE_VAULT = { items: [PHONE_LOGIN, EDITED_LOGIN, DELETED_CARD, null, { name: "no id" }] };
const MERGED = [EDITED_LOGIN, DELETED_CARD, PHONE_LOGIN];

describe("device sync screen", () => {
  const setting = suiteSetting();
  let view;
  const driver = () => setting.app.driver;
  const shows = async (text) =>
    (await driver().findElements(By.xpath(`//main//*[normalize-space(text())='${text}']`))).length > 0;
  const connectionChip = async () =>
    (await driver().findElements(By.xpath("//main//p[starts-with(normalize-space(.), 'http://')]")))[0];

  async function open(link, name) {
    await (await driver().findElement(By.xpath(`//nav//a[normalize-space(.)='${link}']`))).click();
    await waitFor(async () => (await view.screen()) === name, { what: `the screen "${name}"` });
  }

  async function syncReply(body) {
    const reply = await post("/sync", JSON.stringify(body));
    assert.equal(reply.status, 200, reply.text);
    return JSON.parse(reply.text);
  }

  /** Posts as a device the desktop does not know yet, and gives the user's answer once asked. */
  async function askedPost(body, answer) {
    const replied = post("/sync", JSON.stringify(body));
    const question = await waitFor(view.dialog, { what: "the question" });
    assert.match(question, /Allow Sync\?/);
    assert.match(question, /A device at this computer wants to exchange vaults with this computer\./);
    // A machine without an address for the phone shows why in place of the waiting panel.
    assert.ok((await shows("Waiting for your answer...")) || (await shows("Network Error")));
    await view.press(answer);
    return replied;
  }

  before(async () => {
    writeVaultFile(setting.data.dir, {
      email: "ana@example.org",
      password: PASSWORD,
      items: [DESK_LOGIN, DESK_CARD],
    });
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    view = page(setting.app);
    await view.type("Master Password", PASSWORD);
    await view.press("Unlock");
    await waitFor(async () => (await view.screen()) === "Vault", { what: "the vault" });
    await waitFor(() => setting.app.output.stdout.includes("Sync server listening on 0.0.0.0:8080\n"), {
      what: "the sync service",
    });
  });

  it("paints a QR code that reads as the connection string shown below it", async (t) => {
    await open("Device Sync", "Device Sync");
    const address = await setting.app.invoke("get_sync_connection_string");
    if (address.err) return t.skip(`this machine has no address for the phone: ${address.err}`);
    const chip = await waitFor(connectionChip, { what: "the connection string" });
    assert.equal(await chip.getText(), address.ok);
    assert.ok(await shows("Waiting for mobile connection..."));

    const folder = mkdtempSync(path.join(tmpdir(), "lockwell-qr-"));
    try {
      const shot = path.join(folder, "window.png");
      await x11(setting.screen.display, "import", ["-window", await setting.app.windowId(), shot]);
      const { stdout } = await run("zbarimg", ["--quiet", "--raw", shot]);
      assert.equal(stdout.trim(), address.ok);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  it("holds a post until the user answers, and Deny refuses it and changes nothing", async () => {
    if ((await view.screen()) !== "Device Sync") await open("Device Sync", "Device Sync");
    const reply = await askedPost(PHONE_VAULT, "Deny");
    assert.deepEqual(reply, { status: 403, text: "Sync was not allowed on the desktop." });
    await sleep(500);
    assert.equal(await shows("Vault Synced!"), false);
    assert.deepEqual(readVaultFile(setting.data.dir, PASSWORD), [DESK_LOGIN, DESK_CARD]);
    assert.ok(!setting.app.output.stdout.includes("Received sync payload from mobile!"));
  });

  it("ignores a post without an item list once the user allows the device", async () => {
    const allowed = await askedPost({ items: { broken: true } }, "Allow");
    assert.equal(allowed.status, 200, allowed.text);
    const reply = JSON.parse(allowed.text);
    assert.deepEqual(reply.desktop_items, [DESK_LOGIN, DESK_CARD]);
    await sleep(500);
    assert.equal(await shows("Vault Synced!"), false);
    assert.deepEqual(readVaultFile(setting.data.dir, PASSWORD), [DESK_LOGIN, DESK_CARD]);
  });

  it("merges the allowed device's next post without asking: Vault Synced!, the store file holds it", async () => {
    const reply = await syncReply(PHONE_VAULT);
    assert.equal(await view.dialog(), undefined);
    assert.deepEqual(reply.desktop_items, [DESK_LOGIN, DESK_CARD]);
    assert.equal(reply.status, "success");
    await waitFor(() => shows("Vault Synced!"), { what: "Vault Synced!" });
    assert.ok(await shows("Your desktop and mobile vaults are now identical."));
    await waitFor(() => isDeepStrictEqual(readVaultFile(setting.data.dir, PASSWORD), MERGED), {
      what: "the merged vault in the store file",
    });
    const printed = setting.app.output.stdout + setting.app.output.stderr;
    for (const secret of ["phone-only-secret", "desk-only-secret"]) assert.ok(!printed.includes(secret));
  });

  it("answers a second post with the merged vault", async () => {
    const reply = await waitFor(
      async () => {
        const { desktop_items } = await syncReply({ items: [] });
        return desktop_items.length === MERGED.length && desktop_items;
      },
      { what: "the merged vault in the reply" },
    );
    assert.deepEqual(reply, MERGED);
  });

  it("lists the phone's login and its edit of the desktop's in the vault", async () => {
    await open("Vault", "Vault");
    const names = () =>
      driver().executeScript(
        `return [...document.querySelectorAll("ul[aria-label=Passwords] li")].map((row) => row.querySelector("span.truncate").textContent)`,
      );
    await waitFor(async () => (await names()).length === 2, { what: "two logins in the vault" });
    assert.deepEqual((await names()).sort(), ["Desk Mail (edited on phone)", "Phone Bank"]);
  });

  it("hides the card the phone deleted from the wallet", async () => {
    await open("Digital Wallet", "Digital Wallet");
    assert.match(await (await view.find("main section")).getText(), /No cards yet\./);
  });

  it("offers nothing once the screen is left, and merges nothing", async () => {
    assert.notEqual(await view.screen(), "Device Sync");
    const later = { ...PHONE_LOGIN, id: "5e1d2c3b-4a59-4687-9a0b-1c2d3e4f5a04", name: "Too late" };
    await waitFor(async () => (await syncReply({ items: [later] })).desktop_items.length === 0, {
      what: "an empty reply",
    });
    await sleep(500);
    assert.deepEqual(readVaultFile(setting.data.dir, PASSWORD), MERGED);

    // A new visit asks again: the devices allowed before were forgotten when the screen was left.
    await open("Device Sync", "Device Sync");
    assert.equal(await shows("Vault Synced!"), false);
    await waitFor(async () => (await connectionChip()) || (await shows("Network Error")), {
      what: "the vault offered again",
    });
    const reply = await askedPost({ items: [] }, "Allow");
    assert.deepEqual(JSON.parse(reply.text).desktop_items, MERGED);
  });
});
