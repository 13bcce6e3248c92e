// What keeps the vault file safe around the app: a private data folder, a damaged file kept as a
// backup, and one running copy per data folder.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { binary, launchApp, suiteSetting, waitFor } from "./harness.js";
import { page } from "./pageView.js";
import { openVault, writeVaultFile } from "./vaultFile.js";

const IDENTIFIER = "app.lockwell.desktop";
const STORE_NAME = "lockwell_secure.dat";
const UNREADABLE_WARNING =
  "Your vault file could not be read. It will be kept as a backup when you create a new vault.";

/**
 * Every path below `dir` with its permission bits. The engine's storage process may outlive the app
 * by a moment and remove a journal while the walk runs: a file gone by then is left out.
 */
function modesBelow(dir) {
  return readdirSync(dir, { recursive: true }).flatMap((name) => {
    const info = statSync(path.join(dir, name), { throwIfNoEntry: false });
    return info ? [{ name, mode: info.mode & 0o777 }] : [];
  });
}

async function openStore(app) {
  const { ok: rid } = await app.invoke("plugin:store|load", {
    path: "lockwell_secure.dat",
    options: { autoSave: false, defaults: {} },
  });
  return rid;
}

describe("data folder", () => {
  const setting = suiteSetting();

  it("is created 0700 at start, and nothing the app or its web view writes there is open to others", async () => {
    const app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    const dataDir = path.join(setting.data.dir, IDENTIFIER);
    assert.equal(statSync(dataDir).mode & 0o777, 0o700);
    const rid = await openStore(app);
    await app.invoke("plugin:store|set", { rid, key: "user_email", value: "ana@example.org" });
    assert.deepEqual(await app.invoke("plugin:store|save", { rid }), { ok: null });
    await app.driver.executeScript(`localStorage.setItem("autoLockTime", "15")`);
    app.invoke("plugin:window|close", { label: "main" }).catch(() => {});
    assert.equal(await app.exited, 0);
    await app.quit();

    const entries = modesBelow(dataDir);
    assert.ok(entries.some((e) => e.name === "lockwell_secure.dat"));
    assert.ok(
      entries.some((e) => e.name.startsWith("webview")),
      "the web view keeps its data here",
    );
    assert.deepEqual(
      entries.filter((e) => (e.mode & 0o077) !== 0),
      [],
    );
  });
});

describe("a damaged vault file", () => {
  const setting = suiteSetting();

  it("is announced in Create mode and kept as a backup that still opens with the old password", async () => {
    const item = { id: "a1", type: "password", name: "Mail", created_at: 1, updated_at: 1 };
    writeVaultFile(setting.data.dir, { email: "ana@example.org", password: "old password 1", items: [item] });
    const file = path.join(setting.data.dir, IDENTIFIER, STORE_NAME);
    const damaged = readFileSync(file);
    damaged[0] ^= 0x01; // "{" becomes "z": the file no longer parses
    writeFileSync(file, damaged);

    const app = (setting.app = await launchApp({
      display: setting.screen.display,
      dataHome: setting.data.dir,
    }));
    const view = page(app);
    await waitFor(async () => (await view.mode()) === "Create Vault", { what: "Create mode" });
    assert.equal(await view.general(), UNREADABLE_WARNING);
    await view.type("Full Name", "Ben Example");
    await view.type("Email Address", "ben@example.org");
    await view.type("Master Password", "new password 2");
    await view.type("Confirm Password", "new password 2");
    await view.press("Initialize Vault");
    await waitFor(async () => (await view.screen()) === "Vault", { what: "the vault list" });

    const backups = readdirSync(path.dirname(file)).filter((name) =>
      name.startsWith(`${STORE_NAME}.damaged-`),
    );
    assert.equal(backups.length, 1);
    assert.match(backups[0], /^lockwell_secure\.dat\.damaged-\d{8}T\d{6}Z$/);
    const backup = path.join(path.dirname(file), backups[0]);
    assert.deepEqual(readFileSync(backup), damaged);
    assert.equal(statSync(backup).mode & 0o777, 0o600);
    assert.ok(app.output.stderr.includes(backups[0]), "standard error names the kept file");
    assert.equal(JSON.parse(readFileSync(file, "utf8")).user_email, "ben@example.org");

    const repaired = Buffer.from(damaged);
    repaired[0] ^= 0x01;
    assert.deepEqual(openVault(JSON.parse(repaired.toString("utf8")), "old password 1"), [item]);
  });
});

describe("a second start", () => {
  const setting = suiteSetting();

  it("raises the running window and leaves, so the first copy's changes survive", async () => {
    const app = (setting.app = await launchApp({
      display: setting.screen.display,
      dataHome: setting.data.dir,
    }));
    const file = path.join(setting.data.dir, IDENTIFIER, STORE_NAME);
    const rid = await openStore(app);
    await app.invoke("plugin:store|set", { rid, key: "before", value: "first copy" });
    assert.deepEqual(await app.invoke("plugin:store|save", { rid }), { ok: null });
    const saved = readFileSync(file);
    await app.invoke("plugin:window|minimize", { label: "main" });
    await waitFor(async () => (await app.invoke("plugin:window|is_minimized")).ok === true, {
      what: "minimized",
    });

    const second = spawn(binary, [], {
      env: { ...process.env, DISPLAY: setting.screen.display, XDG_DATA_HOME: setting.data.dir },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let secondOutput = "";
    second.stdout.on("data", (chunk) => (secondOutput += chunk));
    second.stderr.on("data", (chunk) => (secondOutput += chunk));
    const status = await new Promise((resolve) =>
      second.on("exit", (code, signal) => resolve(code ?? signal)),
    );
    assert.equal(status, 0, secondOutput);
    assert.equal(secondOutput, "", "no listening line: the port was not touched");
    assert.deepEqual(readFileSync(file), saved, "the store file was not touched");

    await waitFor(async () => (await app.invoke("plugin:window|is_minimized")).ok === false, {
      what: "shown",
    });
    const id = await app.windowId();
    await waitFor(async () => (await app.xdotool("getactivewindow")).stdout.trim() === id, { what: "focus" });
    const windows = (await app.xdotool("search", "--onlyvisible", "--name", "^lockwell-desktop$")).stdout;
    assert.equal(windows.trim().split("\n").length, 1);

    await app.invoke("plugin:store|set", { rid, key: "after", value: "still the first copy" });
    assert.deepEqual(await app.invoke("plugin:store|save", { rid }), { ok: null });
    const stored = JSON.parse(readFileSync(file, "utf8"));
    assert.deepEqual(stored, { before: "first copy", after: "still the first copy" });
  });
});
