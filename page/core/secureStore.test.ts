import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";

// The module holds the store handle for the page's lifetime, so each case imports it afresh.
type SecureStore = typeof import("./secureStore");

let host: FakeHost;
let secure: SecureStore;
let consoleError: MockInstance<typeof console.error>;

beforeEach(async () => {
  vi.resetModules();
  host = installFakeHost();
  secure = await import("./secureStore");
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

const loads = () => host.calls.filter((call) => call.cmd === "plugin:store|load");

describe("getStore", () => {
  it("loads the store file once, with saving left to the page and no defaults", async () => {
    const [first, second] = await Promise.all([secure.getStore(), secure.getStore()]);
    await secure.getStore();
    expect(first).toBe(1);
    expect(second).toBe(1);
    expect(loads()).toEqual([
      {
        cmd: "plugin:store|load",
        args: { path: "lockwell_secure.dat", options: { autoSave: false, defaults: {} } },
      },
    ]);
  });

  it("logs and raises a failed load, and tries again on the next call", async () => {
    host.failures.set("plugin:store|load", "disk on fire");
    await expect(secure.getStore()).rejects.toBe("disk on fire");
    expect(consoleError).toHaveBeenCalledWith("Failed to load secure store:", "disk on fire");

    host.failures.clear();
    await expect(secure.getStore()).resolves.toBe(1);
    expect(loads()).toHaveLength(2);
  });
});

describe("getSecureItem", () => {
  it.each<[string, unknown, string | null]>([
    ["a stored text", "someone@example.com", "someone@example.com"],
    ["an empty text", "", null],
    ["a null value", null, null],
  ])("gives %s as %j", async (_, stored, expected) => {
    host.entries.set("user_email", stored);
    await expect(secure.getSecureItem("user_email")).resolves.toBe(expected);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it("gives null for a key that was never set", async () => {
    await expect(secure.getSecureItem("vault_salt")).resolves.toBeNull();
  });

  it.each([42, { nested: true }, ["a"]])("treats a damaged value %j as a failed read", async (stored) => {
    host.entries.set("vault_salt", stored);
    await expect(secure.getSecureItem("vault_salt")).resolves.toBeNull();
    expect(consoleError).toHaveBeenCalledWith(
      "Failed to get secure item (vault_salt):",
      expect.any(TypeError),
    );
  });
});

describe("readSecureItem", () => {
  // Unlocking writes the vault back at once, so a read that failed must never pass for "absent".
  it.each<[string, (host: FakeHost) => void, unknown]>([
    [
      "a stored text",
      (h) => h.entries.set("vault_data", "U2FsdGVkX1+"),
      { status: "present", value: "U2FsdGVkX1+" },
    ],
    ["a key never set", () => {}, { status: "absent" }],
    ["an empty text", (h) => h.entries.set("vault_data", ""), { status: "absent" }],
    ["a non-text value", (h) => h.entries.set("vault_data", { items: [] }), { status: "failed" }],
    ["a rejected read", (h) => h.failures.set("plugin:store|get", "io error"), { status: "failed" }],
    ["a store that won't load", (h) => h.failures.set("plugin:store|load", "io error"), { status: "failed" }],
  ])("tells %s apart", async (_, arrange, expected) => {
    arrange(host);
    await expect(secure.readSecureItem("vault_data")).resolves.toEqual(expected);
    const logged = consoleError.mock.calls.some(
      ([line]) => line === "Failed to get secure item (vault_data):",
    );
    expect(logged).toBe((expected as { status: string }).status === "failed");
  });
});

describe("writing", () => {
  it("sets keys in memory only until saveStore writes them", async () => {
    await secure.setSecureItem("user_email", "someone@example.com");
    expect(host.saved).toBeNull();
    await secure.saveStore();
    expect(host.saved).toEqual({ user_email: "someone@example.com" });
  });

  it("clearSecureStore empties the store and writes the empty store", async () => {
    host.entries.set("user_email", "someone@example.com");
    host.entries.set("vault_salt", "5f0c1a9e-3b7d-4c2a-9e8f-1a2b3c4d5e6f");
    await secure.clearSecureStore();
    expect(host.saved).toEqual({});
    await expect(secure.getSecureItem("user_email")).resolves.toBeNull();
    await expect(secure.getSecureItem("vault_salt")).resolves.toBeNull();
  });
});

describe("failures are logged and swallowed", () => {
  const SECRET = "U2FsdGVkX1+secret+cipher+text";

  // Writes resolve with the host's reason, so that the vault's writer can show it and try again.
  it.each<[string, string, (s: SecureStore) => Promise<unknown>, string, unknown]>([
    [
      "setSecureItem",
      "plugin:store|set",
      (s) => s.setSecureItem("vault_data", SECRET),
      "Failed to save secure item (vault_data):",
      "host said no",
    ],
    [
      "getSecureItem",
      "plugin:store|get",
      (s) => s.getSecureItem("vault_salt"),
      "Failed to get secure item (vault_salt):",
      null,
    ],
    [
      "saveStore",
      "plugin:store|save",
      (s) => s.saveStore(),
      "Failed to write vault to disk:",
      "host said no",
    ],
    [
      "clearSecureStore",
      "plugin:store|clear",
      (s) => s.clearSecureStore(),
      "Failed to clear secure store:",
      undefined,
    ],
    [
      "clearSecureStore's save",
      "plugin:store|save",
      (s) => s.clearSecureStore(),
      "Failed to clear secure store:",
      undefined,
    ],
  ])("%s", async (_, cmd, operation, message, result) => {
    host.failures.set(cmd, "host said no");
    await expect(operation(secure)).resolves.toBe(result);
    expect(consoleError.mock.calls).toEqual([[message, "host said no"]]);
    expect(JSON.stringify(consoleError.mock.calls)).not.toContain(SECRET);
  });

  it.each<[string, (s: SecureStore) => Promise<unknown>, string, unknown]>([
    [
      "setSecureItem",
      (s) => s.setSecureItem("user_email", "x"),
      "Failed to save secure item (user_email):",
      "no store",
    ],
    ["getSecureItem", (s) => s.getSecureItem("user_email"), "Failed to get secure item (user_email):", null],
    ["saveStore", (s) => s.saveStore(), "Failed to write vault to disk:", "no store"],
    ["clearSecureStore", (s) => s.clearSecureStore(), "Failed to clear secure store:", undefined],
  ])("%s after a failed load logs both lines and does nothing", async (_, operation, message, result) => {
    host.failures.set("plugin:store|load", "no store");
    await expect(operation(secure)).resolves.toBe(result);
    expect(consoleError.mock.calls).toEqual([
      ["Failed to load secure store:", "no store"],
      [message, "no store"],
    ]);
    expect(host.calls.map((call) => call.cmd)).toEqual(["plugin:store|load"]);
  });

  it("treats a malformed get answer as a failed read", async () => {
    host.failures.clear();
    window.__lockwell = {
      ...window.__lockwell!,
      invoke: async (cmd) => (cmd === "plugin:store|load" ? 1 : 7),
    };
    await expect(secure.getSecureItem("user_email")).resolves.toBeNull();
    expect(consoleError).toHaveBeenCalledWith(
      "Failed to get secure item (user_email):",
      expect.any(TypeError),
    );
  });
});
