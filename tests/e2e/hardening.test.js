// What keeps the vault file safe around the app: a private data folder, a damaged file kept as a
// backup, and one running copy per data folder.
import assert from "node:assert/strict";
import { readdirSync, statSync } from "node:fs";
import path from "node:path";
import { describe, it } from "node:test";
import { launchApp, suiteSetting } from "./harness.js";

const IDENTIFIER = "app.lockwell.desktop";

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

