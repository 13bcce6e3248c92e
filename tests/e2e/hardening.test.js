// What keeps the vault file safe around the app: a private data folder, a damaged file kept as a
// backup, and one running copy per data folder.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { createDecipheriv, createHash, pbkdf2Sync } from "node:crypto";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { accountPage, createVaultThroughForm } from "./accountPage.js";
import { binary, launchApp, suiteSetting, waitFor } from "./harness.js";

const IDENTIFIER = "app.lockwell.desktop";
const STORE_NAME = "lockwell_secure.dat";
const UNREADABLE_WARNING =
  "Your vault file could not be read. It will be kept as a backup when you create a new vault.";

/** Every path below `dir` with its permission bits. */
function modesBelow(dir) {
  return readdirSync(dir, { recursive: true }).map((name) => {
    const full = path.join(dir, name);
    return { name, mode: statSync(full).mode & 0o777 };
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

/**
 * Opens a cipher text of the vault format by hand: the master key is PBKDF2-SHA-256 of the
 * password over the salt text, and it is the passphrase of OpenSSL's salted AES-256-CBC.
 */
function decryptWithPassword(cipherText, password, vaultSalt) {
  const masterKey = pbkdf2Sync(password, vaultSalt, 5000, 32, "sha256").toString("hex");
  const raw = Buffer.from(cipherText, "base64");
  assert.equal(raw.subarray(0, 8).toString(), "Salted__");
  const salt = raw.subarray(8, 16);
  let derived = Buffer.alloc(0);
  for (let block = Buffer.alloc(0); derived.length < 48;) {
    block = createHash("md5")
      .update(Buffer.concat([block, Buffer.from(masterKey), salt]))
      .digest();
    derived = Buffer.concat([derived, block]);
  }
  const decipher = createDecipheriv("aes-256-cbc", derived.subarray(0, 32), derived.subarray(32, 48));
  return Buffer.concat([decipher.update(raw.subarray(16)), decipher.final()]).toString("utf8");
}

async function closeWindow(app) {
  app.invoke("plugin:window|close", { label: "main" }).catch(() => {});
  assert.equal(await app.exited, 0);
  await app.quit();
}

describe("a damaged vault file", () => {
  const setting = suiteSetting();

  it("is announced in Create mode and kept as a backup that still opens with the old password", async () => {
    const file = path.join(setting.data.dir, IDENTIFIER, STORE_NAME);
    const launch = () => launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    let app = await launch();
    await createVaultThroughForm(accountPage(app), { email: "ana@example.org", password: "old password 1" });
    await closeWindow(app);

    const original = readFileSync(file);
    const damaged = Buffer.from(original);
    damaged[0] ^= 0x01; // "{" becomes "z": the file no longer parses
    writeFileSync(file, damaged);

    app = setting.app = await launch();
    const view = accountPage(app);
    await waitFor(async () => (await view.mode()) === "Create Vault", { what: "Create mode" });
    assert.equal(await view.general(), UNREADABLE_WARNING);
    await createVaultThroughForm(view, { email: "ben@example.org", password: "new password 2" });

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
    const kept = JSON.parse(repaired.toString("utf8"));
    assert.equal(
      decryptWithPassword(kept.vault_validation, "old password 1", kept.vault_salt),
      "LOCKWELL_OK",
    );
    assert.deepEqual(JSON.parse(decryptWithPassword(kept.vault_data, "old password 1", kept.vault_salt)), []);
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
