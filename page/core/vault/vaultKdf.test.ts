import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { decodeBase64 } from "../base64";
import { derivePbkdf2Key } from "../cipher";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { deriveVaultKey, NEW_VAULT_KDF, parseVaultKdf } from "./vaultKdf";

const text = (fields: Record<string, unknown>) => JSON.stringify({ ...NEW_VAULT_KDF, ...fields });

describe("parseVaultKdf", () => {
  it.each([
    ["the new vaults' parameters", JSON.stringify(NEW_VAULT_KDF)],
    ["the host's lower limits", text({ memory: 8192, iterations: 1, parallelism: 1 })],
    ["the host's upper limits", text({ memory: 1048576, iterations: 50, parallelism: 8 })],
  ])("reads %s", (_, stored) => {
    expect(parseVaultKdf(stored)).toEqual(JSON.parse(stored));
  });

  it.each([
    ["not JSON", "{argon2id"],
    ["JSON that isn't an object", "[1,2]"],
    ["null", "null"],
    ["an unknown algorithm", text({ algorithm: "argon2i" })],
    ["another version", text({ version: 16 })],
    ["the version as a text", text({ version: "19" })],
    ["memory below the host's floor", text({ memory: 8191 })],
    ["memory above its ceiling", text({ memory: 1048577 })],
    ["no iterations", text({ iterations: 0 })],
    ["too many iterations", text({ iterations: 51 })],
    ["too much parallelism", text({ parallelism: 9 })],
    ["a fraction", text({ iterations: 2.5 })],
    ["a number as a text", text({ memory: "65536" })],
    ["a missing field", JSON.stringify({ ...NEW_VAULT_KDF, parallelism: undefined })],
  ])("refuses %s", (_, stored) => {
    expect(parseVaultKdf(stored)).toBeNull();
  });
});

describe("deriveVaultKey", () => {
  let host: FakeHost;
  beforeEach(() => {
    host = installFakeHost();
  });
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it("asks the host for Argon2id over the UTF-8 bytes of the salt text and the password", async () => {
    const password = "pässwörd ✓ 密码 🔐";
    const salt = "5f0c1a9e-3b7d-4c2a-9e8f-1a2b3c4d5e6f";
    const key = await deriveVaultKey(password, salt, NEW_VAULT_KDF);

    expect(key).toMatch(/^[0-9a-f]{64}$/);
    const [call] = host.calls;
    expect(call!.cmd).toBe("plugin:kdf|argon2");
    const { salt: sentSalt, password: sentPassword, ...parameters } = call!.args;
    expect(parameters).toEqual({ type: "id", memory: 65536, iterations: 20, parallelism: 2 });
    const utf8 = (value: unknown) => new TextDecoder().decode(decodeBase64(String(value))!);
    expect([utf8(sentSalt), utf8(sentPassword)]).toEqual([salt, password]);
    await expect(deriveVaultKey(password, salt, { ...NEW_VAULT_KDF, iterations: 21 })).resolves.not.toBe(key);
  });

  it("makes a vault of the earlier kind's key with PBKDF2, without the host", async () => {
    await expect(deriveVaultKey("pw", "salt", null)).resolves.toBe(await derivePbkdf2Key("pw", "salt"));
    expect(host.calls).toEqual([]);
  });

  it.each([
    ["a refusal", () => host.failures.set("plugin:kdf|argon2", "argon2: invalid salt")],
    ["a key of the wrong length", () => host.answers.set("plugin:kdf|argon2", () => "AAAA")],
    ["an answer that isn't Base64", () => host.answers.set("plugin:kdf|argon2", () => "not base64!")],
  ])("gives null on %s, and logs nothing of its input", async (_, arrange) => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    arrange();
    await expect(deriveVaultKey("secret password", "salt text", NEW_VAULT_KDF)).resolves.toBeNull();
    expect(JSON.stringify(error.mock.calls.map((args) => args.map(String)))).not.toMatch(/secret password/);
  });
});
