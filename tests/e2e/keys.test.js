// The master key in the store file, checked outside the app: Argon2id from Node's crypto (itself
// checked against RFC 9106's tags below) and the vault opened by `openssl enc`.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import { describe, it } from "node:test";
import { launchApp, sleep, suiteSetting, waitFor } from "./harness.js";
import { createVault, page, unlockVault } from "./pageView.js";
import { VAULT_KDF, argon2Hex, openVault, passwordOpens, storePath, writeVaultFile } from "./vaultFile.js";

const PASSWORD = "correct horse battery";
const EMAIL = "ana@example.org";
const LOGIN = {
  id: "3f1c9a52-5d7e-4b8a-9c61-0e2f4a7b8d90",
  type: "password",
  name: "Mail",
  email: "ana@example.org",
  password: "hunter2 and more",
  url: "https://mail.example.org",
  created_at: 1700000000000,
  updated_at: 1700000000000,
};
const UNREADABLE = "Vault data could not be read. Your stored vault was left untouched.";

const stored = (dataHome) => JSON.parse(readFileSync(storePath(dataHome), "utf8"));

describe("the Argon2 these checks use", () => {
  // RFC 9106, section 5: the same inputs for each type.
  const inputs = {
    password: Buffer.alloc(32, 1),
    salt: Buffer.alloc(16, 2),
    secret: Buffer.alloc(8, 3),
    associatedData: Buffer.alloc(12, 4),
    memory: 32,
    iterations: 3,
    parallelism: 4,
  };
  for (const [type, tag] of [
    ["argon2d", "512b391b6f1162975371d30919734294f868e3be3984f3c1a13a4db9fabe4acb"],
    ["argon2id", "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659"],
  ]) {
    it(`gives the published tag for ${type}`, () => assert.equal(argon2Hex(type, inputs), tag));
  }
});

describe("the master key", () => {
  const setting = suiteSetting();

  async function start() {
    setting.app = await launchApp({ display: setting.screen.display, dataHome: setting.data.dir });
    return page(setting.app);
  }

  async function restart() {
    await setting.app?.quit();
    return start();
  }

  it("of a new vault is Argon2id over its salt, with the parameters stored beside it", async () => {
    const view = await start();
    await createVault(view, PASSWORD);
    const store = stored(setting.data.dir);
    const kdf = JSON.parse(store.vault_kdf);
    assert.deepEqual(kdf, VAULT_KDF);
    assert.ok(passwordOpens(store, PASSWORD));
    assert.deepEqual(openVault(store, PASSWORD), []);
  });

  it("of a vault of the earlier kind is replaced at unlock, with the same items under a new salt", async () => {
    writeVaultFile(setting.data.dir, { email: EMAIL, password: PASSWORD, items: [LOGIN], legacy: true });
    const before = stored(setting.data.dir);
    const view = await restart();
    await unlockVault(view, PASSWORD);
    const after = await waitFor(() => stored(setting.data.dir).vault_kdf && stored(setting.data.dir), {
      what: "the upgraded store",
    });
    assert.notEqual(after.vault_salt, before.vault_salt);
    assert.equal(after.user_email, EMAIL);
    assert.ok(passwordOpens(after, PASSWORD));
    assert.deepEqual(openVault(after, PASSWORD), [LOGIN]);
  });

  for (const [what, kdf] of [
    [
      "an unknown algorithm",
      '{"algorithm":"scrypt","version":19,"memory":65536,"iterations":3,"parallelism":2}',
    ],
    [
      "memory out of range",
      '{"algorithm":"argon2id","version":19,"memory":1,"iterations":3,"parallelism":2}',
    ],
    ["a text that isn't JSON", "argon2id:65536:3:2"],
  ]) {
    it(`stored with ${what} opens nothing and leaves the file as it was`, async () => {
      writeVaultFile(setting.data.dir, { email: EMAIL, password: PASSWORD, items: [LOGIN] });
      writeFileSync(
        storePath(setting.data.dir),
        JSON.stringify({ ...stored(setting.data.dir), vault_kdf: kdf }),
      );
      const before = readFileSync(storePath(setting.data.dir), "utf8");
      const view = await restart();
      await waitFor(async () => (await view.mode()) === "Unlock Vault", { what: "the Unlock form" });
      await view.type("Master Password", PASSWORD);
      await view.press("Unlock");
      assert.equal(await waitFor(view.general, { what: "the message" }), UNREADABLE);
      assert.equal(await view.unlocked(), false);
      assert.equal(readFileSync(storePath(setting.data.dir), "utf8"), before);
    });
  }

  it("survives the app being killed at any moment of an upgrade: the file holds one whole vault", async () => {
    for (const delay of [0, 100, 250, 400, 600, 900]) {
      writeVaultFile(setting.data.dir, { email: EMAIL, password: PASSWORD, items: [LOGIN], legacy: true });
      const view = await restart();
      await waitFor(async () => (await view.mode()) === "Unlock Vault", { what: "the Unlock form" });
      await view.type("Master Password", PASSWORD);
      await view.press("Unlock");
      await sleep(delay);
      setting.app.app.kill("SIGKILL");
      await setting.app.quit();
      setting.app = null;
      const store = stored(setting.data.dir);
      assert.ok(passwordOpens(store, PASSWORD), `after ${delay} ms`);
      assert.deepEqual(openVault(store, PASSWORD), [LOGIN], `after ${delay} ms`);
    }
  });
});
