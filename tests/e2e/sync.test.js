// The sync service with the app running: what the phone posts reaches the page once, the reply
// carries what the page seeded, and a reload stops offering the old vault.
import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { post, runningAppSuite, waitFor } from "./harness.js";

describe("sync service in the running app", () => {
  const setting = runningAppSuite();
  const app = {
    invoke: (...args) => setting.app.invoke(...args),
    get driver() {
      return setting.app.driver;
    },
    get output() {
      return setting.app.output;
    },
  };

  before(async () => {
    await waitFor(() => app.output.stdout.includes("Sync server listening on 0.0.0.0:8080\n"), {
      what: "the listening line",
    });
    // Our own notice proves the answer came from this app, not from something else on the port.
    await waitFor(
      () =>
        post("/sync", "[]").then(
          (r) => r.status === 200 && app.output.stdout.includes("Received sync payload from mobile!\n"),
        ),
      { what: "the service" },
    );
    assert.doesNotMatch(app.output.stderr, /fatal/);
  });

  const listen = () =>
    app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      window.received = [];
      window.__lockwell.listen("vault-sync-received", (e) => window.received.push(e.payload)).then(() => done());`);

  it("delivers a posted vault to the listening page exactly once and answers with the seeded vault", async () => {
    await listen();
    const vault = [{ id: "a", updated_at: 1734260000123, created_at: 1734259999000 }];
    assert.deepEqual(await app.invoke("seed_desktop_vault", { vault }), { ok: null });
    const printedBefore = app.output.stdout.split("Received sync payload from mobile!\n").length;

    const payload = { items: [{ id: "phone", name: "Phone entry" }] };
    const reply = await post("/sync", JSON.stringify(payload));
    assert.equal(reply.status, 200);
    assert.equal(
      reply.text,
      '{"desktop_items":[{"created_at":1734259999000,"id":"a","updated_at":1734260000123}],' +
        '"message":"Data transferred securely.","status":"success"}',
    );
    await waitFor(() => app.driver.executeScript("return window.received.length === 1"), {
      what: "the event",
    });
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await app.driver.executeScript("return window.received"), [payload]);
    await waitFor(
      () => app.output.stdout.split("Received sync payload from mobile!\n").length === printedBefore + 1,
      { what: "the notice" },
    );
    assert.ok(!app.output.stdout.includes("Phone entry"), "the payload must never be printed");
  });

  it('hands the page a "__proto__" member as an own property, never as a prototype', async () => {
    await listen();
    const body = '{"items":[{"__proto__":{"polluted":true},"id":"p"}],"__proto__":{"polluted":true}}';
    assert.equal((await post("/sync", body)).status, 200);
    // Listeners of earlier tests push to the same list, so any one delivery will do.
    await waitFor(() => app.driver.executeScript("return window.received.length > 0"), {
      what: "the event",
    });
    const seen = await app.driver.executeScript(`
      const [payload] = window.received;
      const item = payload.items[0];
      return {
        ownOnPayload: Object.hasOwn(payload, "__proto__"),
        ownOnItem: Object.hasOwn(item, "__proto__"),
        plainPrototypes:
          Object.getPrototypeOf(payload) === Object.prototype && Object.getPrototypeOf(item) === Object.prototype,
        polluted: [payload.polluted, item.polluted, ({}).polluted].some((v) => v !== undefined),
        kept: JSON.stringify(item),
      };`);
    assert.deepEqual(seen, {
      ownOnPayload: true,
      ownOnItem: true,
      plainPrototypes: true,
      polluted: false,
      kept: '{"__proto__":{"polluted":true},"id":"p"}',
    });
  });

  it("refuses a text/plain post without telling the page", async () => {
    await listen();
    const reply = await post("/sync", '{"items":[]}', "text/plain");
    assert.equal(reply.status, 415);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await app.driver.executeScript("return window.received"), []);
  });

  it("forgets the seeded vault when the page reloads", async () => {
    await app.invoke("seed_desktop_vault", { vault: [{ id: "secret" }] });
    await app.driver.navigate().refresh();
    await waitFor(() =>
      app.driver.executeScript("return document.readyState === 'complete' && !!window.__lockwell"),
    );
    const reply = await post("/sync", "[]");
    assert.equal(JSON.parse(reply.text).desktop_items.length, 0);
  });

  it("answers the connection string with the port it serves", async () => {
    const { ok, err } = await app.invoke("get_sync_connection_string");
    if (ok !== undefined) assert.match(ok, /^http:\/\/\d+\.\d+\.\d+\.\d+:8080$/);
    else assert.match(err, /^Could not get local IP: /);
  });
});
