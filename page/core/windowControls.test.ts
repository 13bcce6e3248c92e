import { beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import { decryptVault } from "./vault/vaultCipher";

const KEY = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
const PASSWORD = "correct horse";

let host: FakeHost;
let modules: {
  vault: typeof import("./vault/vaultStore");
  account: typeof import("./vault/vaultAccount");
  window: typeof import("./windowControls");
};

beforeEach(async () => {
  // Fresh module state per case: the vault, its writer and the count of pending writes.
  vi.resetModules();
  host = installFakeHost();
  modules = {
    vault: await import("./vault/vaultStore"),
    account: await import("./vault/vaultAccount"),
    window: await import("./windowControls"),
  };
});

const count = (cmd: string) => host.calls.filter((call) => call.cmd === cmd).length;
const closeCalls = () => count("plugin:window|close");
const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

/** Starts a vault write that the host holds at its save; `queued` more changes wait behind it. */
async function holdVaultWrite(queued: number) {
  const vault = modules.vault.vaultStore.getState();
  vault.setMasterKey(KEY);
  const release = host.hold("plugin:store|save");
  vault.addItem({ type: "password", name: "Running" });
  await vi.waitFor(() => expect(count("plugin:store|save")).toBe(1));
  for (let change = 0; change < queued; change++)
    vault.addItem({ type: "password", name: `Queued ${change}` });
  return release;
}

/**
 * Ways to leave work unfinished when the close comes; each gives the function that lets the work go
 * on, or null when there is none.
 */
const UNFINISHED: [string, () => Promise<(() => void) | null>][] = [
  ["nothing", async () => null],
  ["a running vault write", () => holdVaultWrite(0)],
  ["a running and a queued vault write", () => holdVaultWrite(1)],
  [
    "a vault creation",
    async () => {
      const release = host.hold("plugin:store|set");
      void modules.account.createVault("ana@example.org", PASSWORD);
      await vi.waitFor(() => expect(count("plugin:store|set")).toBe(1));
      return release;
    },
  ],
];

describe("closeWindow", () => {
  it.each(UNFINISHED)(
    "with %s unfinished, asks the host to close only after the last save",
    async (_, start) => {
      const release = await start();
      modules.window.closeWindow();
      await settle();
      if (release) {
        expect(closeCalls()).toBe(0);
        release();
      }

      await vi.waitFor(() => expect(closeCalls()).toBe(1));
      expect(host.calls.at(-1)).toEqual({ cmd: "plugin:window|close", args: { label: "main" } });
      const { items, masterKey } = modules.vault.vaultStore.getState();
      if (masterKey !== null) {
        expect(await decryptVault(host.saved!.vault_data as string, masterKey)).toEqual(items);
      }
    },
  );
});

describe("closeWindow with a change that could not be saved", () => {
  const FULL = "No space left on device (os error 28)";

  async function failSaves() {
    vi.spyOn(console, "error").mockImplementation(() => {});
    host.failures.set("plugin:store|save", FULL);
    const vault = modules.vault.vaultStore.getState();
    vault.setMasterKey(KEY);
    vault.addItem({ type: "password", name: "Unsaved" });
    await vi.waitFor(() => expect(modules.vault.unsavedChanges.getState().failure).toBe(FULL));
  }

  it.each([
    ["Close Anyway", true, 1],
    ["Keep Open", false, 0],
  ])(
    "asks first, holds the host's own close meanwhile, and after %s closes %i times",
    async (_, close, closes) => {
      await failSaves();
      modules.window.closeWindow();
      await vi.waitFor(() => expect(modules.window.closeQuestion.getState().asking).toBe(true));
      await vi.waitFor(() => expect(count("hold_window_close")).toBe(1));
      expect(closeCalls()).toBe(0);

      modules.window.answerCloseQuestion(close);
      expect(modules.window.closeQuestion.getState().asking).toBe(false);
      await settle();
      expect(closeCalls()).toBe(closes);
    },
  );

  it("closes without asking once a later save went through", async () => {
    await failSaves();
    host.failures.delete("plugin:store|save");
    modules.vault.vaultStore.getState().addItem({ type: "password", name: "Saved" });
    modules.window.closeWindow();
    await vi.waitFor(() => expect(closeCalls()).toBe(1));
    expect(modules.window.closeQuestion.getState().asking).toBe(false);
  });
});

describe("answerCloseRequests", () => {
  it("closes on the host's request once the writes are done, and no longer once stopped", async () => {
    const stop = modules.window.answerCloseRequests();
    await settle();
    const release = await holdVaultWrite(1);
    host.emit("window-close-requested", null);
    await settle();
    expect(closeCalls()).toBe(0);
    release();
    await vi.waitFor(() => expect(closeCalls()).toBe(1));
    expect(host.calls.at(-2)?.cmd).toBe("plugin:store|save");

    stop();
    await settle();
    host.emit("window-close-requested", null);
    await settle();
    expect(closeCalls()).toBe(1);
  });
});
