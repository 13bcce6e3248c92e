// Secrets on the system clipboard, read with xclip as any other program would: marked so clipboard
// histories skip them, cleared after the chosen time unless something newer replaced them, and
// cleared at once when the vault locks.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { before, describe, it } from "node:test";
import { runningAppSuite, waitFor, x11 } from "./harness.js";
import { createVault, onScreen, page, unlockVault } from "./pageView.js";

const PASSWORD = "correct horse battery";
const HINT = "x-kde-passwordManagerHint";

describe("secrets on the clipboard", () => {
  const setting = runningAppSuite();
  let view;

  // What the clipboard offers for a target; "" when it holds nothing (xclip then fails).
  const clipboard = (target = "UTF8_STRING") =>
    x11(setting.screen.display, "xclip", ["-selection", "clipboard", "-o", "-t", target]).catch(() => "");

  // xclip stays in the background as the owner of what it put there, as a program does after a copy.
  const copyElsewhere = (text) =>
    new Promise((resolve, reject) => {
      const xclip = spawn("xclip", ["-selection", "clipboard", "-i"], {
        env: { ...process.env, DISPLAY: setting.screen.display },
        stdio: ["pipe", "ignore", "ignore"],
      });
      xclip.on("error", reject);
      xclip.stdin.end(text, resolve);
    });

  async function copyGenerated() {
    await view.open("Generator");
    await onScreen(view, "Generator");
    const shown = await (await view.find("output[aria-label='Generated password']")).getText();
    await view.press("Copy Password");
    await view.press("OK");
    return shown;
  }

  before(async () => {
    view = page(setting.app);
    await createVault(view, PASSWORD);
    await view.open("Settings");
    await onScreen(view, "Settings");
    await (await view.find("select[aria-label='Clear Clipboard'] option[value='10']")).click();
  });

  it("offers a copied password to every program, marked as a secret", async () => {
    const shown = await copyGenerated();
    assert.equal(await clipboard(), shown);
    assert.equal(await clipboard("text/plain"), shown);
    assert.ok((await clipboard("TARGETS")).split("\n").includes(HINT));
    assert.equal(await clipboard(HINT), "secret");
  });

  it("clears the copy after the chosen time", async () => {
    const shown = await copyGenerated();
    const copied = Date.now();
    assert.equal(await clipboard(), shown);
    await waitFor(async () => (await clipboard()) === "", {
      timeout: 15000,
      interval: 250,
      what: "the clear",
    });
    const waited = Date.now() - copied;
    assert.ok(waited >= 9000 && waited < 13000, `cleared after ${waited} ms`);
  });

  it("leaves alone what was copied after it", async () => {
    await copyGenerated();
    await copyElsewhere("a note from another program");
    await waitFor(async () => (await clipboard()) === "a note from another program", {
      what: "the newer copy",
    });
    // Past the time the password would have been cleared.
    await new Promise((resolve) => setTimeout(resolve, 12000));
    assert.equal(await clipboard(), "a note from another program");
  });

  it("clears the copy at once when the vault locks", async () => {
    const shown = await copyGenerated();
    assert.equal(await clipboard(), shown);
    await view.open("Lock");
    await waitFor(async () => (await clipboard()) === "", { timeout: 3000, what: "the clear at lock" });
    await unlockVault(view, PASSWORD);
  });
});
