import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { decryptText, deriveMasterKey } from "./cipher";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import { CHECK_STRING, createVault, unlockVault, wipeVault } from "./vaultAccount";
import { decryptVault } from "./vaultCipher";
import type { VaultItem } from "./vaultItem";
import { vaultStore, vaultWritesSettled } from "./vaultStore";
import { storeVault } from "./testing/storedVault";

const PASSWORD = "correct horse";
const ITEM: VaultItem = { id: "a1", created_at: 1, updated_at: 1, type: "password", name: "Mail", pin: 7 };

let host: FakeHost;
const commands = () => host.calls.map(({ cmd, args }) => (args.key ? `${cmd} ${String(args.key)}` : cmd));

beforeEach(() => {
  host = installFakeHost();
});

afterEach(async () => {
  vaultStore.getState().clearVault();
  await vaultWritesSettled();
  vi.restoreAllMocks();
});

describe("createVault", () => {
  it("stores the four keys in order, saves, and opens an empty vault", async () => {
    await expect(createVault("Ana@Example.org", PASSWORD)).resolves.toBe(true);
    await vaultWritesSettled();

    expect(commands()).toEqual([
      "plugin:store|load",
      "plugin:store|set user_email",
      "plugin:store|set vault_salt",
      "plugin:store|set vault_validation",
      "plugin:store|set vault_data",
      "plugin:store|save",
      // Opening writes the vault once more.
      "plugin:store|set vault_data",
      "plugin:store|save",
    ]);
    const saved = host.saved as Record<string, string>;
    expect(saved.user_email).toBe("Ana@Example.org");
    expect(saved.vault_salt).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    const key = await deriveMasterKey(PASSWORD, saved.vault_salt!);
    await expect(decryptText(saved.vault_validation!, key)).resolves.toBe(CHECK_STRING);
    await expect(decryptVault(saved.vault_data!, key)).resolves.toEqual([]);
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: key });
  });

  it("stores nothing and opens nothing when it can't encrypt", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(crypto, "getRandomValues").mockImplementation(() => {
      throw new Error("no entropy");
    });
    await expect(createVault("ana@example.org", PASSWORD)).resolves.toBe(false);
    expect(host.calls).toEqual([]);
    expect(vaultStore.getState().masterKey).toBeNull();
  });
});

describe("unlockVault", () => {
  it("opens an empty vault when no vault data is stored, and writes it encrypted", async () => {
    const { key } = await storeVault(host, PASSWORD, null);
    await expect(unlockVault(PASSWORD)).resolves.toBe("unlocked");
    await vaultWritesSettled();
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: key });
    await expect(decryptVault(host.saved!.vault_data as string, key)).resolves.toEqual([]);
  });

  it("reads a vault stored in plain and keeps it encrypted from then on", async () => {
    const { key } = await storeVault(host, PASSWORD, null);
    host.entries.set("vault_data", JSON.stringify([ITEM]));
    await expect(unlockVault(PASSWORD)).resolves.toBe("unlocked");
    await vaultWritesSettled();
    expect(vaultStore.getState().items).toEqual([ITEM]);
    expect(host.saved!.vault_data).not.toMatch(/^\[/);
    await expect(decryptVault(host.saved!.vault_data as string, key)).resolves.toEqual([ITEM]);
  });
});

describe("wipeVault", () => {
  it("lets no write that is running or queued put the vault back into the wiped store", async () => {
    await storeVault(host, PASSWORD, [ITEM]);
    await unlockVault(PASSWORD);
    await vaultWritesSettled();
    const release = host.hold("plugin:store|save");
    vaultStore.getState().addItem({ type: "password", name: "Running" });
    await vi.waitFor(() => expect(host.calls.at(-1)?.cmd).toBe("plugin:store|save"));
    vaultStore.getState().addItem({ type: "password", name: "Queued" });

    const wiped = wipeVault();
    await new Promise((resolve) => setTimeout(resolve, 10));
    // The store is cleared only after the running write has finished.
    expect(host.calls.map((call) => call.cmd)).not.toContain("plugin:store|clear");
    release();
    await wiped;
    await new Promise((resolve) => setTimeout(resolve, 10));

    expect(host.calls.slice(-2).map((call) => call.cmd)).toEqual(["plugin:store|clear", "plugin:store|save"]);
    expect(host.saved).toEqual({});
    expect(host.entries.size).toBe(0);
    expect(vaultStore.getState()).toMatchObject({ items: [], masterKey: null });
  });
});
