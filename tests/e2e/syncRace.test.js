// A phone that posts from the moment the sync screen opens, with a vault of 3 MB to seed: once the
// user allows it, every post that the desktop answers with its vault is merged into the store file.
import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { before, describe, it } from "node:test";
import { By } from "selenium-webdriver";
import { launchApp, post, sleep, suiteSetting, waitFor } from "./harness.js";
import { onScreen, page } from "./pageView.js";
import { readVaultFile, writeVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";

function largeVault() {
  const items = [];
  for (let i = 0; items.length === 0 || JSON.stringify(items).length < 3_000_000; i++) {
    const stamp = 1734260000000 + i;
    for (let j = 0; j < 100; j++)
      items.push({
        id: randomUUID(),
        created_at: stamp,
        updated_at: stamp,
        type: "password",
        name: `Site ${i}-${j}`,
        email: `user${i}.${j}@example.org`,
        password: randomUUID(),
        url: `https://site-${i}-${j}.example.org/login`,
        notes: "x".repeat(120),
        icon: "other",
        color: "#8E8E93",
      });
  }
  return items;
}

describe("posts racing the sync screen's opening", () => {
  const setting = suiteSetting();
  let view;

  before(async () => {
    writeVaultFile(setting.data.dir, { email: "ana@example.org", password: PASSWORD, items: largeVault() });
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    view = page(setting.app);
    await view.type("Master Password", PASSWORD);
    await view.press("Unlock");
    await onScreen(view, "Vault");
    // The line comes before the port is bound; a post outside the screen is answered unasked.
    await waitFor(() => post("/sync", "[]").then((reply) => reply.status === 200), {
      what: "the sync service",
    });
  });

  it("merges every post that was answered with the desktop's vault", async () => {
    const answered = [];
    let posting = true;
    const phone = (async () => {
      while (posting) {
        const now = Date.now();
        const item = { id: randomUUID(), created_at: now, updated_at: now, type: "password", name: "Race" };
        const reply = await post("/sync", JSON.stringify({ items: [item] }));
        assert.equal(reply.status, 200);
        if (JSON.parse(reply.text).desktop_items.length > 0) answered.push(item.id);
        await sleep(20);
      }
    })();
    await (
      await setting.app.driver.findElement(By.xpath("//nav//a[normalize-space(.)='Device Sync']"))
    ).click();
    await waitFor(view.dialog, { timeout: 30000, what: "the question" });
    await view.press("Allow");
    await waitFor(() => answered.length >= 15, { timeout: 60000, what: "15 posts answered with the vault" });
    posting = false;
    await phone;

    await waitFor(
      () => {
        const stored = new Set(readVaultFile(setting.data.dir, PASSWORD).map((item) => item.id));
        return answered.every((id) => stored.has(id));
      },
      { timeout: 30000, interval: 1000, what: "every answered post in the store file" },
    );
  });
});
