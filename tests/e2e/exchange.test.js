// Moving in and out through the real window: a browser's CSV and a KeePass database imported from
// the settings' Data group through the system's open dialog, and the vault exported as a KeePass
// database through the save dialog, private to the user and opened by keepassxc-cli.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { statSync } from "node:fs";
import path from "node:path";
import { before, describe, it } from "node:test";
import { openThrough, saveThrough } from "./fileChooser.js";
import { runningAppSuite, waitFor } from "./harness.js";
import { createVault, onScreen, page } from "./pageView.js";
import { readVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";
const FIXTURES = path.resolve("page/core/import/fixtures");

describe("import and export", () => {
  const setting = runningAppSuite();
  let view;

  const names = () => readVaultFile(setting.data.dir, PASSWORD).map((item) => item.name);

  async function importFile(file) {
    await view.open("Settings");
    await onScreen(view, "Settings");
    await view.pressRow("Import Passwords");
    await onScreen(view, "Import Passwords");
    await view.press("Choose File");
    await openThrough(setting.app, "Import Passwords", file);
  }

  before(async () => {
    view = page(setting.app);
    await createVault(view, PASSWORD);
  });

  it("imports a browser's CSV after showing what will come in", async () => {
    await importFile(path.join(FIXTURES, "chrome.csv"));
    const preview = await waitFor(() => view.find("ul[aria-label='What will be imported']"), {
      what: "the preview",
    });
    assert.match(await preview.getText(), /will be added/);
    assert.deepEqual(names(), []);
    await view.press("Import");
    await waitFor(() => view.find("[role=status]"), { what: "the result" });
    await waitFor(() => names().includes("Banque"), { what: "the logins on disk" });
  });

  it("imports a KeePass database with its own password", async () => {
    const before = names().length;
    await importFile(path.join(FIXTURES, "kdbx", "keepassxc-4.0.kdbx"));
    await view.type("Database Password", "fixture-pw");
    await view.press("Open");
    await waitFor(() => view.find("ul[aria-label='What will be imported']"), { what: "the preview" });
    await view.press("Import");
    await waitFor(() => names().length > before, { what: "the database's logins on disk" });
  });

  it("exports a KeePass database that only the owner can read and keepassxc-cli opens", async () => {
    const target = path.join(setting.data.dir, "lockwell-export.kdbx");
    await view.open("Settings");
    await onScreen(view, "Settings");
    await view.pressRow("Export Vault");
    await onScreen(view, "Export Vault");
    await view.type("Master Password", PASSWORD);
    await view.press("Export");
    await saveThrough(setting.app, "Export Vault", target);
    await waitFor(async () => (await (await view.find("[role=status]"))?.getText()) === "Vault exported.", {
      what: "the export",
    });
    assert.equal(statSync(target).mode & 0o777, 0o600);
    const listed = execFileSync("keepassxc-cli", ["ls", "-R", "-f", "-q", target], {
      input: `${PASSWORD}\n`,
    }).toString();
    for (const name of names()) assert.ok(listed.includes(name), `${name} in:\n${listed}`);
  });
});
