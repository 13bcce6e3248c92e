// The data folder on a full disk, a 256 KiB file system of the app's own: a change that cannot be
// saved stays in the window under a banner that names the cause, the window asks before it closes
// on it, and the writer saves it by itself once there is room again.
import assert from "node:assert/strict";
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { before, describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { launchApp, sleep, suiteSetting, waitFor } from "./harness.js";
import { createVault, onScreen, page } from "./pageView.js";
import { openVault } from "./vaultFile.js";

const PASSWORD = "correct horse battery";
const BANNER =
  "Your latest changes could not be saved: No space left on device (os error 28). " +
  "They are kept in this window and will be saved as soon as possible.";

// Mounts the file system over the data folder in a mount namespace that only the app sees, then
// runs the app in its place, with the same pid.
const onSmallDisk = (folder) => [
  "unshare",
  "--mount",
  "--propagation",
  "private",
  "--",
  "sh",
  "-c",
  'mkdir -p "$1" && mount -t tmpfs -o size=256k,mode=0700 tmpfs "$1" && shift && exec "$@"',
  "sh",
  folder,
];

describe("saves on a full disk", () => {
  const setting = suiteSetting();
  let view;
  // The data folder as the app sees it, through its own mount namespace.
  let folder;
  const filler = () => path.join(folder, "filler");
  const banner = async () =>
    (await setting.app.driver.findElements(By.xpath("//*[@role='alert'][starts-with(., 'Your latest')]")))[0];
  const storedNames = () =>
    openVault(JSON.parse(readFileSync(path.join(folder, "lockwell_secure.dat"), "utf8")), PASSWORD).map(
      (item) => item.name,
    );

  before(async () => {
    const dataFolder = path.join(setting.data.dir, "app.lockwell.desktop");
    setting.app = await launchApp({
      display: setting.screen.display,
      dataHome: setting.data.dir,
      prefix: onSmallDisk(dataFolder),
    });
    folder = `/proc/${setting.app.app.pid}/root${dataFolder}`;
    view = page(setting.app);
    await createVault(view, PASSWORD);
  });

  it("keeps a change that cannot be saved in the window, and says why", async () => {
    try {
      writeFileSync(filler(), Buffer.alloc(512 * 1024));
    } catch (error) {
      if (error.code !== "ENOSPC") throw error;
    }
    await view.press("Add Password");
    await onScreen(view, "Add Password");
    await view.type("e.g. Netflix", "Kept in memory");
    await view.type("Required", "unsaved-secret");
    await view.press("Save");
    await onScreen(view, "Vault");

    const shown = await waitFor(banner, { what: "the banner" });
    assert.equal(await shown.getText(), BANNER);
    assert.deepEqual(storedNames(), []);
  });

  it("asks before closing, and Keep Open keeps the window past the host's grace period", async () => {
    await setting.app.pointerClick("button[aria-label=Close]");
    const dialog = await waitFor(view.dialog, { what: "the question" });
    assert.match(dialog, /Your latest changes could not be saved\. Close anyway\?/);
    assert.equal(
      await setting.app.driver.executeScript("return document.activeElement.textContent"),
      "Keep Open",
    );
    await view.press("Keep Open");
    const exited = await Promise.race([setting.app.exited.then(() => true), sleep(5000).then(() => false)]);
    assert.equal(exited, false, "the window closed although the user kept it open");
  });

  it("saves the change by itself once there is room, and the banner goes", async () => {
    rmSync(filler());
    await waitFor(async () => (await banner()) === undefined, { timeout: 15000, what: "the banner to go" });
    assert.deepEqual(storedNames(), ["Kept in memory"]);
  });

  it("closes without asking once everything is on disk", async () => {
    await setting.app.pointerClick("button[aria-label=Close]");
    assert.equal(await setting.app.exited, 0);
    await setting.app.quit();
    setting.app = null;
  });
});
