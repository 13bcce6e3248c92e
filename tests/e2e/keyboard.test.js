// One task on each screen with the keyboard alone: real key events from xdotool into the window,
// the page only looked at. Create a vault, add a login, find it, copy its password, edit it, delete
// it through the dialog, add a card, lock with Ctrl+L and unlock again.
import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { runningAppSuite, waitFor, x11 } from "./harness.js";
import { onScreen, page } from "./pageView.js";
import { readVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";

describe("the keyboard alone", () => {
  const setting = runningAppSuite();
  let view;

  const keys = (...names) => setting.app.xdotool("key", "--delay", "40", ...names);
  const type = (text) => setting.app.xdotool("type", "--delay", "15", text);
  // What has the focus, by the name a screen reader would give it first: its label, its
  // placeholder, or the text it shows to all (a row's letter tile is hidden from them).
  const focused = () =>
    setting.app.driver.executeScript(`const e = document.activeElement;
      if (e === document.body) return "";
      const shown = e.cloneNode(true);
      for (const hidden of shown.querySelectorAll("[aria-hidden=true]")) hidden.remove();
      return e.getAttribute("aria-label") || e.placeholder || shown.textContent.trim();`);
  /** Presses Tab until the control of that name has the focus. */
  async function tabTo(name) {
    for (let presses = 0; presses < 40; presses++) {
      if ((await focused()) === name) return;
      await keys("Tab");
    }
    assert.fail(`Tab never reached "${name}" (last: "${await focused()}")`);
  }
  const focusOn = (name) =>
    waitFor(async () => (await focused()) === name, { what: `the focus on "${name}"` });
  const stored = () => readVaultFile(setting.data.dir, PASSWORD);

  before(async () => {
    view = page(setting.app);
    await setting.app.activate(await setting.app.windowId());
  });

  it("creates the vault: the first field has the focus, Tab moves on, Enter submits", async () => {
    await waitFor(async () => (await view.mode()) === "Create Vault", { what: "Create mode" });
    await focusOn("Full Name");
    await type("Ana Example");
    await keys("Tab");
    await type("ana@example.org");
    await tabTo("Master Password");
    await type(PASSWORD);
    await tabTo("Confirm Password");
    await type(PASSWORD);
    await keys("Return");
    await onScreen(view, "Vault");
  });

  it("adds a login from Ctrl+N, saving with Enter", async () => {
    await keys("ctrl+n");
    await onScreen(view, "Add Password");
    await focusOn("e.g. Netflix");
    await type("Mail");
    await tabTo("Password");
    await type("hunter2 and more");
    await keys("Return");
    await onScreen(view, "Vault");
    await waitFor(() => stored().some((item) => item.name === "Mail"), { what: "the login on disk" });
  });

  it("finds it with Ctrl+F, opens it and copies its password with Ctrl+C", async () => {
    await keys("ctrl+f");
    await focusOn("Search passwords");
    await type("mai");
    await tabTo("Mail");
    await keys("Return");
    await onScreen(view, "View Password");
    await keys("ctrl+c");
    await waitFor(async () => (await view.dialog())?.includes("Password copied to clipboard."), {
      what: "Copied",
    });
    assert.equal(
      await x11(setting.screen.display, "xclip", ["-o", "-selection", "clipboard"]),
      "hunter2 and more",
    );
    // The dialog's only button has the focus.
    await keys("Return");
    await waitFor(async () => (await view.dialog()) === undefined, { what: "the dialog to close" });
  });

  it("edits it: Edit, the first empty field, Enter", async () => {
    await tabTo("Edit");
    await keys("Return");
    await onScreen(view, "Edit Password");
    await focusOn("name@example.com");
    await type("ana@example.org");
    await keys("Return");
    await onScreen(view, "View Password");
    await waitFor(() => stored().find((item) => item.name === "Mail")?.email === "ana@example.org", {
      what: "the edit on disk",
    });
  });

  it("deletes it through the dialog, whose focus starts on Cancel", async () => {
    await tabTo("Delete Password");
    await keys("Return");
    await waitFor(view.dialog, { what: "the question" });
    await focusOn("Cancel");
    await keys("Tab");
    await focusOn("Delete");
    await keys("Return");
    await onScreen(view, "Vault");
    await waitFor(() => stored().find((item) => item.name === "Mail")?.isDeleted === true, {
      what: "the deletion on disk",
    });
  });

  it("adds a card on the wallet from Ctrl+N", async () => {
    await tabTo("Digital Wallet");
    await keys("Return");
    await onScreen(view, "Digital Wallet");
    await keys("ctrl+n");
    await onScreen(view, "Add Card");
    await focusOn("0000 0000 0000 0000");
    await type("4111111111111111");
    await tabTo("Name on Card");
    await type("Ana Example");
    await tabTo("MM/YY");
    await type("1229");
    await keys("Return");
    await onScreen(view, "Digital Wallet");
    await waitFor(() => stored().some((item) => item.type === "card"), { what: "the card on disk" });
  });

  it("locks with Ctrl+L, and unlocks with the password field's focus and Enter", async () => {
    await keys("ctrl+l");
    await waitFor(async () => !(await view.unlocked()) && (await view.mode()) === "Unlock Vault", {
      what: "the lock",
    });
    await focusOn("Master Password");
    await type(PASSWORD);
    await keys("Return");
    await waitFor(view.unlocked, { what: "the unlocked frame" });
  });
});
