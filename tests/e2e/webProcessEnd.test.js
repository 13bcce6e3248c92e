// The web process killed under an unlocked vault with the sync screen open: the host takes the
// vault off the network at once, says so in one line, and loads the page again, locked.
import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { launchApp, post, processName, processTree, suiteSetting, waitFor } from "./harness.js";
import { onScreen, page } from "./pageView.js";
import { writeVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";
const LOGIN = {
  id: "0d9f1c1e-6a61-4f5e-9b7a-2f7c1d2a9b01",
  created_at: 1734260000000,
  updated_at: 1734260000000,
  type: "password",
  name: "Desk Mail",
  password: "desk-only-secret",
};

const webProcess = (app) => processTree(app.app.pid).find((pid) => processName(pid) === "WebKitWebProces");
const desktopItems = async () => JSON.parse((await post("/sync", '{"items":[]}')).text).desktop_items;

describe("the web process ends", () => {
  const setting = suiteSetting();
  let view;

  before(async () => {
    writeVaultFile(setting.data.dir, { email: "ana@example.org", password: PASSWORD, items: [LOGIN] });
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    view = page(setting.app);
    await view.type("Master Password", PASSWORD);
    await view.press("Unlock");
    await onScreen(view, "Vault");
    await waitFor(() => setting.app.output.stdout.includes("Sync server listening on 0.0.0.0:8080\n"), {
      what: "the sync service",
    });
    await (
      await setting.app.driver.findElement(By.xpath("//nav//a[normalize-space(.)='Device Sync']"))
    ).click();
    // The screen shows the address (or why there is none) once its visit has begun: a post before
    // that is refused without a question.
    await waitFor(
      async () =>
        (
          await setting.app.driver.findElements(
            By.xpath(
              "//main//p[starts-with(normalize-space(.), 'http://')] | //main//*[normalize-space(.)='Network Error']",
            ),
          )
        ).length > 0,
      { what: "the sync screen's visit" },
    );
    // The user allows this computer's posts on this visit.
    const allowed = post("/sync", '{"items":[]}');
    await waitFor(view.dialog, { what: "the question" });
    await view.press("Allow");
    assert.equal(JSON.parse((await allowed).text).desktop_items.length, 1);
  });

  it("withdraws the vault from the network, logs one line and opens the page again locked", async () => {
    const killed = webProcess(setting.app);
    assert.ok(killed, "no web process below the app");
    process.kill(killed, "SIGKILL");

    await waitFor(() => setting.app.output.stderr.includes("the web process ended"), { what: "the line" });
    assert.deepEqual(await desktopItems(), []);
    assert.equal(setting.app.output.stderr.match(/the web process ended/g).length, 1);
    assert.ok(!setting.app.output.stderr.includes("desk-only-secret"));

    await waitFor(() => webProcess(setting.app) !== killed && webProcess(setting.app), {
      what: "a new web process",
    });
    // The session drove the page of the process that is gone.
    await setting.app.reattach();
    await waitFor(
      async () => {
        const state = await setting.app.driver.executeScript(
          `const field = document.querySelector("input[placeholder='Master Password']");
           return { locked: !!field && !field.disabled && !document.querySelector("nav"), path: location.pathname };`,
        );
        return state.locked && state.path === "/sync";
      },
      { timeout: 20000, what: "the locked screen of a new page" },
    );
    assert.deepEqual(await desktopItems(), []);
  });
});
