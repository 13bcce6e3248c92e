// The import and export dialogs on the real window, driven from the keyboard as a person without a
// mouse drives them: the path typed into GTK's location field, Enter to accept, Escape to cancel.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { before, describe, it } from "node:test";
import { chooser, chooserKeys, typePath as typeInto } from "./fileChooser.js";
import { runningAppSuite, sleep } from "./harness.js";

describe("file dialogs", () => {
  const setting = runningAppSuite();
  let folder;

  before(() => {
    folder = path.join(setting.data.dir, "files");
    mkdirSync(folder);
  });

  const dialog = (title) => chooser(setting.app, title);
  const keys = (...names) => chooserKeys(setting.app, ...names);
  const typePath = (target) => typeInto(setting.app, target);
  const save = (suggestedName, text) =>
    setting.app.invoke("save_export_file", { suggestedName, data: Buffer.from(text).toString("base64") });

  it("imports the file typed into the open dialog", async () => {
    const bytes = Buffer.from('name,url\r\n"Mail",https://mail.example.org\r\n\u00ff', "latin1");
    writeFileSync(path.join(folder, "export.csv"), bytes);
    const answer = setting.app.invoke("open_import_file");
    await dialog("Import Passwords");
    await keys("ctrl+l");
    await typePath(path.join(folder, "export.csv"));
    await keys("Return");
    await keys("Return");
    assert.deepEqual(await answer, { ok: { name: "export.csv", data: bytes.toString("base64") } });
  });

  it("answers null when the open dialog is cancelled", async () => {
    const answer = setting.app.invoke("open_import_file");
    await dialog("Import Passwords");
    await keys("Escape");
    assert.deepEqual(await answer, { ok: null });
  });

  it("writes the export where the save dialog says, for the owner alone", async () => {
    const target = path.join(folder, "vault.json");
    const answer = save("Lockwell Export.json", '{"items":[]}');
    await dialog("Export Vault");
    // The name field holds the suggested name, selected, and takes a whole path in its place.
    await keys("ctrl+a");
    await typePath(target);
    await keys("Return");
    assert.deepEqual(await answer, { ok: true });
    assert.equal(readFileSync(target, "utf8"), '{"items":[]}');
    assert.equal(statSync(target).mode & 0o777, 0o600);
  });

  it("asks before it replaces a file, and then replaces it whole", async () => {
    const target = path.join(folder, "old.json");
    writeFileSync(target, "an older and longer export");
    const answer = save("old.json", "new");
    await dialog("Export Vault");
    await keys("ctrl+a");
    await typePath(target);
    await keys("Return");
    await keys("Return");
    // The question stands in the way: nothing is written until it is answered.
    await sleep(1000);
    assert.equal(readFileSync(target, "utf8"), "an older and longer export");
    await keys("Return");
    assert.deepEqual(await answer, { ok: true });
    assert.equal(readFileSync(target, "utf8"), "new");
  });

  it("answers false and writes nothing when the save dialog is cancelled", async () => {
    const target = path.join(folder, "never.json");
    const answer = save("never.json", "x");
    await dialog("Export Vault");
    await keys("Escape");
    assert.deepEqual(await answer, { ok: false });
    assert.throws(() => statSync(target), { code: "ENOENT" });
  });
});
