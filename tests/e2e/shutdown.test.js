// Closing the window while the phone is posting and a save is still running. Run against the
// sanitizer build too (scripts/test.sh does), where any use after free or stray thread at exit
// shows up as a report on standard error.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { request } from "node:http";
import path from "node:path";
import { describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { launchApp, suiteSetting, waitFor } from "./harness.js";

const SANITIZER_REPORT = /AddressSanitizer|LeakSanitizer|runtime error:|ThreadSanitizer/;

// Read by the sanitizer build only; the app inherits this process's environment.
process.env.LSAN_OPTIONS ??= `suppressions=${fileURLToPath(
  new URL("./lsan-system-libraries.supp", import.meta.url),
)}:print_suppressions=0`;

function postSync(body) {
  return new Promise((resolve) => {
    const req = request(
      {
        host: "127.0.0.1",
        port: 8080,
        path: "/sync",
        method: "POST",
        headers: { "content-type": "application/json" },
      },
      (res) => {
        res.resume();
        res.on("end", () => resolve(res.statusCode));
      },
    );
    req.on("error", () => resolve(null));
    req.end(body);
  });
}

describe("shutdown", () => {
  const setting = suiteSetting();

  it("exits 0 without a sanitizer report when the window closes during syncs and a save", async () => {
    const app = (setting.app = await launchApp({
      display: setting.screen.display,
      dataHome: setting.data.dir,
    }));
    await waitFor(() => postSync("[]").then((status) => status === 200), { what: "the sync service" });
    await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      window.__lockwell.listen("vault-sync-received", () => {}).then(() => done());`);
    const { ok: rid } = await app.invoke("plugin:store|load", {
      path: "lockwell_secure.dat",
      options: { autoSave: false, defaults: {} },
    });
    const big = "x".repeat(1 << 20);
    assert.deepEqual(await app.invoke("plugin:store|set", { rid, key: "big", value: big }), { ok: null });

    let exited = false;
    const phones = Array.from({ length: 4 }, async () => {
      const body = JSON.stringify({ items: [{ id: "phone", name: "Phone entry" }] });
      while (!exited) await postSync(body);
    });
    await new Promise((resolve) => setTimeout(resolve, 300));
    // The save and the close are issued together, so the save is still running as the window goes.
    await app.driver
      .executeScript(
        `window.__lockwell.invoke("plugin:store|save", { rid: arguments[0] });
         window.__lockwell.invoke("plugin:window|close", { label: "main" });`,
        rid,
      )
      .catch(() => {});
    const status = await app.exited;
    exited = true;
    await Promise.all(phones);

    assert.doesNotMatch(app.output.stderr, SANITIZER_REPORT);
    assert.equal(status, 0, app.output.stderr);
    const file = path.join(setting.data.dir, "app.lockwell.desktop", "lockwell_secure.dat");
    assert.equal(
      JSON.parse(readFileSync(file, "utf8")).big,
      big,
      "the save issued before the close is on disk",
    );
  });
});
